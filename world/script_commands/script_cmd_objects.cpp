// The scripts' commands that switch the current map's objects on and off,
// delete them, lay items down and move objects between cells.
#include <string>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/map_object_args.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Lets a null argument go to a %s in an error message as an empty string.
const char* Shown(const char* text) { return text ? text : ""; }

// Covers both an object without a definition and a definition without a name, since the result
// goes to a %s.
const char* DefName(const CGObjectDef* def) { return def && def->Name ? def->Name : ""; }

// The upper bounds are exclusive: on a map 20 wide, x may run from 0 to 19.
bool OnMap(const CGame& game, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < game.MapWidth && y < game.MapHeight;
}

}  // namespace

// Walks the ID range and restores one object at a time. The first failure ends the command, and
// objects restored before it stay restored.
int CGame::ScriptCmdPlaceMapObj(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "PlaceMapObj")) return ScriptCommandFail(engine);
  const uint16_t kind = MapObjectKindOf(line->GetArg(0));
  if (!kind) {
    PrintMessage("SCRIPT ERROR (PlaceMapObj): Invalid type \"%s\"", Shown(line->GetArg(0)));
    return ScriptCommandFail(engine);
  }
  const MapObjectIDRange range = ParseMapObjectIDRange(line->GetArg(1));
  // The 32-bit counter can step past 65535. A 16-bit one would wrap to 0 there, and a range ending
  // at 65535 would never finish. A range whose First is above its Last runs no pass at all, and
  // the command still succeeds.
  for (uint32_t id = range.First; id <= range.Last; ++id) {
    // The list says itself when the ID names none of its positions.
    CVPList* list = MapObjectList(*this, kind);
    // The tests run left to right: the list must exist before Get is called on it, and
    // RestoreMapObject is reached only for an ID whose slot holds a record.
    if (!list || !list->Get(static_cast<int32_t>(id)) || !RestoreMapObject(kind, static_cast<uint16_t>(id))) {
      PrintMessage("SCRIPT ERROR (PlaceMapObj): Placement failed");
      return ScriptCommandFail(engine);
    }
  }
  RedrawPending = 1;
  return 1;
}

// Handles each item of the range in turn, reading the options again for every one because the
// default cell is that item's own. A bad option is met before the first item is changed, so it
// leaves the map as it was.
int CGame::ScriptCmdPlaceMapItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "PlaceMapItem")) return ScriptCommandFail(engine);
  const MapObjectIDRange range = ParseMapObjectIDRange(line->GetArg(0));
  for (uint32_t id = range.First; id <= range.Last; ++id) {
    auto* item = ItemList ? static_cast<CGItem*>(ItemList->Get(static_cast<int32_t>(id))) : nullptr;
    if (!item) {
      PrintMessage("SCRIPT ERROR (PlaceMapItem): Could not get item object %d", static_cast<int>(id));
      return ScriptCommandFail(engine);
    }
    // Without -POS the item goes to the cell its own X and Y already name.
    int32_t x = item->X, y = item->Y;
    for (int i = 1; i < line->ArgCount; ++i) {
      if (ScriptArgIs(line, i, "-POS")) {
        // Both values must lie inside the line. With -POS at index 1, four arguments are enough (1
        // + 2 < 4), while three are an underrun.
        if (i + 2 >= line->ArgCount) {
          PrintScriptArgUnderrun("PlaceMapItem", "-POS");
          return ScriptCommandFail(engine);
        }
        const int32_t px = ScriptArgInt(line, i + 1), py = ScriptArgInt(line, i + 2);
        // A negative coordinate keeps the item's own. For an item at 4,2, "-POS -1 7" gives 4,7.
        if (px >= 0) x = static_cast<int16_t>(px);
        if (py >= 0) y = static_cast<int16_t>(py);
        i += 2;
      } else {
        return ScriptInvalidOption(engine, "PlaceMapItem", line->GetArg(i));
      }
    }
    // The item keeps its cell when the new one cannot take it, and an item
    // already on the map gives up its entry there: one item, one entry.
    if (!OnMap(*this, x, y) || !QMap) {
      PrintMessage("SCRIPT ERROR (PlaceMapItem): Could not push item %d to map", static_cast<int>(id));
      return ScriptCommandFail(engine);
    }
    // This must run before X and Y change, because the entry is looked up by the old cell. State 1
    // marks an item that has no entry on the map, so there is nothing to unlink for it.
    if (item->State != 1) RemoveObjectFromMap(item->X, item->Y, kQMItem, item->ObjID);
    // PushItemToMap is handed only the item, so the item must carry its new cell before the call.
    item->X = static_cast<int16_t>(x);
    item->Y = static_cast<int16_t>(y);
    if (!PushItemToMap(item)) {
      // Its entry is gone: the item is off until it is placed again.
      item->State = 1;
      PrintMessage("SCRIPT ERROR (PlaceMapItem): Could not push item %d to map", static_cast<int>(id));
      return ScriptCommandFail(engine);
    }
    item->State = 0;
  }
  RedrawPending = 1;
  return 1;
}

