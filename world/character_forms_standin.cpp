// Stand-in for the two full-screen creation forms: each says it is not built
// and cancels, so creation goes back to its caller with nothing made.
#include "framework/messages.h"
#include "world/game.h"

int CGame::CreateCharInputFS(CPCObject*) {
  PrintMessage("(not built yet) the traditional creation form");
  return 2;
}

int CGame::CreateCharInputFSv2(CPCObject*) {
  PrintMessage("(not built yet) the enhanced creation form");
  return 2;
}
