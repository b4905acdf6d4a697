// The scripts' settings of single game, map and character values, their
// control of the redraws and the view, the end-of-turn tests and the map and
// vehicle utilities: Set, SetRedraw, NeedRedraw, SetView, TurnResults and
// Util. Hit and spell points never wrap: values are worked out in 64 bits
// and held to the width they are kept in.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/c_spell_list.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Carries out script commands that change the running game directly: a handler checks its argument
// count, reads the words and writes to the game, its map data or the active character. It returns
// 1 when the script may go on, and leaves through ScriptCommandFail or ScriptInvalidOption after a
// bad word or a failed step. Options are worked from left to right, so what earlier ones did stays
// done when a later one fails. ScriptCmdSet hands spell points to ScriptSetPCSP, and ScriptCmdUtil
// hands leaving a vehicle to ScriptUtilExitVehicle. Without a map or a character, the settings
// that need one are passed over and still succeed.
int16_t ClampI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// The complex spell of the ID, or null (without the list's own error line).
const CGCSpell* SpellByID(const CGCSpellList* list, int32_t id) {
  // IDs run from 1 to the list's size. Text that is not a number reads as 0 and so is refused here
  // too.
  if (!list || id < 1 || id > list->GetSize()) return nullptr;
  return static_cast<const CGCSpell*>(list->Get(id));
}

struct BorderWord {
  const char* word;
  uint8_t side;
};
// The words are compared whole and in capitals, so "ne" is no border.
constexpr BorderWord kBorderWords[] = {{"N", kSideN},   {"E", kSideE},   {"S", kSideS},   {"W", kSideW},
                                       {"NE", kSideNE}, {"SE", kSideSE}, {"SW", kSideSW}, {"NW", kSideNW}};

}  // namespace

// The amount is a number or S with a spell ID, meaning that spell's cost, and a leading + or -
// makes it a change instead of a new value. With a cost of 5 for spell 12, "+S12 -MULT 3" adds 15
// points.
int CGame::ScriptSetPCSP(CScriptEngine* engine, CScriptCommand* line) {
  const char* text = line->GetArg(1);
  char sign = 0;
  if (*text == '+' || *text == '-') sign = *text++;
  int64_t amount = 0;
  if (*text == 'S') {
    if (!CSpells) {
      PrintMessage("SCRIPT ERROR (Set PCSP): No spell list");
      return ScriptCommandFail(engine);
    }
    const int32_t id = static_cast<int32_t>(strtol(text + 1, nullptr, 10));
    const CGCSpell* spell = SpellByID(CSpells, id);
    if (!spell) {
      PrintMessage("SCRIPT ERROR (Set PCSP): Could not get spell %d", id);
      return ScriptCommandFail(engine);
    }
    amount = spell->SPCost;
  } else {
    amount = strtol(text, nullptr, 10);
  }
  for (int i = 2; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-MULT")) {
      PrintMessage("SCRIPT ERROR (Set PCSP): Invalid option: %s", line->GetArg(i));
      return ScriptCommandFail(engine);
    }
    // An option at index i has its factor at i + 1, so the line must hold i + 2 arguments.
    if (!CheckScriptArgs(line, i + 2, "Set PCSP", "-MULT")) return ScriptCommandFail(engine);
    // A product past the width of SP is held there; the factor is at most 255.
    amount = std::min<int64_t>(amount, INT32_MAX) * ScriptArgU8(line, ++i);
  }
  // The test comes after the parsing, so a badly written line fails even when there is no
  // character to change.
  if (!ActivePC) return 1;
  // The sum is made in 64 bits before it is clamped. Taking 15 from 10 points leaves 0, and adding
  // past 32767 stays at 32767.
  const int64_t sp = ActivePC->SP;
  if (sign == '+')
    ActivePC->SP = ClampI16(sp + amount);
  else if (sign == '-')
    ActivePC->SP = ClampI16(std::max<int64_t>(sp - amount, 0));
  else
    ActivePC->SP = ClampI16(amount);
  return 1;
}

