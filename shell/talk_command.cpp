// The talk command: a direction, the creature there (or beyond a counter
// that lets talk across it), and the talk itself.
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "shell/game_services.h"
#include "world/direction_keys.h"
#include "world/game.h"

namespace {
constexpr uint8_t kTalkAcrossEffect = 2;
}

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
    const int across = game->EffectHasKind(game->GetTileEffectID(game->GetMapTile(x, y)), kTalkAcrossEffect);
    if (across < 0) return 0;
    if (across) creature = game->GetCreatureAt(x + dx, y + dy, 1);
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
