// The scripts' commands that set creatures and items: one creature's
// behaviour and marks, the creatures of an area, an item's charges or
// quantity, and creatures turned against the party.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Every -TARGET word that SetCreature accepts sets this bit along with its own change, so clearing
// both attack bits leaves 0x01 and not 0x00.
constexpr uint8_t kTargetMarked = 0x01;  // TargetFlags: the marks are the creature's own
constexpr uint8_t kAttacksPCs = 0x02;
constexpr uint8_t kAttacksPCEnemies = 0x08;

// Stands in for a null argument, since handing a null pointer to %s is undefined.
const char* Shown(const char* text) { return text ? text : ""; }

struct Behaviour {
  const char* word;
  uint8_t mode;
};
// Words match whole and in upper case only. SetMapCreatures writes modes 2 and 5 as bare numbers,
// so a change to STATIC or WANDER here has to be made there too.
constexpr Behaviour kBehaviours[] = {
    {"STATIC", 2},  {"HOSTILE", 3}, {"FOLLOW", 4},    {"WANDER", 5},
    {"RETREAT", 6}, {"ATTACK", 8},  {"MERCHANT", 12}, {"TEST", 13},
};

// Clamps before narrowing: 33000 becomes 32767, where a bare cast would wrap to -32536.
int16_t SaturatedI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

}  // namespace

