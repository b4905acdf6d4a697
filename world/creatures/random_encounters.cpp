// Random encounters: the map's table set up (and filled) at the map's
// set-up, the check at the end of every turn, the encounter placed on a
// random free cell, and the random creature of a table for a terrain.
#include <cstdint>

#include "data/definitions/object_defs.h"
#include "data/maps/enc_table.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/creatures/creatures.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"

namespace {

constexpr uint8_t kPlacedByEncounter = 0x04;  // TrigFlags

}  // namespace

int CGame::SetUpRandomEncTable() {
  // The old table goes first, so a map without one, or a failed load, leaves the pointer null and
  // the other methods here see no table.
  delete EncTable;
  EncTable = nullptr;
  // Each call takes a new number. The fill loop compares it to notice that a script has called
  // this method again in the meantime.
  const uint32_t load = ++encTableLoads;
  if (!MapGameData || MapGameData->EncTable == 0) return 1;
  if (!LoadEncTable(&EncTable, ScenarioNum, MapGameData->EncTable)) return 0;
  // A non-zero count on the map overrides the one in the table.
  if (MapGameData->EncCount != 0) EncTable->SetEncCount(MapGameData->EncCount);
  // Filling happens only while the map's kInitDone flag is clear, so a map already set up does not
  // get a second set of encounters.
  if (EncTable->Cap > 0 && EncTable->Fill && !(MapGameData->Flags & CMapGameData::kInitDone)) {
    // The table is tested on every pass because a script run by an encounter may have removed it.
    // A pick that yields nothing ends the filling as a success.
    for (int32_t i = 0; EncTable && i < EncTable->Cap; ++i) {
      CGEncEntry* entry = EncTable->Pick(1);
      if (!entry) return 1;
      if (!GenerateRandomEnc(entry)) return 0;
      // An encounter's script that set up another table has filled that one.
      if (encTableLoads != load) return 1;
    }
  }
  return 1;
}

int CGame::CheckRandomEncounter() {
  if (!EncTable) return 1;
  // No entry picked means no encounter this turn, which is not an error.
  CGEncEntry* entry = EncTable->Pick(0);
  if (!entry) return 1;
  return GenerateRandomEnc(entry);
}

