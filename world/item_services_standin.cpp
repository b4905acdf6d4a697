// Stand-in for the turn cycle's end of a player turn and prompt, the
// character's death check, treasure, the secondary craft, effects and cell
// effects, creature groups and reputation, the move-blocking rule and item
// resistances, as far as the item operations call them. Each goes when its
// own Part is built.
#include "world/item_services_standin.h"

#include <cstdio>

#include "data/effect_record_standin.h"
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "data/power.h"
#include "data/record_list.h"
#include "framework/messages.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/q_map.h"
#include "world/rules.h"

ItemServiceRecord& RecordedItemServices() {
  static ItemServiceRecord record;
  return record;
}

CGEffect::~CGEffect() {
  delete Power;
  delete[] Message;
}

int CGame::CMDPrompt() {
  PrintMessageNNL("CMD: ");
  if (MainTextDisplay) MainTextDisplay->ResetPauseCount();
  return 1;
}

// No creature acts and no timer runs yet: the turn is recorded and the
// character's death checked before the prompt.
int CGame::EndPlayerTurn() {
  RecordedItemServices().calls.emplace_back("EndPlayerTurn");
  CheckPCDeath();
  return CMDPrompt();
}

int CGame::CheckPCDeath() {
  if (!ActivePC || !ActivePC->Creature || ActivePC->Creature->CurHP >= 1) return 1;
  const char* name = ActivePC->Creature->Def && ActivePC->Creature->Def->Name ? ActivePC->Creature->Def->Name : "";
  PrintMessage("%s is dead!", name);
  GameInPlay = 0;
  return 1;
}

int CGame::GiveTreasure(uint16_t treasure, void* contents, uint8_t kind, uint8_t flags) {
  char call[96];
  std::snprintf(call, sizeof call, "GiveTreasure %d %d %d %d", treasure, contents ? 1 : 0, kind, flags);
  RecordedItemServices().calls.emplace_back(call);
  return 1;
}

int CGame::BoardSecondaryCraft(uint8_t) { return 3; }

CGEffect* CGame::GetEffectByID(uint16_t id) { return RecordAt<CGEffect>(Effects, id); }

CGEffect* CGame::GetCellEffect(int32_t x, int32_t y) { return GetEffectByID(GetTileEffectID(GetMapTile(x, y))); }

// A POWER effect takes its damage dice from the active character's hit
// points; nothing else of a power is applied yet.
int CGame::DoEffectObj(CGEffect* effect, CGCreature*) {
  if (!effect) {
    PrintMessage("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  if (effect->Type != CGEffect::kPower || !effect->Power) return 1;
  if (ActivePC && ActivePC->Creature) {
    const CGPower* p = effect->Power;
    const int damage = DiceRoll(p->Damage[0], p->Damage[1], p->Damage[2]);
    ActivePC->Creature->CurHP = static_cast<int16_t>(ActivePC->Creature->CurHP - damage);
  }
  return 1;
}

int CGame::AngerCreatureGroup(uint8_t group, uint8_t) {
  RecordedItemServices().calls.emplace_back("AngerCreatureGroup " + std::to_string(group));
  return 1;
}

int CGame::ChangeReputation(uint8_t group, int16_t delta) {
  RecordedItemServices().calls.emplace_back("ChangeReputation " + std::to_string(group) + " " +
                                            std::to_string(delta));
  return 1;
}

int CGame::IsMoveBlocked(uint16_t moveType, int32_t x, int32_t y) {
  uint8_t empty = 0;
  uint16_t terrain = 0;
  if (CheckObjectBlocks(&empty, x, y, moveType, 0, &terrain)) return 1;
  if (!empty) return 0;
  return IsTerrainBlocked(GetTileTerrain(GetMapTile(x, y)), moveType) ? 1 : 0;
}

int CheckAddItemPCRes(CPCResList**, CGItem* item, CVPList*) { return item ? 1 : 0; }
CGItem* RemoveItemPCRes(CPCResList*, CGItem* item) { return item; }
