// The locations of the current map: made during play, put on the map, found
// on a cell; the trigger that runs one stepped on; whether a character in a
// vehicle may use one; and the message of an arrival.
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

// Creates locations during play and answers what happens on their cells. A new location is set up
// from its definition, added to the list to get its number, then drawn and entered in the map's
// index; cell lookups go back from the index entry through that number to the list. The step
// trigger uses this lookup, may ask the player or turn a split party back, and otherwise hands
// over to UseLocation.
int CGame::SetUpLocation(CGLocation* location, uint16_t defID) {
  if (!LocationDefs) {
    PrintMessage("ERROR (SetUpLocation): Undefined location definition list");
    return 0;
  }
  auto* def = RecordAt<CGLocationDef>(LocationDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpLocation): Could not get definition %d", defID);
    return 0;
  }
  if (!location || !location->Init(0, def)) {
    PrintMessage("ERROR (SetUpLocation): Init failed");
    return 0;
  }
  return 1;
}

int CGame::PushLocationToMap(CGLocation* location) {
  if (!location || !location->Def || !QMap) return 0;
  const uint16_t tile = GetVisibleObjTile(location->Def->Tile, location->Def->VTile);
  if (!SetOverlayTileByView(location->X, location->Y, tile, tile)) return 0;
  // The entry stores ObjID, by which GetLocationByQMapEntry later finds the location, so ObjID has
  // to be set before this call.
  QMapEntry* entry = QMap->Add(location->X, location->Y, kQMLocation, location->ObjID);
  if (!entry) {
    // Leave no tile without its entry.
    RefreshOverlayCell(location->X, location->Y);
    return 0;
  }
  entry->Mark = location->Def->TriggerMark;
  return 1;
}

// Returns null on failure, with the new object freed. On success the list holds the location and
// the caller must not delete it.
CGLocation* CGame::CreateApplyLocation(uint16_t defID, int16_t x, int16_t y) {
  auto* location = new (std::nothrow) CGLocation;
  if (!location) {
    PrintMessage("ERROR (CreateApplyLocation): Could not create location object");
    return nullptr;
  }
  if (!SetUpLocation(location, defID)) {
    delete location;
    return nullptr;
  }
  if (!LocationList) {
    PrintMessage("ERROR (CreateApplyLocation): Undefined location list");
    delete location;
    return nullptr;
  }
  int32_t slot = 0;
  if (!LocationList->Add(&slot, location)) {
    PrintMessage("ERROR (CreateApplyLocation): Could not add location to list");
    delete location;
    return nullptr;
  }
  // The slot number and the cell must be filled in before PushLocationToMap, which reads all
  // three.
  location->ObjID = static_cast<uint16_t>(slot);
  location->X = x;
  location->Y = y;
  if (!PushLocationToMap(location)) {
    PrintMessage("ERROR (CreateApplyLocation): Could not push location to map");
    // Empties the slot before the delete, so that the list keeps no pointer to freed memory.
    LocationList->Set(slot, nullptr);
    delete location;
    return nullptr;
  }
  return location;
}

CGLocation* CGame::GetLocationAt(int32_t x, int32_t y, uint8_t offMapCheck) {
  return GetLocationByQMapEntry(GetQMapEntry(x, y, 0, offMapCheck));
}

CGLocation* CGame::GetLocationByQMapEntry(const QMapEntry* entry) {
  if (!entry || entry->Kind != kQMLocation) return nullptr;
  return RecordAt<CGLocation>(LocationList, entry->ID);
}

// Returns 0 when there is no location or the use failed. A declined question, a pending delay and
// a refused split party all count as handled and give 1.
int CGame::UseLocationTrigger() {
  CGLocation* location = GetLocationAt(PartyX, PartyY, 1);
  if (!location) return 0;
  if (DelayTurns) return 1;
  if (!RedrawAll()) return 0;
  if ((location->LFlags & CGLocation::kVerifyNM) && LastMoveKind == 0) {
    const char* name = location->GetName();
    PrintMessageNNL("Do you wish to use this location (%s)? ", name ? name : "");
    if (!AskYesNo()) return 1;
  }
  // Only an exit to a different map is barred; locations that stay on this one remain usable.
  if (PartySplit && SplitExit >= 1 && SplitExit <= 4 && location->TargetMap != 0 &&
      location->TargetMap != CurrentMapID()) {
    PrintMessage("You must use the same exit as the rest of your party");
    int32_t x = PartyX, y = PartyY;
    // Undoes the last step: kind 2 had raised x, so x is lowered. Other kinds leave the party
    // where it is.
    switch (LastMoveKind) {
      case 1: ++y; break;
      case 2: --x; break;
      case 3: --y; break;
      case 4: ++x; break;
      default: break;
    }
    // The step back crosses a wrapping edge as the step forward did.
    if (MapWidth > 0) x = (x % MapWidth + MapWidth) % MapWidth;
    if (MapHeight > 0) y = (y % MapHeight + MapHeight) % MapHeight;
    PartyX = x;
    PartyY = y;
    if (CGCreature* creature = GetActiveCreature()) {
      creature->X = static_cast<int16_t>(x);
      creature->Y = static_cast<int16_t>(y);
    }
    RedrawPending = 1;
    return 1;
  }
  return UseLocation(location) > 0 ? 1 : 0;
}

int CGame::CheckVehicleUseLocation(CGLocation* location) {
  if (!location) {
    PrintNewLine();
    PrintMessage("ERROR (CheckVehicleUseLocation): Missing param(s)");
    return 0;
  }
  // On foot this passes without looking at the definition. In a vehicle the definition must carry
  // kVehicles, and a location without one is refused.
  if (ActivePC && ActivePC->Vehicle && !(location->Def && (location->Def->LocFlags & CGLocationDef::kVehicles))) {
    PrintMessage("-ONLY ON FOOT!");
    return 0;
  }
  return 1;
}

int CGame::ShowLocationMessage(const char* text, uint16_t fx, uint16_t sound, uint8_t defFlags) {
  const bool dark = MapGameData && MapGameData->Dark != 0;
  // With kAMessageDark the text is shown only on a dark map. The effect and sound below are played
  // either way.
  if (text && *text && (!(defFlags & CGLocationDef::kAMessageDark) || dark)) {
    PrintMessageLines(text);
    PrintNewLine();
  }
  return ShowPartyFX(fx, sound);
}