int CGame::ScriptCmdSet(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "Set")) return ScriptCommandFail(engine);
  const char* type = line->GetArg(0);
  const int32_t value = ScriptArgInt(line, 1);
  auto is = [type](const char* word) { return strcmp(type, word) == 0; };
  // Spell points leave here with the whole line, because their argument may carry a sign, a spell
  // ID and options that the plain number in value does not show.
  if (is("PCSP")) return ScriptSetPCSP(engine, line);
  if (is("PCDELAY")) {
    DelayTurns = static_cast<uint8_t>(value);
  } else if (is("PCDELAY+")) {
    DelayTurns = static_cast<uint8_t>(DelayTurns + static_cast<uint8_t>(value));
  } else if (is("PCDELAYMIN")) {
    // This sets a lower bound: 5 raises a delay of 3 to 5 but leaves a delay of 8 alone.
    if (static_cast<uint16_t>(value) > DelayTurns) DelayTurns = static_cast<uint8_t>(value);
  } else if (is("SAVEBMAP")) {
    SaveBMap = static_cast<uint8_t>(value);
  } else if (is("ZMENEMIESC+")) {
    // A group of 0 stays 0, so the command can add to an existing group but cannot start one.
    if (EncGroup != 0) EncGroup = static_cast<uint16_t>(EncGroup + static_cast<uint8_t>(value));
  } else if (is("PCHP")) {
    if (ActivePC && ActivePC->Creature) {
      // Negative hit points become 0 and the top is 32767. The status bar is given the stored
      // value, not the one the script asked for.
      ActivePC->Creature->CurHP = ClampI16(std::max<int32_t>(value, 0));
      UpdateSBField(1, ActivePC->Creature->CurHP);
    }
  } else if (is("PCSPM")) {
    if (ActivePC) {
      // The old maximum must be read before it is overwritten, since the current points move by
      // the same difference. With 20 of 30 points, a new maximum of 50 gives 40 of 50, while a new
      // maximum of 5 would give -5 and is held at 0.
      const int64_t oldMax = ActivePC->SPMax;
      const int64_t newMax = std::clamp<int64_t>(value, 0, UINT16_MAX);
      ActivePC->SPMax = static_cast<uint16_t>(newMax);
      ActivePC->SP = ClampI16(std::max<int64_t>(ActivePC->SP - oldMax + newMax, 0));
      UpdateSBField(8, ActivePC->SP);
    }
  } else if (is("SAVE")) {
    if (MapGameData) MapGameData->Save = static_cast<uint8_t>(value);
  } else if (is("ENCTAB")) {
    // Only the number is stored here; Util -ENCTABLE also sets the table up.
    if (MapGameData) MapGameData->EncTable = static_cast<uint16_t>(value);
  } else if (is("EGTABLE")) {
    if (MapGameData) MapGameData->EGTable = static_cast<uint8_t>(value);
  } else if (is("ZMSTARTSCRIPT")) {
    if (MapGameData) MapGameData->ZMStartScript = static_cast<uint16_t>(value);
  } else if (is("DRAWPC")) {
    MapShown = static_cast<uint8_t>(value);
  } else if (is("NOEXITMAPISC")) {
    if (MapGameData) {
      // Any value but 0 sets the flag, and the other bits of Flags are kept either way.
      if (value != 0)
        MapGameData->Flags |= CMapGameData::kNoExitMapISC;
      else
        MapGameData->Flags &= static_cast<uint8_t>(~CMapGameData::kNoExitMapISC);
    }
  } else {
    PrintMessage("SCRIPT ERROR (Set): Unknown type: %s", type);
    return ScriptCommandFail(engine);
  }
  return 1;
}

// The new value is stored before the options are read. -SETNEED copies it into RedrawPending, so
// "0 -SETNEED" also drops a redraw that was waiting.
int CGame::ScriptCmdSetRedraw(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetRedraw")) return ScriptCommandFail(engine);
  ScriptRedraw = ScriptArgU8(line, 0);
  for (int i = 1; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-SETNEED")) return ScriptInvalidOption(engine, "SetRedraw", line->GetArg(i));
    RedrawPending = ScriptRedraw;
  }
  return 1;
}

int CGame::ScriptCmdNeedRedraw(CScriptEngine*, CScriptCommand* line) {
  // Without an argument a redraw is asked for; an explicit 0 withdraws one.
  RedrawPending = line->ArgCount > 0 ? ScriptArgU8(line, 0) : 1;
  return 1;
}