// Options are applied one by one as they are read, with no rollback: when a later option fails,
// the changes made by the earlier ones stay on the creature.
int CGame::ScriptCmdSetCreature(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "SetCreature")) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // ID 0 picks the script's current creature, and any other ID a record of CreatureList. Either
  // can come back null, and both cases end in the same message.
  CGCreature* creature = id == 0 ? ScriptTarget : RecordAt<CGCreature>(CreatureList, id);
  if (!creature) {
    PrintMessage("SCRIPT ERROR (SetCreature): Could not get creature %d", id);
    return ScriptCommandFail(engine);
  }
  for (int i = 1; i < line->ArgCount; ++i) {
    // Sorting the options first lets one bounds test and one value read serve all six. Past that
    // point the option is known to be one of these words, which is why the chain below can use
    // strcmp directly and end in a plain else for -HP. A new option with a value has to be added
    // here as well as in the chain.
    const char* option = line->GetArg(i);
    // The options that read a value.
    const bool takesValue = ScriptArgIs(line, i, "-BEHAVIOR") || ScriptArgIs(line, i, "-TARGET") ||
                            ScriptArgIs(line, i, "-GROUP") || ScriptArgIs(line, i, "-TGROUP") ||
                            ScriptArgIs(line, i, "-DELAY") || ScriptArgIs(line, i, "-HP");
    if (ScriptArgIs(line, i, "-MET")) {
      creature->CrFlags2 |= CGCreature::kMet;
      continue;
    }
    if (!takesValue) return ScriptInvalidOption(engine, "SetCreature", option);
    // With three arguments and the option at index 2, 3 >= 3 holds, so there is no value left to
    // read.
    if (i + 1 >= line->ArgCount) {
      PrintScriptArgUnderrun("SetCreature", option);
      return ScriptCommandFail(engine);
    }
    // From here i is the index of the value, which is what the ScriptArgU8 calls below rely on;
    // the loop's own step then goes on to the next option.
    const char* value = line->GetArg(++i);
    if (strcmp(option, "-BEHAVIOR") == 0) {
      const Behaviour* found = nullptr;
      for (const Behaviour& b : kBehaviours)
        if (strcmp(value, b.word) == 0) found = &b;
      if (!found) {
        PrintMessage("SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: %s", value);
        return ScriptCommandFail(engine);
      }
      creature->AIMode = found->mode;
    } else if (strcmp(option, "-TARGET") == 0) {
      // Works on a copy, so an invalid word returns without having touched the creature's flags.
      uint8_t flags = creature->TargetFlags;
      if (strcmp(value, "PC") == 0) {
        flags |= kAttacksPCs;
      } else if (strcmp(value, "NOTPC") == 0) {
        flags &= static_cast<uint8_t>(~kAttacksPCs);
      } else if (strcmp(value, "PCENEMIES") == 0) {
        flags |= kAttacksPCEnemies;
      } else if (strcmp(value, "NOTPCENEMIES") == 0) {
        flags &= static_cast<uint8_t>(~kAttacksPCEnemies);
      } else if (strcmp(value, "SETALLY") == 0) {
        // An ally loses one bit and gains the other: 0x02 becomes 0x08 here and is stored as 0x09
        // with the mark. SETENEMY does the reverse, turning 0x09 into 0x03.
        flags = static_cast<uint8_t>((flags & ~kAttacksPCs) | kAttacksPCEnemies);
      } else if (strcmp(value, "SETENEMY") == 0) {
        flags = static_cast<uint8_t>((flags | kAttacksPCs) & ~kAttacksPCEnemies);
        // Zero stays zero; only a group number already in use moves on.
        if (EncGroup != 0) ++EncGroup;
      } else {
        PrintMessage("SCRIPT ERROR (SetCreature -TARGET): Invalid value: %s", value);
        return ScriptCommandFail(engine);
      }
      // Marked as the creature's own, so that a save keeps them.
      creature->TargetFlags = flags | kTargetMarked;
    } else if (strcmp(option, "-GROUP") == 0) {
      creature->GroupID = ScriptArgU8(line, i);
    } else if (strcmp(option, "-TGROUP") == 0) {
      creature->TargetGroup = ScriptArgU8(line, i);
    } else if (strcmp(option, "-DELAY") == 0) {
      if (value[0] == '+') {
        creature->Delay = static_cast<uint8_t>(creature->Delay + ScriptArgNumber(value + 1));
      } else if (strncmp(value, "MIN", 3) == 0) {
        // The number follows the word without a space and acts as a floor: MIN20 raises a delay of
        // 5 to 20 and leaves a delay of 30 alone.
        const uint8_t least = static_cast<uint8_t>(ScriptArgNumber(value + 3));
        if (least > creature->Delay) creature->Delay = least;
      } else {
        creature->Delay = static_cast<uint8_t>(ScriptArgNumber(value));
      }
    } else {  // -HP
      // Only a leading plus makes the value relative. The sum is taken in 64 bits and clamped, so
      // 32760 with +20 ends at 32767. Anything else, a leading minus included, replaces the
      // current hit points.
      if (value[0] == '+')
        creature->CurHP = SaturatedI16(static_cast<int64_t>(creature->CurHP) + ScriptArgNumber(value + 1));
      else
        creature->CurHP = static_cast<int16_t>(ScriptArgNumber(value));
    }
  }
  return 1;
}

