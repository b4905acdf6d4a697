// The scripts' Give, which raises experience, reputation or an attribute,
// and Check, which compares a game or character value with a number.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "display/tile_set.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Runs the script commands that reward the character and those that branch on the state of the
// game. Give changes a value and lets the script go on. Check gathers one game value, has Compare
// test it against the script's number and jumps to a tag if the test holds. CheckVehicle first
// picks a vehicle, then goes through its conditions from left to right and jumps at the first that
// is met. When no jump is taken, both checks return 1.
const char* Shown(const char* text) { return text ? text : ""; }

// The attribute words in their order in a character's attributes.
const char* const kAttributeWords[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};

// The comparison of the operator word, the game value on the left; 0 for a
// word that is no operator.
int Compare(const char* op, int64_t held, int64_t value, bool* holds) {
  // For an unknown operator holds is left untouched, so the caller must look at the return value
  // first.
  if (strcmp(op, "==") == 0) {
    *holds = held == value;
  } else if (strcmp(op, "!=") == 0) {
    *holds = held != value;
  } else if (strcmp(op, ">") == 0) {
    *holds = held > value;
  } else if (strcmp(op, "<") == 0) {
    *holds = held < value;
  } else if (strcmp(op, ">=") == 0) {
    *holds = held >= value;
  } else if (strcmp(op, "<=") == 0) {
    *holds = held <= value;
  } else {
    return 0;
  }
  return 1;
}

}  // namespace

// The first word picks the target and the second is the amount. Options are read only for XP.
int CGame::ScriptCmdGive(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "Give")) return ScriptCommandFail(engine);
  const char* type = Shown(line->GetArg(0));
  const int32_t amount = ScriptArgInt(line, 1);
  if (strcmp(type, "XP") == 0) {
    // The options are read before the experience is applied, so an invalid one stops the command
    // with nothing gained.
    for (int i = 2; i < line->ArgCount; ++i) {
      if (!ScriptArgIs(line, i, "-SHOW")) {
        PrintMessage("SCRIPT ERROR (Give XP): Invalid option: %s", Shown(line->GetArg(i)));
        return ScriptCommandFail(engine);
      }
      PrintMessage("You gain %d XP", amount);
    }
    ApplyXP(amount);
    // The status bar is updated after ApplyXP so that it shows the new total.
    if (ActivePC) UpdateSBField(3, ActivePC->XP);
    return 1;
  }
  if (strcmp(type, "REP") == 0) {
    if (MapGameData) {
      const int32_t rep = MapGameData->PCRep + amount;
      // Reputation stops at the ends of 16 bits: 32760 plus 100 is kept as 32767.
      MapGameData->PCRep = static_cast<int16_t>(rep < INT16_MIN ? INT16_MIN : rep > INT16_MAX ? INT16_MAX : rep);
    }
    return 1;
  }
  for (uint8_t n = 0; n < 6; ++n) {
    if (strcmp(type, kAttributeWords[n]) == 0) {
      // The index in the word table is the attribute number, so "WIS" adjusts attribute 4.
      // Reordering the words would change the wrong attribute.
      if (!AdjustAttrib(n, static_cast<int16_t>(amount))) return ScriptCommandFail(engine);
      return 1;
    }
  }
  PrintMessage("SCRIPT ERROR (Give): Unknown type: %s", type);
  return ScriptCommandFail(engine);
}