// "PC" shows the party's place with lock mode 0, while a pair of coordinates uses mode 1. An
// earlier screen lock is cleared first in both cases.
int CGame::ScriptCmdSetView(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetView";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  if (ScreenLocked) ClearScreenLocking();
  // The party's place is the default, so the PC form needs no coordinates and shares the call and
  // the error message below.
  int32_t x = PartyX, y = PartyY;
  if (ScriptArgIs(line, 0, "PC")) {
    ScreenLockMode = 0;
  } else {
    if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
    x = ScriptArgInt(line, 0);
    y = ScriptArgInt(line, 1);
    ScreenLockMode = 1;
  }
  if (!SetViewPosition(x, y)) {
    PrintMessage("SCRIPT ERROR (SetView): Failed to change view position to %d %d", x, y);
    return ScriptCommandFail(engine);
  }
  RedrawPending = 1;
  return 1;
}

// The tests run in the order they are written, and a test named twice runs twice. With no options
// nothing is tested and the command succeeds.
int CGame::ScriptCmdTurnResults(CScriptEngine* engine, CScriptCommand* line) {
  for (int i = 0; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-WIN"))
      CheckWin();
    else if (ScriptArgIs(line, i, "-DEATH"))
      CheckPCDeath();
    else
      return ScriptInvalidOption(engine, "TurnResults", line->GetArg(i));
  }
  return 1;
}