// Works in stages: read the mode, read the area, collect the creatures in it, then set their mode
// or move them. Argument errors return before any creature changes, but a failure while moving
// leaves the creatures already handled at their new cells.
int CGame::ScriptCmdSetMapCreatures(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetMapCreatures")) return ScriptCommandFail(engine);
  enum class Mode { kResetPos, kStatic, kWander, kShiftPos };
  Mode mode;
  if (ScriptArgIs(line, 0, "RESETPOS")) {
    mode = Mode::kResetPos;
  } else if (ScriptArgIs(line, 0, "BEHAVIOR-STATIC")) {
    mode = Mode::kStatic;
  } else if (ScriptArgIs(line, 0, "BEHAVIOR-WANDER")) {
    mode = Mode::kWander;
  } else if (ScriptArgIs(line, 0, "SHIFTPOS")) {
    mode = Mode::kShiftPos;
  } else {
    return ScriptInvalidOption(engine, "SetMapCreatures", line->GetArg(0));
  }
  int16_t dx = 0, dy = 0;
  int i = 1;
  // SHIFTPOS puts its two offsets before the area, so the area starts at argument 3 instead of 1.
  // Offsets may be negative.
  if (mode == Mode::kShiftPos) {
    if (!CheckScriptArgs(line, 3, "SetMapCreatures")) return ScriptCommandFail(engine);
    dx = static_cast<int16_t>(ScriptArgInt(line, 1));
    dy = static_cast<int16_t>(ScriptArgInt(line, 2));
    i = 3;
  }

  // The area: the whole map, narrowed by the arguments there are.
  int32_t sx = 0, sy = 0, ex = MapWidth - 1, ey = MapHeight - 1;
  // Returns the command's failure result, so each range test below can report and leave in one
  // statement.
  auto outOfRange = [&](const char* format, int32_t value, int32_t limit) {
    PrintMessage(format, value, limit);
    return ScriptCommandFail(engine);
  };
  if (i < line->ArgCount) {
    if (ScriptArgIs(line, i, "TARGET")) {
      // Sets the start corner only. Without a second corner the area runs from the target to the
      // map's last column and row.
      sx = ScriptObjectX;
      sy = ScriptObjectY;
      ++i;
    } else {
      sx = ScriptArgInt(line, i++);
      if (sx < 0 || sx >= MapWidth)
        return outOfRange("SCRIPT ERROR (SetMapCreatures): Start X %d out of range (width %d)", sx, MapWidth);
      // A lone X narrows the area to that column over the full height; a Y after it narrows it to
      // a single cell.
      ex = sx;
      if (i < line->ArgCount) {
        sy = ScriptArgInt(line, i++);
        if (sy < 0 || sy >= MapHeight)
          return outOfRange("SCRIPT ERROR (SetMapCreatures): Start Y %d out of range (height %d)", sy, MapHeight);
        ey = sy;
      }
    }
  }
  // The second corner widens what the first one narrowed. After the mode, 4 5 8 9 covers columns 4
  // to 8 and rows 5 to 9, while 4 5 8 leaves the end row at 5 and so covers part of one row.
  if (i < line->ArgCount) {
    if (ScriptArgIs(line, i, "TARGET")) {
      ex = ScriptObjectX;
      ey = ScriptObjectY;
    } else {
      ex = ScriptArgInt(line, i++);
      if (ex < 0 || ex >= MapWidth)
        return outOfRange("SCRIPT ERROR (SetMapCreatures): End X %d out of range (width %d)", ex, MapWidth);
      if (i < line->ArgCount) {
        ey = ScriptArgInt(line, i);
        if (ey < 0 || ey >= MapHeight)
          return outOfRange("SCRIPT ERROR (SetMapCreatures): End Y %d out of range (height %d)", ey, MapHeight);
      }
    }
    if (ex < sx) {
      PrintMessage("SCRIPT ERROR (SetMapCreatures): End X %d less than start X %d", ex, sx);
      return ScriptCommandFail(engine);
    }
    if (ey < sy) {
      PrintMessage("SCRIPT ERROR (SetMapCreatures): End Y %d less than start Y %d", ey, sy);
      return ScriptCommandFail(engine);
    }
  }
  // The target's corners are not range-tested: the scan keeps to the map.
  sx = std::max<int32_t>(sx, 0);
  // Clamping can leave a start beyond its end, and then the loops below simply do not run: a
  // target at column 50 of a map 40 wide gives 50 to 39.
  sy = std::max<int32_t>(sy, 0);
  ex = std::min<int32_t>(ex, MapWidth - 1);
  ey = std::min<int32_t>(ey, MapHeight - 1);
  // Tested after the arguments, so a malformed command fails whether or not there is a map.
  if (!QMap) return 1;

  // The creatures on top of the area's cells, found before any moves, so
  // that each is handled once.
  std::vector<CGCreature*> found;
  // With SHIFTPOS 1 0, a creature moved from column 3 to 4 during this scan would be met again at
  // column 4 and carried along the row.
  for (int32_t y = sy; y <= ey; ++y)
    for (int32_t x = sx; x <= ex; ++x)
      if (CGCreature* c = GetCreatureAt(x, y, 0)) found.push_back(c);
  if (mode == Mode::kStatic || mode == Mode::kWander) {
    for (CGCreature* c : found) c->AIMode = mode == Mode::kStatic ? 2 : 5;
    return 1;
  }
  // They move in the order of the scan, row by row and left to right: a
  // creature whose next cell still holds one that the scan has yet to reach
  // stays where it is.
  for (CGCreature* c : found) {
    // The old cell is copied because c->X and c->Y are overwritten before the overlay calls that
    // still need it.
    const int32_t x = c->X, y = c->Y;
    int32_t tx, ty;
    if (mode == Mode::kResetPos) {
      tx = c->AnchorX;
      ty = c->AnchorY;
    } else {
      // Narrowed to the width of the stored coordinate. A sum past 32767 turns negative and is
      // caught by the range test below.
      tx = static_cast<int16_t>(x + dx);
      ty = static_cast<int16_t>(y + dy);
    }
    // These cases skip the creature without an error. With creatures at columns 3 and 4, a shift
    // of 1 leaves the first in place, as 4 is still taken, and moves the second to 5; a shift of
    // -1 moves both.
    if ((tx == x && ty == y) || tx < 0 || ty < 0 || tx >= MapWidth || ty >= MapHeight || GetCreatureAt(tx, ty, 0))
      continue;
    int depth = -1;
    const uint16_t index = QMap->RemoveTypeID(&depth, x, y, kQMCreature, c->ObjID, 0);
    if (!index) {
      PrintMessage("SCRIPT ERROR (SetMapCreatures): Could not remove object from %d %d", x, y);
      return ScriptCommandFail(engine);
    }
    // X and Y are still the old ones here, so putting the entry back on its former cell leaves
    // record and map in agreement.
    if (!QMap->PushEntry(tx, ty, index, nullptr)) {
      QMap->PushEntry(x, y, index, nullptr);
      PrintMessage("SCRIPT ERROR (SetMapCreatures): Could not place object at %d %d", tx, ty);
      return ScriptCommandFail(engine);
    }
    c->X = static_cast<int16_t>(tx);
    c->Y = static_cast<int16_t>(ty);
    RedrawPending = 1;
    if (!MoveOverlayTile(x, y, tx, ty)) {
      PrintMessage("SCRIPT ERROR (SetMapCreatures): Could not move object from %d %d to %d %d", x, y, tx, ty);
      return ScriptCommandFail(engine);
    }
    // The creature has already left this cell, so a failure to redraw what remains there is
    // reported but does not stop the other moves.
    if (!RefreshOverlayCell(x, y))
      PrintMessage("SCRIPT ERROR (SetMapCreatures): Could not draw next object at %d %d", x, y);
  }
  return 1;
}

