// The creatures of the current map: making them from their definitions,
// putting them on the map, finding them by cell, running the trigger of the
// one the party steps on, and removing them (with the vehicle a defeated
// rider leaves behind).
#include <cstdio>
#include <new>

#include "data/definitions/object_defs.h"
#include "data/maps/enc_table.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/creatures/creatures.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

constexpr uint8_t kInvisible = 0x01;   // CrFlags2: no visible tile in the display mode
constexpr uint8_t kAttacksPCs = 0x02;  // TargetFlags
constexpr int32_t kListGrowth = 10;

}  // namespace

int SetCreaturePosHome(CGCreature* creature, int32_t x, int32_t y) {
  if (!creature) return 0;
  creature->X = creature->AnchorX = static_cast<int16_t>(x);
  creature->Y = creature->AnchorY = static_cast<int16_t>(y);
  return 1;
}

int CGame::SetUpNPC(CGCreature* creature, uint16_t npcDefID) {
  if (!creature) return 0;
  creature->NPCDefID = npcDefID;
  if (!NPCDefs) {
    PrintMessage("ERROR (SetUpNPC): Undefined NPC definition list");
    return 0;
  }
  auto* npc = RecordAt<CGNPCDef>(NPCDefs, npcDefID);
  if (!npc) {
    PrintMessage("ERROR (SetUpNPC): Could not get definition %d", npcDefID);
    return 0;
  }
  creature->NPCDef = npc;
  if (npc->AIMode != 0 && creature->AIMode == 0) creature->AIMode = npc->AIMode;
  return 1;
}

int CGame::SetUpCreature(CGCreature* creature, uint16_t defID) {
  if (!creature) return 0;
  if (!CreatureDefs) {
    PrintMessage("ERROR (SetUpCreature): Undefined creature definition list");
    return 0;
  }
  auto* def = RecordAt<CGCreatureDef>(CreatureDefs, defID);
  if (!def) {
    PrintMessage("ERROR (SetUpCreature): Could not get definition %d", defID);
    return 0;
  }
  if (!creature->Init(0, def)) {
    PrintMessage("ERROR (SetUpCreature): Init failed");
    return 0;
  }
  if (creature->TargetFlags == 0 && !IsCreaturePeaceful(creature)) creature->TargetFlags |= kAttacksPCs;
  if (GetVisibleObjTile(def->Tile, def->VTile) == 0) creature->CrFlags2 |= kInvisible;
  return 1;
}

CGCreature* CGame::CreateCreature(uint16_t defID, uint16_t npcDefID) {
  auto* creature = new (std::nothrow) CGCreature;
  if (!creature) {
    PrintMessage("ERROR (CreateCreature): Could not create creature object");
    return nullptr;
  }
  if ((npcDefID != 0 && !SetUpNPC(creature, npcDefID)) || !SetUpCreature(creature, defID)) {
    delete creature;
    return nullptr;
  }
  return creature;
}

CGCreature* CGame::CreateApplyCreature(uint16_t defID, int16_t x, int16_t y, uint16_t npcDefID) {
  auto* creature = new (std::nothrow) CGCreature;
  if (!creature) {
    PrintMessage("ERROR (CreateApplyCreature): Could not create creature object");
    return nullptr;
  }
  creature->X = x;
  creature->Y = y;
  int32_t slot = 0;
  bool ok = (npcDefID == 0 || SetUpNPC(creature, npcDefID)) && SetUpCreature(creature, defID);
  if (ok && !CreatureList) {
    PrintMessage("ERROR (CreateApplyCreature): Undefined creature list");
    ok = false;
  }
  if (ok && !CreatureList->AddGrow(&slot, creature, kListGrowth)) {
    PrintMessage("ERROR (CreateApplyCreature): Could not add creature to list");
    slot = 0;
    ok = false;
  }
  if (ok) {
    creature->ObjID = static_cast<uint16_t>(slot);
    if (!PushCreatureToMap(creature)) {
      PrintMessage("ERROR (CreateApplyCreature): Could not push creature to map");
      ok = false;
    }
  }
  if (!ok) {
    if (slot > 0) CreatureList->Set(slot, nullptr);
    delete creature;
    return nullptr;
  }
  return creature;
}

