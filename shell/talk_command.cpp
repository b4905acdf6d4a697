// The talk command: a direction, the creature there (or beyond a counter
// that lets talk across it), and the talk itself.
#include "data/characters/effect.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "shell/game_services.h"
#include "world/direction_keys.h"
#include "world/game.h"

namespace {

// A counter (an effect of kind 2, alone or in a list) lets talk reach the cell beyond.
bool TalksAcross(CGame* game, const CGEffect* effect) {
  if (!effect) return false;
  if (effect->Type == kEffectCounter) return true;
  const CWORDList* list = effect->GetMultiList();
  for (int16_t i = 0; list && i < list->count; ++i) {
    const CGEffect* part = game->GetEffectByID(list->values[i]);
    if (part && part->Type == kEffectCounter) return true;
  }
  return false;
}

}  // namespace

int TalkCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("TALK -- ");
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  if (!PromptDirection(&dx, &dy, &cancel, 0)) return 0;
  if (cancel) {
    PrintNewLine();
    return game->CMDPrompt();
  }
  int32_t x = game->PartyX + dx, y = game->PartyY + dy;
  CGCreature* creature = game->GetCreatureAt(x, y, 1);
  if (!creature) {
    if (TalksAcross(game, game->GetCellEffect(x, y))) creature = game->GetCreatureAt(x + dx, y + dy, 1);
  }
  if (!creature) {
    PrintNewLine();
    PrintMessage("FUNNY, NO RESPONSE!");
    return game->EndPlayerTurn();
  }
  PrintMessage(" -- %s", creature->GetName() ? creature->GetName() : "");
  const int talked = game->DoTalk(creature);
  const int turn = game->EndPlayerTurn();
  return talked && turn ? 1 : 0;
}
