// The scripts' one-line programs on a cell: Pos tests and changes the cell,
// PosItem finds an item there, tests it and runs its script.
#include <cstring>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/maps/tile_keywords.h"
#include "data/record_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"

namespace {

// The quiet form of the range test, for options where a cell off the map is an ordinary answer;
// PosOnMap is the form that prints an error.
bool OnMap(const CGame& game, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < game.MapWidth && y < game.MapHeight;
}

// A cell off the map counts as not empty, while on a map without a QMap every cell counts as
// empty.
int CellEmpty(const CGame& game, int32_t x, int32_t y) {
  if (!OnMap(game, x, y)) return 0;
  return game.QMap ? game.QMap->IsCellEmpty(x, y) : 1;
}

// The range lines of an action of Pos: 1 when the cell lies on the map.
int PosOnMap(const CGame& game, const char* option, int32_t x, int32_t y) {
  // Width is tested first, so a cell that is off in both directions prints only the width line.
  if (x < 0 || x >= game.MapWidth) {
    PrintMessage("SCRIPT ERROR (Pos %s): Width out of range (%d, width %d)", option, x, game.MapWidth);
    return 0;
  }
  if (y < 0 || y >= game.MapHeight) {
    PrintMessage("SCRIPT ERROR (Pos %s): Height out of range (%d, height %d)", option, y, game.MapHeight);
    return 0;
  }
  return 1;
}

// The start both commands share: the position, "TARGET", "PC" or x y; the
// index of the first option. 0 after the underrun line.
int ReadCellPosition(const CGame& game, const CScriptCommand* line, const char* word, int32_t* x, int32_t* y,
                     int* index) {
  if (!CheckScriptArgs(line, 1, word)) return 0;
  *index = 0;
  // The index starts at the first argument and is moved on by ReadScriptPosition, since a keyword
  // takes up one argument and x y takes two.
  return ReadScriptPosition(game, line, index, x, y, word);
}

// An item's script and its flag, each the item's own (the script of a
// reference of type 3) when it has one, else its definition's: the one does
// not decide the other.
uint16_t ItemScript(const CGItem* item, uint8_t* flag) {
  // The flag is written even when the script turns out to be 0. An item with no BParam of its own
  // but a type 3 reference to script 40 gives script 40 with the definition's flag.
  if (flag) *flag = item->BParam != 0 ? item->BParam : (item->Def ? item->Def->BParam : 0);
  if (item->RefType == 3 && item->RefID2 != 0) return item->RefID2;
  return item->Def ? item->Def->GScript : 0;
}

}  // namespace

