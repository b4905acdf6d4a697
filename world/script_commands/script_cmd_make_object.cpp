// The scripts' command that makes a creature, vehicle, location or item from
// its definition and puts it on the current map.
#include <new>

#include "data/items/treasure_ex_table.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/creatures/creatures.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Makes one object per call: the first argument's letter picks the kind, the next three give the
// definition and the cell, and the rest depends on the kind. Vehicles, locations and items are
// created and put on the map in one step, and later arguments are written onto the placed object.
// A creature is built loose first, takes its options, gets a slot in CreatureList and an ObjID,
// and goes on the map last. An unsuitable cell gives an incomplete result, while bad arguments and
// failed creation are script errors.
constexpr uint8_t kTargetMarked = 0x01;  // TargetFlags: the marks are the creature's own
constexpr uint8_t kAttacksPCs = 0x02;
constexpr uint8_t kAIAttack = 8;

// Lets the first character of an argument be read even when the argument is null; the empty string
// then matches no letter.
const char* Shown(const char* text) { return text ? text : ""; }

// A cell that cannot take the object: the debug line, INC, and nothing made.
int NotEmpty(CScriptEngine* engine, const char* kind, int32_t x, int32_t y) {
  DebugPrintNoPrefix("DBG (MakeMapObj %s): Could not complete operation, %d %d not empty", kind, x, y);
  return ScriptCommandIncomplete(engine);
}

}  // namespace