// The arguments are the type, the operator, the number and the tag, as in "LEVEL >= 5 tag". The
// game value is fetched first, so an unknown type is reported before an unknown operator.
int CGame::ScriptCmdCheck(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 4, "Check")) return ScriptCommandFail(engine);
  const char* type = Shown(line->GetArg(0));
  const CPCObject* pc = ActivePC;
  const CMapGameData* map = MapGameData;
  // Values of different widths and signs are all widened to 64 bits, so one comparison serves
  // them. With no character or map the value is 0, and "LEVEL == 0" then holds.
  int64_t held;
  if (strcmp(type, "GENDER") == 0) {
    held = pc ? pc->GenderID : 0;
  } else if (strcmp(type, "RACE") == 0) {
    held = pc ? pc->RaceID : 0;
  } else if (strcmp(type, "CLASS") == 0) {
    held = pc ? pc->ClassID : 0;
  } else if (strcmp(type, "XP") == 0) {
    held = pc ? pc->XP : 0;
  } else if (strcmp(type, "LEVEL") == 0) {
    held = pc ? pc->Level : 0;
  } else if (strcmp(type, "REP") == 0) {
    held = map ? map->PCRep : 0;
  } else if (strcmp(type, "CREDIT") == 0) {
    held = ScriptTarget ? ScriptTarget->Credit : 0;
  } else if (strcmp(type, "DIR") == 0) {
    held = Facing;
  } else if (strcmp(type, "ZMDIR") == 0) {
    held = ZMFacing;
  } else if (strcmp(type, "FP") == 0) {
    held = DisplayMode == 2;
  } else if (strcmp(type, "NOWINDMAP") == 0) {
    // This is 1 only when there is a map and its wind is 0; having no map gives 0.
    held = map && map->Wind == 0;
  } else if (strcmp(type, "SAVE") == 0) {
    held = map ? map->Save : 0;
  } else if (strcmp(type, "ENCTAB") == 0) {
    held = map ? map->EncTable : 0;
  } else if (strcmp(type, "TILEDEFINED") == 0) {
    // The tile ID comes after the tag, as the fifth argument, so that the operator, number and tag
    // keep their places.
    if (!CheckScriptArgs(line, 5, "Check", "-TILEDEFINED")) return ScriptCommandFail(engine);
    // The set itself must hold the ID: its look-up for drawing falls back to
    // a default tile for any ID.
    held = OHTileSet && OHTileSet->GetExact(ScriptArgU16(line, 4)) != nullptr;
  } else if (strcmp(type, "FEATURE-PARTY") == 0) {
    // A constant lets a script ask for the feature by name: "FEATURE-PARTY == 1" holds whatever
    // the state of the game.
    held = 1;
  } else {
    PrintMessage("SCRIPT ERROR (Check): Unknown type: %s", type);
    return ScriptCommandFail(engine);
  }
  bool holds = false;
  if (!Compare(Shown(line->GetArg(1)), held, ScriptArgInt(line, 2), &holds)) {
    PrintMessage("SCRIPT ERROR (Check): Unknown condition: %s", Shown(line->GetArg(1)));
    return ScriptCommandFail(engine);
  }
  // A condition that does not hold is no error; the script simply carries on.
  if (holds) return ScriptJumpTag(engine, line->GetArg(3), "Check");
  return 1;
}

namespace {

// A vehicle held in the script's object slot counts only while it is still
// one the game knows: on the current map's list or the character's own.
CGVehicle* KnownVehicle(const CGame& game, CGVehicle* vehicle) {
  if (!vehicle) return nullptr;
  // The pointers are only compared and nothing is read through the one passed in, because the
  // vehicle it names may no longer exist.
  if (game.ActivePC && game.ActivePC->Vehicle == vehicle) return vehicle;
  if (const CVPList* list = game.VehicleList) {
    for (int32_t i = 1; i <= list->GetSize(); ++i) {
      // The loop counts from 1 like the list, while the raw array starts at 0.
      if (list->GetList()[i - 1] == vehicle) return vehicle;
    }
  }
  return nullptr;
}

}  // namespace

