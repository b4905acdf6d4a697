// The commands with which the party deals with what lies around it: looking
// (overhead and first person), unlocking (both views), offering gold,
// asking a creature to move, yelling, resting, viewing the map through a
// view item and the steal key. Each returns 1 when it ran (or while
// no game is in play) and 0 on an internal failure.
#pragma once

class CGame;

int LookCmd(CGame* game);
int LookFPCmd(CGame* game);
int UnlockCmd(CGame* game);
int UnlockFPCmd(CGame* game);
int OfferGoldCmd(CGame* game);
int MoveNPCCmd(CGame* game);
int YellCmd(CGame* game);
int Rest(CGame* game);
int ViewCmd(CGame* game);
int StealCmd(CGame* game);