// Places one encounter: an existing trigger is moved, a script is run, or a creature is made and
// listed. The caller's pick has already been counted in the table, so each failure must give that
// count back exactly once.
int CGame::GenerateRandomEnc(CGEncEntry* entry) {
  if (!entry) return 0;
  // An encounter's script may replace the table, and the entry with it.
  const uint16_t objID = entry->ObjID;
  const uint8_t kind = entry->Kind;
  int32_t x = 0, y = 0;
  // A failed encounter gives back the count its pick took.
  auto fail = [this]() {
    if (EncTable) EncTable->DecCount();
    return 0;
  };
  if (entry->Kind == kEncTrigger) {
    if (!TriggerList) {
      PrintMessage("ERROR (GenerateRandomEnc): Trigger list undefined");
      return fail();
    }
    auto* trigger = static_cast<CGTrigger*>(TriggerList->GetByID(entry->ObjID));
    if (!trigger) {
      PrintMessage("ERROR (GenerateRandomEnc): Trigger %d undefined", entry->ObjID);
      return fail();
    }
    trigger->TrigFlags |= kPlacedByEncounter;
    // The entry's terrain, if set, overrides the trigger's own movement type. The creature branch
    // follows the same rule.
    const uint16_t move = entry->Terrain ? entry->Terrain : trigger->TCap;
    if (!GetRandomFreePos(&x, &y, move)) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not generate random location for trigger (terrain %d)", move);
      return fail();
    }
    if (!QMap || !QMap->SetTriggerRect(entry->ObjID, x, y, -1, -1)) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not set trigger at %d %d", x, y);
      return fail();
    }
  } else if (entry->Kind == kEncScript) {
    // The count is given back before the script runs, since afterwards EncTable may be a different
    // table. That is why a failed script returns 0 directly: going through fail() would lower a
    // count twice.
    if (EncTable) EncTable->DecCount();
    if (!RunScriptByID(objID, 7)) return 0;
  } else {
    CGCreature* creature = nullptr;
    // Entries with this flag get a creature built here by hand and marked kTempDef. It goes into
    // the creature list but is not pushed to the map.
    const bool held = (entry->Flags & CGEncEntry::kTempDef) != 0;
    if (held) {
      creature = new (std::nothrow) CGCreature;
      if (creature) {
        creature->DefID = entry->ObjID;
        creature->Def = RecordAt<CGCreatureDef>(CreatureDefs, entry->ObjID);
        creature->CrFlags2 |= CGCreature::kTempDef;
        creature->State = 1;
        // Without a definition the creature is dropped, and the null pointer leads to the same
        // error as a failed CreateCreature.
        if (!creature->Def) {
          delete creature;
          creature = nullptr;
        }
      }
    } else {
      creature = CreateCreature(entry->ObjID, 0);
    }
    if (!creature) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not generate creature %d", entry->ObjID);
      return fail();
    }
    const uint16_t move = entry->Terrain ? entry->Terrain : (creature->Def ? creature->Def->TCap : 0);
    if (!GetRandomFreePos(&x, &y, move)) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not generate random location for %s (terrain %d)",
                   creature->Def && creature->Def->Name ? creature->Def->Name : "", move);
      // Until the list takes the creature, this method owns it and must delete it on failure.
      delete creature;
      return fail();
    }
    SetCreaturePosHome(creature, x, y);
    int32_t slot = 0;
    if (!CreatureList || !CreatureList->AddGrow(&slot, creature, 10)) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not add creature to list");
      delete creature;
      return fail();
    }
    // The slot in the list becomes the creature's ObjID, so this can only be set after the
    // creature was added.
    creature->ObjID = static_cast<uint16_t>(slot);
    if (!held && !PushCreatureToMap(creature)) {
      PrintMessage("ERROR (GenerateRandomEnc): Could not push creature to map at %d %d", x, y);
      // The list already holds the pointer here, so its slot is emptied before the creature is
      // deleted.
      CreatureList->Set(slot, nullptr);
      delete creature;
      return fail();
    }
    // A non-zero Agro in the table replaces the creature's own AIDist.
    if (EncTable && EncTable->Agro) creature->AIDist = EncTable->Agro;
    RedrawPending = 1;
  }
  // Uses the copies taken at the start, as the entry may be gone after a script. Script encounters
  // pick no cell and show 0 0.
  DebugPrint("Random enc generated: %d (type %d) at %d %d", objID, kind, x, y);
  return 1;
}

