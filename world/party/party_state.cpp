// The active character's share of the party's state: its tile, cell and
// delay live in the game while it is active and in its creature otherwise.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "world/game.h"

void CGame::SavePartyState() {
  if (!ActivePC || !ActivePC->Creature) return;
  CGCreature* c = ActivePC->Creature;
  if (c->Def) c->Def->Tile = PartyTile;
  c->X = static_cast<int16_t>(PartyX);
  c->Y = static_cast<int16_t>(PartyY);
  c->Delay = DelayTurns;
}

void CGame::LoadPartyState(CPCObject* character, uint8_t withPosition) {
  if (!character) return;
  ActivePC = character;
  CGCreature* c = character->Creature;
  if (!c) return;
  if (c->Def) PartyTile = c->Def->Tile;
  DelayTurns = c->Delay;
  if (withPosition) {
    PartyX = c->X;
    PartyY = c->Y;
  }
}