int CGame::PushCreatureToMap(CGCreature* creature) {
  if (!creature || !creature->Def || !QMap) return 0;
  CGCreatureDef* def = creature->Def;
  uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
  if (!SetOverlayTileByView(creature->X, creature->Y, tile, tile)) return 0;
  QMapEntry* entry = QMap->Add(creature->X, creature->Y, kQMCreature, creature->ObjID);
  if (!entry) {
    // Leave no tile without its entry: the cell shows what is really there.
    RefreshOverlayCell(creature->X, creature->Y);
    return 0;
  }
  if (def->CFlags & CGCreatureDef::kMoveEffect) entry->Mark = 1;
  return 1;
}

CGCreature* CGame::GetCreatureByQMapEntry(const QMapEntry* entry) {
  if (!entry || entry->Kind != kQMCreature) return nullptr;
  // A stale ID (a slot emptied or beyond the list) gives none.
  return RecordAt<CGCreature>(CreatureList, entry->ID);
}

CGCreature* CGame::GetCreatureAt(int32_t x, int32_t y, uint8_t offMapCheck) {
  QMapEntry* entry = GetQMapEntry(x, y, 0, offMapCheck);
  if (!entry || entry->Kind != kQMCreature) return nullptr;
  return GetCreatureByQMapEntry(entry);
}

int CGame::RunCreatureTrigger() {
  CGCreature* creature = GetCreatureAt(PartyX, PartyY, 1);
  if (!creature || !creature->Def || creature->Def->RefID == 0) return 0;
  if (!RedrawAll()) return 0;
  return RunScriptByID(creature->Def->RefID, 0) > 0 ? 1 : 0;
}

int CGame::RemoveCreature(CGCreature* creature) {
  if (!creature) return 0;
  // The creature's own entry goes, wherever it lies in the cell's stack; a
  // creature off the map has none.
  int mapDone = creature->State == 1 ? 1 : RemoveObjectFromMap(creature->X, creature->Y, kQMCreature, creature->ObjID);
  int listDone = 0;
  if (CreatureList && RecordAt<CGCreature>(CreatureList, creature->ObjID) == creature) {
    CreatureList->Set(creature->ObjID, nullptr);
    listDone = 1;
    // The encounters a fight with it left behind go with it.
    RemoveZMEncInfo(ZMEncInfoList, creature->ObjID);
  }
  // The script that was about this creature is about none now.
  if (ScriptTarget == creature) ScriptTarget = nullptr;
  delete creature;
  // One creature fewer on the map: the encounter table may place another.
  if (EncTable) EncTable->DecCount();
  return mapDone && listDone ? 1 : 0;
}

int CGame::RemoveDefeatedCreature(CGCreature* creature, CGVehicle** vehicle) {
  if (vehicle) *vehicle = nullptr;
  if (!creature) return 0;
  const int16_t x = creature->X, y = creature->Y;
  const int16_t hp = creature->CurHP;
  CGCreatureDef* def = creature->Def;
  const uint8_t boardFlags = def ? def->BoardFlags : 0;
  const uint16_t boardID = def ? def->BoardID : 0;
  // A definition of 0 hit points counts as whole: the ratio stays finite.
  const double defHP = def && def->HP > 0 ? def->HP : 0;
  if (!RemoveCreature(creature)) return 0;
  if (!(boardFlags & CGCreatureDef::kVehicleGiven)) return 1;
  const double r = defHP > 0 ? static_cast<double>(hp) / defHP : 1.0;
  if (r <= 0) return 1;
  CGVehicle* left = CreateApplyVehicle(boardID, x, y);
  if (!left) return 0;
  double newHP = static_cast<double>(left->CurHP) * r;
  if (newHP > UINT16_MAX) newHP = UINT16_MAX;
  left->CurHP = static_cast<uint16_t>(newHP);
  if (vehicle) *vehicle = left;
  return 1;
}

int CGame::RemoveAllCreatures() {
  if (!CreatureList) return 0;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* creature = RecordAt<CGCreature>(CreatureList, pos);
    if (!creature) continue;
    if (!RemoveCreature(creature)) {
      PrintMessage("ERROR (RemoveAllCreatures): Could not remove object %d", pos);
      return 0;
    }
  }
  RedrawPending = 1;
  return 1;
}

int CGame::VerifyCreatureList() {
  if (!CreatureList) return 1;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* creature = RecordAt<CGCreature>(CreatureList, pos);
    if (!creature || creature->Def) continue;
    PrintMessage("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", pos);
    RemoveCreature(creature);
  }
  return 1;
}