// Takes the character out of the vehicle and stores it either as an item in the inventory or on
// the map at the party's place. The caller must have made sure that ActivePC and its Vehicle are
// not null. A result of 0 means failure.
int CGame::ScriptUtilExitVehicle(CScriptEngine* engine) {
  auto failed = [engine](const char* what) {
    PrintMessage("SCRIPT ERROR (Util -EXITVEHICLE): %s", what);
    return ScriptCommandFail(engine);
  };
  // The pointer is kept here because the character's own link may be gone after ExitVehicle, and
  // both the storing and the way back need it.
  CGVehicle* vehicle = ActivePC->Vehicle;
  CGItem* stack = nullptr;
  if (vehicle->Def && vehicle->Def->ItemDef != 0) {
    stack = GetInvItemObj(vehicle->Def->ItemDef);
    if (!stack) return failed("Could not get item object for secondary vehicle");
    // An item vehicle that would go over the inventory's limit is put on the map instead; a null
    // stack stands for that route from here on.
    if (OverMaxInvItem(stack, 1) > 0) stack = nullptr;
  }
  // The vehicle's place is made sure of before it is left: a free slot of
  // the vehicle list (which does not grow here) for one put on the map.
  int32_t slot = 0;
  if (!stack) {
    // The list counts from 1, so 0 can mean that no slot was found. The first empty one is taken:
    // with 1 and 2 filled and 3 empty, slot is 3. A missing list also ends with 0.
    for (int32_t i = 1; VehicleList && i <= VehicleList->GetSize() && slot == 0; ++i)
      if (!VehicleList->Get(i)) slot = i;
    if (slot == 0) return failed("Could not push to map");
  }
  auto aboardAgain = [this, vehicle]() {
    // Boards only if the character is really out, since a failed exit may have left the link in
    // place.
    if (!ActivePC->Vehicle) BoardVehicle(vehicle);
  };
  if (!ExitVehicle()) {
    aboardAgain();
    return failed("Exit failed");
  }
  if (stack) {
    if (!ApplyIncInvItem(stack, 1, 0, vehicle)) {
      aboardAgain();
      return failed("Could not apply inventory item");
    }
  } else {
    // The vehicle goes into its list slot before it is placed, as PlaceVehicleInSlot is given that
    // slot number.
    VehicleList->Set(slot, vehicle);
    if (!PlaceVehicleInSlot(vehicle, slot, PartyX, PartyY)) {
      aboardAgain();
      return failed("Could not push to map");
    }
  }
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdUtil(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Util")) return ScriptCommandFail(engine);
  const int count = line->ArgCount;
  for (int i = 0; i < count; ++i) {
    const char* option = line->GetArg(i);
    // The lambda sees the current i, so it must be called before i moves on to the values. For
    // -SETBORDERTILE at index 0 it asks for 3 arguments.
    auto needs = [&](int values) { return CheckScriptArgs(line, i + 1 + values, "Util", option); };
    if (strcmp(option, "-TRIGGERLIST") == 0) {
      if (!needs(1)) return ScriptCommandFail(engine);
      const uint16_t number = ScriptArgU16(line, ++i);
      // Naming the list already in use does nothing, not even a reload. The number is stored first
      // because LoadMapTriggerList takes no argument, and 0 is stored without loading anything.
      if (MapGameData && number != MapGameData->TriggerList) {
        MapGameData->TriggerList = number;
        if (number != 0 && !LoadMapTriggerList()) {
          PrintMessage("SCRIPT ERROR (Util -TRIGGERLIST): Create failed");
          return ScriptCommandFail(engine);
        }
      }
    } else if (strcmp(option, "-ENCTABLE") == 0) {
      if (!needs(1)) return ScriptCommandFail(engine);
      const uint16_t number = ScriptArgU16(line, ++i);
      if (MapGameData && number != MapGameData->EncTable) {
        MapGameData->EncTable = number;
        if (number != 0) {
          const uint8_t flags = MapGameData->Flags;
          // The init flag is off only while the table is set up. The whole flags byte is then put
          // back, on failure as well, so other flag changes made during the call do not last. The
          // map data is tested again because the call comes between.
          MapGameData->Flags &= static_cast<uint8_t>(~CMapGameData::kInitDone);
          const int made = SetUpRandomEncTable();
          if (MapGameData) MapGameData->Flags = flags;
          if (!made) {
            PrintMessage("SCRIPT ERROR (Util -ENCTABLE): Create failed");
            return ScriptCommandFail(engine);
          }
        }
      }
    } else if (strcmp(option, "-SETGROUPRETREAT") == 0) {
      SetGroupRetreatThreshold();
    } else if (strcmp(option, "-SETBORDERTILE") == 0) {
      if (!needs(2)) return ScriptCommandFail(engine);
      const char* side = line->GetArg(++i);
      const uint16_t tile = ScriptArgU16(line, ++i);
      const BorderWord* found = nullptr;
      for (const BorderWord& b : kBorderWords)
        if (strcmp(side, b.word) == 0) found = &b;
      if (!found) {
        PrintMessage("SCRIPT ERROR (Util -SETBORDERTILE): Invalid border: %s", side);
        return ScriptCommandFail(engine);
      }
      // Side codes start at 1 and the Borders array at 0. A map without a border on that side is
      // left as it is, without an error.
      if (MapObject && MapObject->Borders[found->side - 1]) MapObject->Borders[found->side - 1]->FillTile = tile;
    } else if (strcmp(option, "-SETAMOUNT") == 0) {
      if (!needs(1)) return ScriptCommandFail(engine);
      // A negative amount is kept as its unsigned pattern, so -1 is stored as 4294967295.
      ScriptValue2 = static_cast<uint32_t>(ScriptArgInt(line, ++i));
    } else if (strcmp(option, "-EXITVEHICLE") == 0) {
      // With no vehicle to leave, the whole command ends here as a success, and options written
      // after this one are not run.
      if (!ActivePC || !ActivePC->Vehicle) return 1;
      if (!ScriptUtilExitVehicle(engine)) return 0;
    } else if (strcmp(option, "-SETDISPPOS") == 0) {
      if (!needs(1)) return ScriptCommandFail(engine);
      const char* position = line->GetArg(++i);
      if (strcmp(position, "PC") != 0) {
        PrintMessage("SCRIPT ERROR (Util -SETDISPPOS): Invalid position arg: %s", position);
        return ScriptCommandFail(engine);
      }
      if (!SetViewPosScreenLock(PartyX, PartyY)) {
        PrintMessage("SCRIPT ERROR (Util -SETDISPPOS): Could not set to %d %d", PartyX, PartyY);
        return ScriptCommandFail(engine);
      }
    } else {
      return ScriptInvalidOption(engine, "Util", option);
    }
  }
  return 1;
}