int CGame::ScriptCmdMakeMapObj(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 4, "MakeMapObj")) return ScriptCommandFail(engine);
  const char* kindWord = Shown(line->GetArg(0));
  // Only the first letter counts, so "C" and "CREATURE" mean the same.
  const char letter = kindWord[0];
  if (letter != 'C' && letter != 'V' && letter != 'L' && letter != 'I') {
    PrintMessage("SCRIPT ERROR (MakeMapObj): Invalid type: %s", kindWord);
    return ScriptCommandFail(engine);
  }
  const uint16_t defID = ScriptArgU16(line, 1);
  // A word starting with T takes the coordinate from the script's current object. Each axis
  // decides for itself, so "T 5" pairs ScriptObjectX with row 5.
  const int32_t x = Shown(line->GetArg(2))[0] == 'T' ? ScriptObjectX : ScriptArgInt(line, 2);
  const int32_t y = Shown(line->GetArg(3))[0] == 'T' ? ScriptObjectY : ScriptArgInt(line, 3);
  const char* kindName = letter == 'C' ? "Creature" : letter == 'V' ? "Vehicle" : letter == 'L' ? "Location" : "Item";
  // A cell off the map can take nothing.
  if (!QMap || x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return NotEmpty(engine, kindName, x, y);
  // Narrowed after the bounds check, so that on a map 64 cells wide an x of 65541 is refused
  // instead of wrapping round to 5.
  const int16_t cx = static_cast<int16_t>(x), cy = static_cast<int16_t>(y);

  if (letter == 'V') {
    // Tested before the vehicle is created, so a refused cell leaves nothing to undo.
    if (!QMap->IsCellEmpty(x, y)) return NotEmpty(engine, kindName, x, y);
    if (!CreateApplyVehicle(defID, cx, cy)) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Vehicle): Failed to apply vehicle to map");
      return ScriptCommandFail(engine);
    }
    RedrawPending = 1;
    return 1;
  }

  if (letter == 'L') {
    if (!QMap->IsCellEmpty(x, y)) return NotEmpty(engine, kindName, x, y);
    CGLocation* location = CreateApplyLocation(defID, cx, cy);
    if (!location) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Location): Failed to apply location to map");
      return ScriptCommandFail(engine);
    }
    if (line->ArgCount >= 5) {
      location->TargetMap = ScriptArgU16(line, 4);
      // A link into this map wants both destination values; the location is
      // made all the same.
      if (location->TargetMap == 0 && line->ArgCount < 7) PrintScriptArgUnderrun("MakeMapObj Location");
    }
    // Each destination value is written only when its argument is there. With six arguments
    // TargetX is replaced and TargetY keeps what CreateApplyLocation left in it.
    if (line->ArgCount >= 6) location->TargetX = static_cast<int16_t>(ScriptArgInt(line, 5));
    if (line->ArgCount >= 7) location->TargetY = static_cast<int16_t>(ScriptArgInt(line, 6));
    RedrawPending = 1;
    return 1;
  }

  if (letter == 'C') {
    // Only a creature on top blocks the cell, so a new one may be put on an item, a vehicle or a
    // location.
    QMapEntry* top = QMap->GetTop(x, y, 0);
    if (top && top->Kind == kQMCreature) return NotEmpty(engine, kindName, x, y);
    uint16_t npcDefID = 0;
    int first = 4;
    // The fifth argument is an NPC definition unless it starts with "-". "C 12 5 5 7 -ENEMY" gives
    // npcDefID 7 and options from index 5; "C 12 5 5 -ENEMY" gives 0 and options from index 4.
    if (line->ArgCount >= 5 && Shown(line->GetArg(4))[0] != '-') {
      npcDefID = ScriptArgU16(line, 4);
      first = 5;
    }
    CGCreature* creature = CreateCreature(defID, npcDefID);
    if (!creature) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Creature): Failed to create object");
      return ScriptCommandFail(engine);
    }
    // Must come before the push below, which is handed the creature alone and no cell.
    SetCreaturePosHome(creature, x, y);
    // For use only while no list holds the creature. After that, deleting it would leave a slot
    // pointing at freed memory.
    auto discard = [&]() {
      delete creature;
      return ScriptCommandFail(engine);
    };
    // 0 means no slot was asked for, so "-ID 0" behaves like leaving the option out.
    int32_t position = 0;
    for (int i = first; i < line->ArgCount; ++i) {
      if (ScriptArgIs(line, i, "-D") || ScriptArgIs(line, i, "-DELAY")) {
        // A counter, not a flag: giving the option twice adds 2.
        ++creature->Delay;
      } else if (ScriptArgIs(line, i, "-ENEMY")) {
        creature->AIMode = kAIAttack;
        // Marked as its own, so that a save keeps the creature an enemy.
        creature->TargetFlags |= kTargetMarked | kAttacksPCs;
      } else if (ScriptArgIs(line, i, "-ID")) {
        if (i + 1 >= line->ArgCount) {
          PrintScriptArgUnderrun("MakeMapObj Creature", "-ID");
          return discard();
        }
        position = ScriptArgU16(line, ++i);
      } else {
        // Deleted directly instead of through discard, because the result has to come from
        // ScriptInvalidOption.
        delete creature;
        return ScriptInvalidOption(engine, "MakeMapObj Creature", line->GetArg(i));
      }
    }
    if (!CreatureList) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Creature): Could not add to list");
      return discard();
    }
    // A requested slot must already exist and be free: "-ID 40" fails in a list of 30, as only the
    // other branch lets the list grow. There AddGrow reports the chosen slot through position.
    if (position != 0) {
      // A slot that holds a creature is not taken from it: that one would be
      // left on its cell with no list to find it by.
      if (position > CreatureList->GetSize() || RecordAt<void>(CreatureList, position) ||
          !CreatureList->Set(position, creature)) {
        PrintMessage("SCRIPT ERROR (MakeMapObj Creature): Could not add to list at %d", static_cast<int>(position));
        return discard();
      }
    } else if (!CreatureList->AddGrow(&position, creature, 10)) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Creature): Could not add to list");
      return discard();
    }
    // The ID equals the list slot on both paths, and is set before the creature reaches the map.
    creature->ObjID = static_cast<uint16_t>(position);
    if (!PushCreatureToMap(creature)) {
      PrintMessage("SCRIPT ERROR (MakeMapObj Creature): Could not push to map at %d %d", creature->X, creature->Y);
      // The creature is in the list by now, so it is not deleted here.
      return ScriptCommandFail(engine);
    }
    RedrawPending = 1;
    return 1;
  }

  // An item may lie on an empty cell, an item or a vehicle.
  QMapEntry* top = QMap->GetTop(x, y, 0);
  if (top && (top->Kind == kQMCreature || top->Kind == kQMLocation)) return NotEmpty(engine, kindName, x, y);
  CGItem* item = CreateApplyItem(defID, cx, cy);
  if (!item) {
    PrintMessage("SCRIPT ERROR (MakeMapObj Item): Failed to apply item to map");
    return ScriptCommandFail(engine);
  }
  int32_t quantity = 1;
  // The options that take one number.
  auto value = [&](int* i, const char* option, int32_t* out) {
    // Steps the caller's index onto the value, so that the loop does not read the number as the
    // next option.
    if (*i + 1 >= line->ArgCount) {
      PrintScriptArgUnderrun("MakeMapObj Item", option);
      return false;
    }
    *out = ScriptArgInt(line, ++*i);
    return true;
  };
  for (int i = 4; i < line->ArgCount; ++i) {
    int32_t n = 0;
    if (ScriptArgIs(line, i, "-Q")) {
      if (!value(&i, "-Q", &n)) return ScriptCommandFail(engine);
      quantity = n;
    } else if (ScriptArgIs(line, i, "-REF")) {
      if (!value(&i, "-REF", &n)) return ScriptCommandFail(engine);
      item->RefID = static_cast<uint16_t>(n);
    } else if (ScriptArgIs(line, i, "-BPARAM")) {
      if (!value(&i, "-BPARAM", &n)) return ScriptCommandFail(engine);
      item->BParam = static_cast<uint8_t>(n);
    } else if (ScriptArgIs(line, i, "-TRAP")) {
      if (!value(&i, "-TRAP", &n)) return ScriptCommandFail(engine);
      // -TRAP and -CONSCRIPT write the same two fields, RefType and RefID2, so when both are given
      // the later one holds.
      item->RefType = 1;
      item->RefID2 = static_cast<uint16_t>(n);
    } else if (ScriptArgIs(line, i, "-CONSCRIPT")) {
      if (!value(&i, "-CONSCRIPT", &n)) return ScriptCommandFail(engine);
      item->RefType = 3;
      item->RefID2 = static_cast<uint16_t>(n);
    } else if (ScriptArgIs(line, i, "-TRTAB")) {
      // At least three words must follow: the size and two more, the shortest being a TYPE pair.
      if (line->ArgCount - (i + 1) < 3) {
        PrintScriptArgUnderrun("MakeMapObj Item TRTAB");
        return ScriptCommandFail(engine);
      }
      // Also stops a second -TRTAB on the same item, since the first one has filled Contents.
      if (item->Contents) {
        PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB): Object reference already in use");
        return ScriptCommandFail(engine);
      }
      // Cut to 16 bits before the test, so 40000 becomes -25536 and is refused as an invalid size.
      const int16_t size = static_cast<int16_t>(ScriptArgInt(line, i + 1));
      if (size < 1) {
        PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB): Invalid size %d", size);
        return ScriptCommandFail(engine);
      }
      auto* table = new (std::nothrow) CGTreasureExTable;
      if (!table) {
        PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB): Could not create table object");
        return ScriptCommandFail(engine);
      }
      if (!table->Init(size)) {
        // The item does not hold the table yet, so it is freed here. After SetContents the error
        // paths leave it with the item.
        delete table;
        PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB): Could not init table");
        return ScriptCommandFail(engine);
      }
      // Held as a treasure table whatever the item's type, so that it is
      // freed and saved as one.
      item->SetContents(kItemTypeContainer, table);
      // The entry index counts from 0 and moves on only after an entry is added; a TYPE pair does
      // not use one up.
      int32_t index = 0;
      int j = i + 2;
      while (j < line->ArgCount) {
        if (ScriptArgIs(line, j, "TYPE")) {
          if (j + 1 >= line->ArgCount) {
            PrintScriptArgUnderrun("MakeMapObj Item TRTAB TYPE");
            return ScriptCommandFail(engine);
          }
          table->Kind = static_cast<uint8_t>(ParseTreasureTableKind(line->GetArg(j + 1)));
          j += 2;
        } else if (ScriptArgIs(line, j, "A")) {
          if (j + 2 >= line->ArgCount) {
            PrintScriptArgUnderrun("MakeMapObj Item TRTAB A");
            return ScriptCommandFail(engine);
          }
          auto* entry = new (std::nothrow) CGTreasureExEntry;
          if (!entry) {
            PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not create entry object");
            return ScriptCommandFail(engine);
          }
          entry->Kind = CGTreasureExEntry::kAlways;
          entry->ID = ScriptArgU16(line, j + 1);
          entry->Amount = ScriptArgInt(line, j + 2);
          // Entries made by a script are of the kAlways kind, so the chance is left at 0.
          entry->Chance = 0;
          if (!table->Add(index, entry)) {
            // A refused entry belongs to no table and has to be freed here.
            delete entry;
            PrintMessage("SCRIPT ERROR (MakeMapObj Item TRTAB A): Could not add entry object for ID %d",
                         static_cast<int>(ScriptArgU16(line, j + 1)));
            return ScriptCommandFail(engine);
          }
          ++index;
          j += 3;
        } else {
          // Any other word ends the table and is read as the next option.
          break;
        }
      }
      // Steps back one word because the loop's own ++i follows. In "I 3 5 5 -TRTAB 1 A 20 4 -Q 2"
      // j stops at 9, i becomes 8, and the next pass reads -Q at 9.
      i = j - 1;
    } else {
      return ScriptInvalidOption(engine, "MakeMapObj Item", line->GetArg(i));
    }
  }
  // Written after all the options, so without -Q the item's quantity becomes 1 whatever its
  // creation gave it.
  item->Quantity = quantity;
  RedrawPending = 1;
  return 1;
}