// Takes its IDs from a range or from the party's cell, then reads the options, then removes. An
// unknown option is therefore refused before anything is removed.
int CGame::ScriptCmdRemoveMapObj(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "RemoveMapObj")) return ScriptCommandFail(engine);
  const char* kindWord = Shown(line->GetArg(0));
  const uint16_t kind = MapObjectKindOf(kindWord);
  if (!kind) {
    PrintMessage("SCRIPT ERROR (RemoveMapObj): Invalid type \"%s\"", kindWord);
    return ScriptCommandFail(engine);
  }
  MapObjectIDRange range;
  // CPOS stands for the entry found at the party's cell, which must be of the kind named in the
  // command. The options are not read yet, so -FAILOK does not excuse a failure here.
  if (ScriptArgIs(line, 1, "CPOS")) {
    QMapEntry* top = GetQMapEntry(PartyX, PartyY, 0, 0);
    if (!top || top->Kind != kind) {
      PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not remove current pos object for type %s", kindWord);
      return ScriptCommandFail(engine);
    }
    // A range of one ID lets the loop below serve both forms.
    range.First = range.Last = top->ID;
  } else {
    range = ParseMapObjectIDRange(line->GetArg(1));
  }
  uint8_t deleteFlag = 0, failOK = 0;
  for (int i = 2; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-DELETE"))
      deleteFlag = 1;
    else if (ScriptArgIs(line, i, "-FAILOK"))
      failOK = 1;
    else
      return ScriptInvalidOption(engine, "RemoveMapObj", line->GetArg(i));
  }
  for (uint32_t id = range.First; id <= range.Last; ++id) {
    if (id != 0) {
      // The removal is tried first, and failOK only decides whether its failure ends the command.
      // With -FAILOK the loop goes on to the next ID. The ID 0 branches further down do not
      // consult failOK.
      if (!RemoveGameObject(kind, static_cast<uint16_t>(id), deleteFlag) && !failOK) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not remove object %d", static_cast<int>(id));
        return ScriptCommandFail(engine);
      }
      continue;
    }
    // ID 0: the script's own creature or item.
    if (kind == kQMCreature) {
      CGCreature* creature = ScriptTarget;
      if (!creature) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not get creature 0");
        return ScriptCommandFail(engine);
      }
      // The name is copied beforehand so that the message need not read the creature after
      // RemoveCreature has worked on it.
      const std::string name = DefName(creature->Def);
      if (!RemoveCreature(creature)) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not remove current creature object (%s)", name.c_str());
        return ScriptCommandFail(engine);
      }
    } else if (kind == kQMItem) {
      CGItem* item = ScriptObject.Get<CGItem>(ScriptObjectKind::Item);
      if (!item) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not get item 0");
        return ScriptCommandFail(engine);
      }
      // Only a map item at its own slot is taken: one being used from an
      // inventory is not this list's to remove.
      if (RecordAt<CGItem>(ItemList, item->ObjID) != item) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not remove current item object from list (%s)",
                     DefName(item->Def));
        return ScriptCommandFail(engine);
      }
      ItemList->Set(item->ObjID, nullptr);
      const bool onMap = item->State != 1;
      // The list slot is already empty, so the item needs another holder unless this command
      // deletes it. Each path does exactly one of the two, including the path where the map entry
      // cannot be removed.
      if (!deleteFlag) HoldDetachedItem(item);
      if (onMap && !RemoveObjectFromMap(item->X, item->Y, kQMItem, item->ObjID)) {
        PrintMessage("SCRIPT ERROR (RemoveMapObj): Could not remove current item object from map (%s)",
                     DefName(item->Def));
        // The message above reads item->Def, so it has to come before the delete.
        if (deleteFlag) {
          ScriptObject.Clear();
          delete item;
        }
        return ScriptCommandFail(engine);
      }
      if (deleteFlag) {
        // ScriptObject still refers to this item and would be left dangling if it were not cleared
        // first.
        ScriptObject.Clear();
        delete item;
      }
    } else {
      PrintMessage("SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type %s", kindWord);
      return ScriptCommandFail(engine);
    }
  }
  RedrawPending = 1;
  return 1;
}

