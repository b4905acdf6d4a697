// A new game with the scenario's character or a created one, and the load of
// the current save "save\Default%d" that puts the character on its map.
#include <cstdint>
#include <string>

#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/items/inventory_order.h"
#include "data/maps/placed_objects.h"
#include "data/saves/save_dirs.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/text/messages.h"
#include "world/character/attribute_rules.h"
#include "world/game.h"

namespace {

int16_t S16(int64_t v) { return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v); }

}  // namespace

int CGame::NewGameDChar() {
  if (!PrepNewGame()) {
    PrintMessage("ERROR (NewGameDChar): PrepNewGame failed");
    return 0;
  }
  CPCObject* pc = LoadPCTemplate();
  if (!pc) {
    PrintMessage("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  int16_t* a = pc->Attributes;  // STR, AGI, STA, INT, WIS, CHA
  const int32_t share = static_cast<int16_t>(CCPoints) / 6;
  a[2] = S16(a[2] + share);
  a[1] = S16(a[1] + share);
  pc->BaseAC = S16(pc->BaseAC + a[2]);
  for (int i : {0, 3, 4, 5}) a[i] = S16(a[i] + share);
  pc->BaseAB = S16(static_cast<int64_t>(pc->BaseAB) + ScaleAttribute(a[1], CCABMult));
  pc->BaseDDB = S16(static_cast<int64_t>(pc->BaseDDB) + ScaleAttribute(a[0], CCDDBMult));
  ClampPCCombatStats(pc);
  CGCreatureDef* def = pc->Creature->Def;
  def->AC = pc->BaseAC;
  def->AB = pc->BaseAB;
  def->Damage[0] = pc->BaseDiceCount;
  def->Damage[1] = pc->BaseDiceSides;
  def->Damage[2] = pc->BaseDDB;
  def->Saves[0] = S16(static_cast<int32_t>(def->Saves[0]) + CCSaveMod + a[1]);
  def->Saves[1] = S16(static_cast<int32_t>(def->Saves[1]) + CCSaveMod + a[2]);
  def->Saves[2] = S16(static_cast<int32_t>(def->Saves[2]) + CCSaveMod + a[4]);
  if (pc->Inventory && pc->Inventory->InitList(ItemDefs, VehicleDefs)) {
    pc->MaxWeight = WeightLimitOf(a[2], a[0], CCWeightMult);
    pc->Weight = GetInvWeight(pc->Inventory);
  } else {
    PrintMessage("WARNING (NewGameDChar): Failed to initialize inventory");
  }
  if (!SavePCDefault(pc, ScenarioNum)) {
    PrintMessage("ERROR (NewGameDChar): SavePC failed");
    delete pc;
    return 0;
  }
  delete pc;
  if (!LoadCurrentGame()) {
    PrintMessage("ERROR (NewGameDChar): LoadCurrentGame failed");
    return 0;
  }
  MapEntryMode = 2;
  return 1;
}

int CGame::NewGameCreateChar() {
  // The character is made first: a cancelled or failed creation keeps the
  // current save as it was.
  CPCObject* pc = nullptr;
  const int made = CreateCharacter(&pc);
  if (made == 2) {
    delete pc;
    return 2;
  }
  if (made != 1 || !pc) {
    delete pc;
    return 0;
  }
  if (!PrepNewGame() || !SavePCDefault(pc, ScenarioNum)) {
    delete pc;
    return 0;
  }
  delete pc;
  if (!LoadCurrentGame()) return 0;
  MapEntryMode = 2;
  return 1;
}

int CGame::LoadCurrentGame() {
  // A save whose files could not all be put in place is finished first.
  char saveDir[64];
  if (GetSaveDir(saveDir, sizeof(saveDir), ScenarioNum)) CStagedFiles::FinishPending(saveDir);
  LoadGameDat();
  // Without a party file the save holds the single character.
  if (PartyMaxSize != 0 && GetSaveDir(saveDir, sizeof(saveDir), ScenarioNum) &&
      FileExists((std::string(saveDir) + "\\party.dat").c_str())) {
    // A party file that cannot be read stops the load: playing on with the
    // first member alone would lose the others at the next save.
    PartyList = LoadParty();
    if (!PartyList) return 0;
  } else if (!CreatePC()) {
    return 0;
  }
  CPCObject* pc = ActivePC;
  ItemSecurityDue = 0;
  // A character that names no map (a template without a position) starts on
  // the scenario's start map.
  const uint16_t map = pc->MapID != 0 ? pc->MapID : StartMap;
  if (!LoadMap(map)) return 0;
  pc->MapID = map;
  MapEntryMode = 1;
  if (!LoadGameDefaultsLastFile("INVORDER:")) PrintMessage("ERROR (LoadCurrentGame): Failed to load game defaults");
  if (InvOrderList && !CheckInvOrderList(InvOrderList, ItemDefs))
    PrintMessage("ERROR (LoadCurrentGame): CheckInvOrderList failed");
  const CGCreature* creature = pc->Creature;
  if (creature) {
    if (creature->X >= 0) PartyX = creature->X;
    if (creature->Y >= 0) PartyY = creature->Y;
    if (creature->ObjFacing != 255) Facing = creature->ObjFacing;
  }
  return SetViewPosition(PartyX, PartyY) ? 1 : 0;
}