// The options run from left to right on a shared x, y and tag, so their order matters: an offset
// moves the cell only for what follows it. A test that fails ends the loop, and actions already
// done stay done.
int CGame::ScriptCmdPos(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Pos";
  int32_t x = 0, y = 0;
  int i = 0;
  if (!ReadCellPosition(*this, line, kWord, &x, &y, &i)) return ScriptCommandFail(engine);
  uint16_t tag = 0;
  bool tagGiven = false, negate = false, outcome = false;
  const int count = line->ArgCount;
  auto underrun = [&](const char* option) {
    PrintScriptArgUnderrun(kWord, option);
    return ScriptCommandFail(engine);
  };
  for (; i < count; ++i) {
    const char* arg = line->GetArg(i);
    const bool hasValue = i + 1 < count;
    bool holds = true, isTest = false;
    if (strcmp(arg, "-TAG") == 0) {
      if (!hasValue) return underrun(arg);
      tag = ScriptArgU16(line, ++i);
      tagGiven = true;
    } else if (strcmp(arg, "-NOT") == 0) {
      // This turns round the final outcome, not a single test. It has to stand before the tests,
      // because a failed test ends the loop and a later -NOT would not be read.
      negate = true;
    } else if (strcmp(arg, "-XOS") == 0 || strcmp(arg, "-YOS") == 0) {
      // Both words share this branch, and their second letter picks the coordinate. Offsets add
      // up, so "-XOS 1 -XOS 2" moves three columns. The cell may leave the map here; the actions
      // that need a real cell check it themselves.
      if (!hasValue) return underrun(arg);
      (arg[1] == 'X' ? x : y) += ScriptArgInt(line, ++i);
    } else if (strcmp(arg, "-CHECKTILE") == 0) {
      if (!hasValue) return underrun(arg);
      isTest = true;
      holds = GetMapTileEx(x, y) == ScriptArgU16(line, ++i);
    } else if (strcmp(arg, "-CHECKTERRAIN") == 0) {
      if (!hasValue) return underrun(arg);
      isTest = true;
      holds = GetTileTerrain(GetMapTileEx(x, y)) == ParseTerrainKeyword(line->GetArg(++i));
    } else if (strcmp(arg, "-ALTERTILE") == 0) {
      if (!hasValue) return underrun(arg);
      const uint16_t tile = ScriptArgU16(line, ++i);
      // MapCells is indexed directly below, so the range check has to come first.
      if (!PosOnMap(*this, arg, x, y)) return ScriptCommandFail(engine);
      // Cells are stored row by row: on a map 40 wide, x 3 and y 2 give index 83. The cast makes
      // the product 64 bits wide.
      if (MapCells) MapCells[static_cast<int64_t>(y) * MapWidth + x] = tile;
      RedrawPending = 1;
    } else if (strcmp(arg, "-MOVEPC") == 0) {
      if (!PosOnMap(*this, arg, x, y)) return ScriptCommandFail(engine);
      // The view is moved first, so a refused move leaves the party's and the creature's positions
      // as they were.
      if (!SetViewPosScreenLock(x, y)) {
        PrintMessage("SCRIPT ERROR (Pos -MOVEPC): Could not move to %d %d", x, y);
        return ScriptCommandFail(engine);
      }
      PartyX = x;
      PartyY = y;
      // The active creature holds its own position and facing, which must follow the party's or
      // the two would disagree about the cell.
      if (CGCreature* creature = GetActiveCreature()) {
        creature->X = static_cast<int16_t>(x);
        creature->Y = static_cast<int16_t>(y);
        creature->ObjFacing = Facing;
      }
      // The position-trigger runner runs the new cell's triggers once the
      // running script is over; no turn passes here.
      RedrawPending = 1;
      TriggerScriptFlag = 1;
    } else if (strcmp(arg, "-SETTARGET") == 0) {
      if (!PosOnMap(*this, arg, x, y)) return ScriptCommandFail(engine);
      ScriptObjectX = static_cast<int16_t>(x);
      ScriptObjectY = static_cast<int16_t>(y);
    } else if (strcmp(arg, "-NB") == 0) {
      // Off the map the command ends as incomplete, with no message and no jump. Neither this nor
      // -EMPTY is a test: passing it does not set the outcome.
      if (!OnMap(*this, x, y)) return ScriptCommandIncomplete(engine);
    } else if (strcmp(arg, "-EMPTY") == 0) {
      if (!CellEmpty(*this, x, y)) return ScriptCommandIncomplete(engine);
    } else if (strcmp(arg, "-CHECKMAPOBJ") == 0) {
      // Two values follow this option, so with the option at index 2 the line needs at least 5
      // arguments.
      if (i + 2 >= count) return underrun(arg);
      const char* kindWord = line->GetArg(i + 1);
      const uint16_t id = ScriptArgU16(line, i + 2);
      i += 2;
      uint16_t kind = 0;
      // Only the first letter counts, so "C" and "Creature" mean the same; "0" accepts an entry of
      // any kind.
      switch (kindWord[0]) {
        case '0': kind = 0; break;
        case 'C': kind = kQMCreature; break;
        case 'V': kind = kQMVehicle; break;
        case 'L': kind = kQMLocation; break;
        case 'I': kind = kQMItem; break;
        default:
          PrintMessage("SCRIPT ERROR (Pos -CHECKMAPOBJ): Invalid type %s", kindWord);
          return ScriptCommandFail(engine);
      }
      isTest = true;
      // Only the one entry returned is tested. The entries linked behind it are not walked, unlike
      // in -GETGI of PosItem.
      const QMapEntry* entry = GetQMapEntry(x, y, 0, 1);
      holds = entry && (kind == 0 || entry->Kind == kind);
      if (holds) {
        int found = 0;
        uint16_t defID = 0;
        switch (entry->Kind) {
          case kQMCreature:
            if (const CGCreature* o = GetCreatureByQMapEntry(entry)) found = 1, defID = o->DefID;
            break;
          case kQMVehicle:
            if (const CGVehicle* o = GetVehicleByQMapEntry(entry)) found = 1, defID = o->DefID;
            break;
          case kQMLocation:
            if (const CGLocation* o = GetLocationByQMapEntry(entry)) found = 1, defID = o->DefID;
            break;
          case kQMItem:
            if (const CGItem* o = GetItemByQMapEntry(entry)) found = 1, defID = o->DefID;
            break;
          default: break;
        }
        // An entry of the right kind whose object cannot be fetched is an error and not a failed
        // test, so it fails the command even under -NOT.
        if (!found) {
          PrintMessage("SCRIPT ERROR (Pos -CHECKMAPOBJ): Could not get object");
          return ScriptCommandFail(engine);
        }
        // ID 0 accepts any definition, so only the kind has to fit.
        holds = id == 0 || id == defID;
      }
    } else if (strcmp(arg, "-CHECKITEMCOL") == 0) {
      if (!hasValue) return underrun(arg);
      isTest = true;
      // Both sides are reduced to true or false before they are compared: any non-zero argument
      // asks for a blocked cell, and 0 asks for a free one.
      holds = (ScriptArgInt(line, ++i) != 0) == (ItemPlaceBlocked(x, y) != 0);
    } else if (strcmp(arg, "-CHECKEMPTY") == 0) {
      if (!hasValue) return underrun(arg);
      isTest = true;
      holds = (ScriptArgInt(line, ++i) != 0) == (CellEmpty(*this, x, y) != 0);
    } else if (strcmp(arg, "-SETTARGETCREATURE") == 0) {
      ScriptTarget = GetCreatureAt(x, y, 1);
      // With a -TAG read earlier, a cell without a creature sets the outcome and ends the loop, so
      // the jump handles the missing target. Without one the options go on with a null
      // ScriptTarget.
      if (tagGiven && !ScriptTarget) {
        outcome = true;
        break;
      }
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
    // Only tests set the outcome, so a line of plain actions ends with it false and goes on to the
    // next script line.
    if (isTest) {
      if (!holds) break;
      outcome = true;
    }
  }
  // The jump is taken when a test held and there is no -NOT, or when none held and -NOT was read.
  if (outcome != negate) return ScriptJumpID(engine, tag, kWord);
  return 1;
}

// The options work on one current item, picked by -GET or -GETGI. Until one is picked, or after it
// is lost, item is null and each test of it fails.
int CGame::ScriptCmdPosItem(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "PosItem";
  int32_t x = 0, y = 0;
  int i = 0;
  if (!ReadCellPosition(*this, line, kWord, &x, &y, &i)) return ScriptCommandFail(engine);
  uint16_t tag = 0;
  bool outcome = false, stopTrue = false, noStopFalse = false;
  CGItem* item = nullptr;
  uint16_t itemID = 0;  // the item's position in ItemList
  const int count = line->ArgCount;
  auto underrun = [&](const char* option) {
    PrintScriptArgUnderrun(kWord, option);
    return ScriptCommandFail(engine);
  };
  for (; i < count; ++i) {
    const char* arg = line->GetArg(i);
    const bool hasValue = i + 1 < count;
    bool holds = true, isTest = false;
    if (strcmp(arg, "-TAG") == 0) {
      if (!hasValue) return underrun(arg);
      tag = ScriptArgU16(line, ++i);
    } else if (strcmp(arg, "-XOS") == 0 || strcmp(arg, "-YOS") == 0) {
      if (!hasValue) return underrun(arg);
      (arg[1] == 'X' ? x : y) += ScriptArgInt(line, ++i);
    } else if (strcmp(arg, "-GET") == 0) {
      const QMapEntry* entry = GetQMapEntry(x, y, 0, 1);
      item = GetItemByQMapEntry(entry);
      // itemID must change together with item: it is what lets -GSCRIPT check later that the same
      // record still stands at that position.
      itemID = item ? entry->ID : 0;
    } else if (strcmp(arg, "-GETGI") == 0) {
      // The earlier pick is dropped first, so a cell with no scripted item leaves none current.
      item = nullptr;
      itemID = 0;
      const QMapEntry* entry = GetQMapEntry(x, y, 0, 1);
      // The chain of entries on the cell is walked to the first item that has a script, its own or
      // its definition's. Other kinds and items without a script are passed over, and a Next of 0
      // ends the chain.
      while (entry && QMap) {
        if (entry->Kind == kQMItem) {
          CGItem* candidate = GetItemByQMapEntry(entry);
          if (candidate && ItemScript(candidate, nullptr) != 0) {
            item = candidate;
            itemID = entry->ID;
            break;
          }
        }
        entry = entry->Next ? QMap->GetEntry(entry->Next, 0, 0) : nullptr;
      }
    } else if (strcmp(arg, "-VERIFY") == 0) {
      isTest = true;
      holds = item != nullptr;
    } else if (strcmp(arg, "-CHECKDEF") == 0) {
      if (!hasValue) return underrun(arg);
      const uint16_t def = ScriptArgU16(line, ++i);
      isTest = true;
      holds = item && item->DefID == def;
    } else if (strcmp(arg, "-CHECKUSED") == 0) {
      if (!hasValue) return underrun(arg);
      const int32_t n = ScriptArgInt(line, ++i);
      isTest = true;
      // The flag is compared as 1 or 0, so an argument of 2 does not hold for any item. Without a
      // current item even "-CHECKUSED 0" fails.
      holds = item && ((item->ItemFlags & CGItem::kUsed) ? 1 : 0) == n;
    } else if (strcmp(arg, "-GSCRIPT") == 0) {
      uint8_t flag = 0;
      const uint16_t script = item ? ItemScript(item, &flag) : 0;
      // Having no item or no script is no error; the options simply go on.
      if (script == 0) continue;
      // The item's script runs inside this one and shares these fields. They are put back before
      // the result is looked at, so a failed run restores them too.
      const uint8_t keptFlag = SFlag, keptRedraw = ScriptRedraw;
      const uint32_t mapBefore = mapChanges;
      SFlag = flag;
      const int ran = RunScriptByID(script, 0);
      SFlag = keptFlag;
      ScriptRedraw = keptRedraw;
      if (!ran) return ScriptCommandFail(engine);
      // The script may have left the map or taken the item: then there is no
      // item to mark, and after a map change no cell to go on with.
      const bool mapChanged = mapChanges != mapBefore;
      // The script may have removed the item, so the old pointer is only compared with the record
      // now at its position; it is read through again only if the two match.
      if (mapChanged || RecordAt<CGItem>(ItemList, itemID) != item) {
        item = nullptr;
        itemID = 0;
        if (mapChanged) break;
        continue;
      }
      // Only a script that ended with NORM marks the item, and a -CHECKUSED later in the same line
      // already sees the mark.
      if (ScriptResult == CScriptEngine::NORM) item->ItemFlags |= CGItem::kUsed;
    } else if (strcmp(arg, "-STOPTRUE") == 0) {
      stopTrue = true;
    } else if (strcmp(arg, "-NOSTOPFALSE") == 0) {
      noStopFalse = true;
    } else if (strcmp(arg, "-STOPTRUEONLY") == 0) {
      stopTrue = noStopFalse = true;
    } else if (strcmp(arg, "-CHECKMATCH") == 0) {
      if (!hasValue) return underrun(arg);
      // This leaves the options once the outcome so far equals the value: 1 stops after a test has
      // held, 0 stops while none has. The jump below is still decided by the outcome.
      if ((outcome ? 1 : 0) == ScriptArgInt(line, ++i)) break;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
    if (isTest) {
      if (holds) {
        outcome = true;
        // The jump uses the tag read so far, so with -STOPTRUE the -TAG option has to stand before
        // the test.
        if (stopTrue) return ScriptJumpID(engine, tag, kWord);
      } else if (!noStopFalse) {
        // Without -NOSTOPFALSE the first failed test ends the options; with it, later tests still
        // get their chance to set the outcome.
        break;
      }
    }
  }
  if (outcome) return ScriptJumpID(engine, tag, kWord);
  return 1;
}