// Moves the object's existing map entry instead of making a new one: unlink it from the old cell,
// push the same index to the new one, then store the new X and Y and refresh both cells.
int CGame::ScriptCmdMoveMapObj(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 4, "MoveMapObj")) return ScriptCommandFail(engine);
  const uint16_t kind = MapObjectKindOf(line->GetArg(0));
  if (!kind) {
    PrintMessage("SCRIPT ERROR (MoveMapObj): Invalid type \"%s\"", Shown(line->GetArg(0)));
    return ScriptCommandFail(engine);
  }
  const uint16_t id = ScriptArgU16(line, 1);
  const int32_t x = ScriptArgInt(line, 2), y = ScriptArgInt(line, 3);
  void* record = RecordAt<void>(MapObjectList(*this, kind), id);
  if (!record) {
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not get object %d", static_cast<int>(id));
    return ScriptCommandFail(engine);
  }
  int16_t* objX;
  int16_t* objY;
  // The record comes as a void pointer, so the cast has to match the kind: items are CGItem, and
  // the other kinds are reached through CGObject.
  if (kind == kQMItem) {
    objX = &static_cast<CGItem*>(record)->X;
    objY = &static_cast<CGItem*>(record)->Y;
  } else {
    objX = &static_cast<CGObject*>(record)->X;
    objY = &static_cast<CGObject*>(record)->Y;
  }
  // The old cell is copied because X and Y are overwritten below, while the refresh and the
  // messages still need it.
  const int32_t oldX = *objX, oldY = *objY;
  // The new cell is tested before anything is unlinked, so a refused move
  // leaves the object where it was.
  if (!QMap || !OnMap(*this, x, y)) {
    // The test sees the full 32-bit values. On a map 100 wide, an x of 65537 is refused here and
    // not narrowed to 1.
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not place object at %d %d", x, y);
    return ScriptCommandFail(engine);
  }
  // The object's own entry, wherever it lies in its cell.
  int depth = -1;
  // The result is the index of the unlinked entry, with 0 meaning that none was found. The entry
  // must be pushed somewhere again, or the object would be missing from the map.
  const uint16_t index = QMap->RemoveTypeID(&depth, oldX, oldY, kind, id, 0);
  if (!index) {
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not remove object from %d %d", oldX, oldY);
    return ScriptCommandFail(engine);
  }
  if (!QMap->PushEntry(x, y, index, nullptr)) {
    // X and Y have not been changed yet, so putting the entry back in the old cell makes the two
    // agree again.
    QMap->PushEntry(oldX, oldY, index, nullptr);
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not place object at %d %d", x, y);
    return ScriptCommandFail(engine);
  }
  *objX = static_cast<int16_t>(x);
  *objY = static_cast<int16_t>(y);
  // Each cell shows what is on top of it now.
  if (!RefreshOverlayCell(x, y)) {
    // The move itself is complete at this point, with the entry and X and Y all naming the new
    // cell. Only the drawing failed, and nothing is rolled back.
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not move object from %d %d to %d %d", oldX, oldY, x, y);
    return ScriptCommandFail(engine);
  }
  // A failure to draw the old cell is only reported; the command still succeeds.
  if (!RefreshOverlayCell(oldX, oldY))
    PrintMessage("SCRIPT ERROR (MoveMapObj): Could not draw next object at %d %d", oldX, oldY);
  RedrawPending = 1;
  return 1;
}