// Tries up to ten random cells and then scans the map, so a free cell is still found on a crowded
// map. If there is none it returns 0 and leaves x and y untouched.
int CGame::GetRandomFreePos(int32_t* x, int32_t* y, uint16_t moveType) {
  if (!x || !y || MapWidth < 1 || MapHeight < 1) return 0;
  if (moveType == 0) moveType = 4;
  // One less than the number of cells, because the scan starts after the last cell tried, which is
  // known to be blocked. A 5 by 4 map gives 19. A map of one cell gives 0, so neither loop runs.
  // The product is formed in 64 bits to avoid overflow.
  const int64_t n = static_cast<int64_t>(MapWidth) * MapHeight - 1;
  int32_t cx = 0, cy = 0;
  const int64_t tries = n < 10 ? n : 10;
  for (int64_t i = 0; i < tries; ++i) {
    cx = RandomInt(0, MapWidth - 1);
    cy = RandomInt(0, MapHeight - 1);
    if (!IsNPCMoveBlocked(moveType, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  // The scan: an empty cell is judged by its tile alone, and one tile's
  // answer serves every cell that shows it.
  int32_t lastTile = -1;
  bool lastBlocked = true;
  for (int64_t i = 0; i < n; ++i) {
    if (++cx >= MapWidth) {
      cx = 0;
      if (++cy >= MapHeight) cy = 0;
    }
    if (QMap && MapCells && QMap->GetTopIndex(cx, cy) == 0) {
      // The shortcut for empty cells does not go through IsNPCMoveBlocked, so the party's cell has
      // to be excluded here.
      if (cx == PartyX && cy == PartyY) continue;
      const uint16_t tile = MapCells[static_cast<int64_t>(cy) * MapWidth + cx];
      if (tile != lastTile) {
        lastTile = tile;
        lastBlocked = IsCellTerrainBlocked(cx, cy, moveType, nullptr) != 0;
      }
      if (lastBlocked) continue;
      *x = cx;
      *y = cy;
      return 1;
    }
    if (!IsNPCMoveBlocked(moveType, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 0;
}

// Returns the first entry in table order that passes, not a random one. A kind, number or terrain
// of 0 leaves that filter out, and an entry of kind 0 counts as a creature.
CGEncEntry* CGame::GetRandomEncMatch(CGEncTable* table, uint8_t kind, uint16_t number, uint16_t terrain) {
  if (!table) return nullptr;
  for (int32_t i = 0; i < table->GetEntryCount() && i < 65535; ++i) {
    CGEncEntry* e = table->GetEntry(i);
    if (!e) continue;
    if (kind && e->Kind != kind && !(kind == kEncCreature && e->Kind == 0)) continue;
    if (number && e->ObjID != number) continue;
    if (terrain) {
      // The terrain filter reads each ObjID as a creature number, so it should be combined with
      // the creature kind. One missing definition ends the whole search.
      auto* def = RecordAt<CGCreatureDef>(CreatureDefs, e->ObjID);
      if (!def) {
        PrintMessage("ERROR (GetRandomEncMatch): Could get def for creature %d", e->ObjID);
        return nullptr;
      }
      if (IsTerrainBlocked(terrain, def->TCap)) continue;
    }
    return e;
  }
  return nullptr;
}

uint16_t CGame::GetRandomEncCreature(CGEncTable* table, uint16_t terrain) {
  if (!table) {
    PrintMessage("ERROR (GetRandomEncCreature): Missing param");
    return 0;
  }
  // If the pick is a trigger, a script or a creature that cannot stand on the terrain, there is no
  // second roll: the first suitable creature in the table is used. The result is 0 when none fits.
  CGEncEntry* e = table->Pick(2);
  if (!e) {
    PrintMessage("ERROR (GetRandomEncCreature): Check failed");
    return 0;
  }
  if (e->Kind != kEncTrigger && e->Kind != kEncScript) {
    auto* def = RecordAt<CGCreatureDef>(CreatureDefs, e->ObjID);
    if (!def) {
      PrintMessage("ERROR (GetRandomEncCreature): Could get def for creature %d", e->ObjID);
      return 0;
    }
    if (!IsTerrainBlocked(terrain, def->TCap) && e->ObjID != 0) return e->ObjID;
  }
  CGEncEntry* match = GetRandomEncMatch(table, kEncCreature, 0, terrain);
  return match ? match->ObjID : 0;
}

// The table is loaded for this call alone and deleted again; the map's own EncTable is not
// involved. Only the number is returned, so nothing points into the deleted table.
uint16_t CGame::GetRandomEncCreatureByID(uint16_t tableNum, uint16_t terrain) {
  CGEncTable* table = nullptr;
  if (!LoadEncTable(&table, ScenarioNum, tableNum)) {
    PrintMessage("ERROR (GetRandomEncCreature): Could not load table %d", tableNum);
    return 0;
  }
  const uint16_t number = GetRandomEncCreature(table, terrain);
  delete table;
  return number;
}