int CGame::ScriptCmdSetItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetItem")) return ScriptCommandFail(engine);
  CGItem* item = nullptr;
  int i = 1;
  if (ScriptArgIs(line, 0, "TARGET")) {
    item = ScriptObject.Get<CGItem>(ScriptObjectKind::Item);
    if (!item) {
      PrintMessage("SCRIPT ERROR (SetItem TARGET): Could not get item from script target object");
      return ScriptCommandFail(engine);
    }
  } else if (ScriptArgIs(line, 0, "INV")) {
    if (!CheckScriptArgs(line, 2, "SetItem", "INV")) return ScriptCommandFail(engine);
    CGInventory* inventory = ActivePC ? ActivePC->Inventory : nullptr;
    item = inventory ? inventory->GetByID(ScriptArgU16(line, 1)) : nullptr;
    if (!item) {
      PrintMessage("SCRIPT ERROR (SetItem INV): Could not get item %s", Shown(line->GetArg(1)));
      return ScriptCommandFail(engine);
    }
    i = 2;
  } else {
    PrintMessage("SCRIPT ERROR (SetItem): Invalid item option: %s", Shown(line->GetArg(0)));
    return ScriptCommandFail(engine);
  }
  // An item the active character holds keeps the weight and the status bar
  // in step with it.
  CGInventory* inventory = ActivePC ? ActivePC->Inventory : nullptr;
  // The pointers are compared because the number is not enough: a different item can carry the
  // same ObjID as one in the inventory.
  const bool held = inventory && RecordAt<CGItem>(inventory->Items, item->ObjID) == item;
  for (; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-CHARGES")) {
      // The option sits at i and its value at i + 1, so the line needs at least i + 2 arguments.
      if (!CheckScriptArgs(line, i + 2, "SetItem", "-CHARGES")) return ScriptCommandFail(engine);
      ++i;
      if (ScriptArgIs(line, i, "MAX")) {
        const uint16_t most = item->Def ? item->Def->Charges : 0;
        // Capped before narrowing: a definition with 40000 charges gives 32767, not -25536. An
        // item without a definition gets 0.
        item->CurCharges = static_cast<int16_t>(std::min<int32_t>(most, INT16_MAX));
      } else {
        item->CurCharges = static_cast<int16_t>(ScriptArgInt(line, i));
      }
    } else if (ScriptArgIs(line, i, "-QUANTITY")) {
      if (!CheckScriptArgs(line, i + 2, "SetItem", "-QUANTITY")) return ScriptCommandFail(engine);
      const int32_t quantity = std::max<int32_t>(ScriptArgInt(line, ++i), 0);
      // Saved before the overwrite, as the weight below changes by the difference between the two
      // quantities.
      const int32_t before = item->Quantity;
      item->Quantity = quantity;
      if (held) {
        if (EncumbranceOn && item->Def) {
          // Going from 3 to 10 of an item weighing 5 adds 35, and going back takes 35 off. The
          // 64-bit product and the clamp keep extreme quantities from overflowing the stored
          // weight.
          const int64_t weight = static_cast<int64_t>(ActivePC->Weight) +
                                 static_cast<int64_t>(item->Def->Weight) * (static_cast<int64_t>(quantity) - before);
          ActivePC->Weight = static_cast<int32_t>(std::clamp<int64_t>(weight, INT32_MIN, INT32_MAX));
          VerifyWeight();
        }
        UpdateSBItemField(item);
      }
    } else {
      return ScriptInvalidOption(engine, "SetItem", line->GetArg(i));
    }
  }
  return 1;
}

