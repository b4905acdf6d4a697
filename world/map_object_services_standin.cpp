// Stand-in for the services of locations and combat on maps that the
// scripts' map-object commands and the item commands call: a location made
// and put on the map, and a creature or a group turned against the party.
// Each goes when its own subsystem (locations on maps, combat) is built.
#include <new>

#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/q_map.h"

namespace {

constexpr uint8_t kTargetMarked = 0x01;  // TargetFlags: the marks below are the creature's own
constexpr uint8_t kAttacksPCs = 0x02;
constexpr uint8_t kAttacksPCEnemies = 0x08;

}  // namespace

CGLocation* CGame::CreateApplyLocation(uint16_t defID, int16_t x, int16_t y) {
  auto* location = new (std::nothrow) CGLocation;
  if (!location) {
    PrintMessage("ERROR (CreateApplyLocation): Could not create location object");
    return nullptr;
  }
  location->X = x;
  location->Y = y;
  int32_t slot = 0;
  auto fail = [&](const char* message) -> CGLocation* {
    if (message) PrintMessage("%s", message);
    if (slot > 0) LocationList->Set(slot, nullptr);
    delete location;
    return nullptr;
  };
  if (!LocationDefs) return fail("ERROR (SetUpLocation): Undefined location definition list");
  auto* def = RecordAt<CGLocationDef>(LocationDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpLocation): Could not get definition %d", defID);
    return fail(nullptr);
  }
  if (!location->Init(0, def)) return fail("ERROR (SetUpLocation): Init failed");
  if (!LocationList) return fail("ERROR (CreateApplyLocation): Undefined location list");
  if (!LocationList->Add(&slot, location)) {
    slot = 0;
    return fail("ERROR (CreateApplyLocation): Could not add location to list");
  }
  location->ObjID = static_cast<uint16_t>(slot);
  const uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
  QMapEntry* entry = nullptr;
  if (QMap && SetOverlayTileByView(x, y, tile, tile)) entry = QMap->Add(x, y, kQMLocation, location->ObjID);
  if (!entry) {
    if (QMap) RefreshOverlayCell(x, y);
    return fail("ERROR (CreateApplyLocation): Could not push location to map");
  }
  entry->Mark = def->TriggerMark;
  return location;
}

int CGame::AngerCreature(CGCreature* creature) {
  if (!creature) return 0;
  if (IsCreaturePeaceful(creature)) {
    creature->CrFlags2 |= CGCreature::kPeaceful;
    if (EncGroup != 0) ++EncGroup;
  }
  // Retreating and enraged creatures stay as they are; a cornered one is
  // enraged; every other becomes an attacker.
  switch (creature->AIMode) {
    case 6:
    case 7: break;
    case 11: creature->AIMode = 7; break;
    default: creature->AIMode = 8; break;
  }
  // The marks are the creature's own from now on, so that a save keeps them.
  creature->TargetFlags =
      static_cast<uint8_t>((creature->TargetFlags | kTargetMarked | kAttacksPCs) & ~kAttacksPCEnemies);
  return 1;
}

int CGame::AngerCreatureGroup(uint8_t group, uint8_t groupOnly) {
  if (!CreatureList) return 1;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* creature = RecordAt<CGCreature>(CreatureList, pos);
    if (!creature) continue;
    const bool inGroup = group != 0 && creature->GroupID == group;
    const bool defender = !groupOnly && (creature->CrFlags & CGCreature::kDefender);
    if (inGroup || defender) AngerCreature(creature);
  }
  return 1;
}
