// Stand-in for the neighbours of the party not written yet: the statistics
// pages (each names the character it would show).
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "world/game.h"
#include "world/party_list.h"

int CGame::Stats() {
  const char* name = PartyMemberName(ActivePC);
  PrintMessage("(not built yet) Stats of %s", name ? name : "");
  return 1;
}

int CGame::StatsList() {
  const char* name = PartyMemberName(ActivePC);
  PrintMessage("(not built yet) StatsList of %s", name ? name : "");
  return 1;
}