// Every argument is optional, so there is no argument check at the start: an absent line or a line
// without arguments acts as CURRENT.
int CGame::ScriptCmdAnger(CScriptEngine* engine, CScriptCommand* line) {
  const char* kind = line && line->ArgCount >= 1 ? line->GetArg(0) : nullptr;
  // A missing number reads as 0, which ID rejects and DEFENDERS passes on as its group.
  const uint8_t value = line && line->ArgCount >= 2 ? ScriptArgU8(line, 1) : 0;
  if (!kind || strcmp(kind, "CURRENT") == 0) {
    if (!ScriptTarget) {
      PrintMessage("SCRIPT ERROR (Anger): Current creature undefined");
      return ScriptCommandFail(engine);
    }
    AngerCreature(ScriptTarget);
  } else if (strcmp(kind, "ID") == 0) {
    if (value == 0) {
      PrintMessage("SCRIPT ERROR (Anger): Invalid ID");
      return ScriptCommandFail(engine);
    }
    // An ID with no creature behind it is not an error; the command succeeds and angers nobody.
    if (CGCreature* creature = RecordAt<CGCreature>(CreatureList, value)) AngerCreature(creature);
  } else if (strcmp(kind, "DEFENDERS") == 0) {
    AngerCreatureGroup(value, 0);
  } else {
    PrintMessage("SCRIPT ERROR (Anger): Invalid type \"%s\"", kind);
    return ScriptCommandFail(engine);
  }
  return 1;
}