// The first argument picks the vehicle, the last is the ID to jump to, and those between are
// conditions joined by "or". In "PC NONE !HP 50% 12" the jump to 12 is taken with no vehicle, or
// with one below half its hit points.
int CGame::ScriptCmdCheckVehicle(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckVehicle")) return ScriptCommandFail(engine);
  CGVehicle* vehicle;
  if (ScriptArgIs(line, 0, "PC")) {
    vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  } else if (ScriptArgIs(line, 0, "CURRENT")) {
    vehicle = KnownVehicle(*this, ScriptObject.Get<CGVehicle>(ScriptObjectKind::CargoVehicle));
  } else if (ScriptArgIs(line, 0, "CPOS")) {
    vehicle = GetVehicleAt(PartyX, PartyY, 0);
  } else {
    PrintMessage("SCRIPT ERROR (CheckVehicle): Invalid vehicle: %s", Shown(line->GetArg(0)));
    return ScriptCommandFail(engine);
  }
  const int tag = line->ArgCount - 1;
  for (int i = 1; i < tag; ++i) {
    const char* written = Shown(line->GetArg(i));
    const bool negated = written[0] == '!';
    const char* word = negated ? written + 1 : written;
    // The definition is looked up afresh for each condition, since -FORCEBOARD and -INCZM can
    // change the vehicle on the way.
    const CGVehicleDef* def = vehicle ? vehicle->Def : nullptr;
    bool holds;
    if (strcmp(word, "NONE") == 0) {
      holds = !vehicle;
    } else if (strcmp(word, "VTYPE") == 0 || strcmp(word, "HP") == 0 || strcmp(word, "DEFID") == 0) {
      // The value must stand before the tag. In "PC HP 50" the 50 is the tag itself, so HP has no
      // value and the command fails.
      if (i + 1 >= tag) {
        PrintScriptArgUnderrun("CheckVehicle", strcmp(word, "VTYPE") == 0 ? "-VTYPE"
                                               : strcmp(word, "HP") == 0  ? "-HP"
                                                                          : "-DEFID");
        return ScriptCommandFail(engine);
      }
      const char* value = Shown(line->GetArg(++i));
      // One of three words got here, and their first letters V, D and H tell them apart. Without a
      // vehicle none of them holds, so a negated one such as "!VTYPE 3" jumps.
      if (word[0] == 'V') {
        holds = def && def->VType == ScriptArgU8(line, i);
      } else if (word[0] == 'D') {
        holds = vehicle && vehicle->DefID == ScriptArgU16(line, i);
      } else {
        char* end = nullptr;
        const long number = strtol(value, &end, 10);
        int32_t least = static_cast<uint16_t>(number);
        // A number followed directly by % is a share of the definition's hit points, otherwise it
        // is a plain count. Without a definition the percentage asks for 0.
        if (end && end != value && *end == '%') least = def ? CalcPercentOf(def->HP, static_cast<int>(number)) : 0;
        holds = vehicle && vehicle->CurHP >= least;
      }
    } else if (strcmp(word, "HASHP") == 0) {
      holds = def && def->HP != 0;
    } else if (strcmp(word, "-FORCEBOARD") == 0) {
      const int boarded = ForceBoard();
      if (!boarded) return ScriptCommandFail(engine);
      // A result of 2 makes the character's vehicle the one that later conditions look at, so the
      // place of this option in the line matters. Any other result but 0 keeps the vehicle chosen
      // before.
      if (boarded == 2 && ActivePC) {
        vehicle = ActivePC->Vehicle;
        RedrawPending = 1;
        DrawStatusBar();
      }
      holds = false;
    } else if (strcmp(word, "-INCZM") == 0) {
      // ZMVehicle only fills a gap and never replaces a vehicle already found. "CPOS -INCZM NONE
      // 7" jumps only if both are missing.
      if (!vehicle) vehicle = ZMVehicle;
      // The option is an action, not a test, so written plainly it does not cause a jump.
      holds = false;
    } else {
      PrintMessage("SCRIPT ERROR (CheckVehicle): Invalid option: %s", written);
      return ScriptCommandFail(engine);
    }
    // The two differ when a plain condition is true or a negated one is false. The target is a
    // 16-bit ID here, where Check passes its tag on as text.
    if (holds != negated) return ScriptJumpID(engine, ScriptArgU16(line, tag), "CheckVehicle");
  }
  return 1;
}
