// Stand-in for the neighbours of the party not written yet: leaving a
// vehicle (the pointer moves back), climbing and using a location (each
// says so and fails), the location at a cell (none), and the statistics
// pages (each names the character it would show).
#include "data/object_defs.h"
#include "data/pc_object.h"
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "world/game.h"
#include "world/party_list.h"

int CGame::ExitVehicle() {
  if (!ActivePC || !ActivePC->Vehicle) return 0;
  ActivePC->Vehicle = nullptr;
  return 1;
}

int CGame::KlimbDescend(uint8_t climb) {
  PrintMessage("(not built yet) KlimbDescend %d", climb);
  return 0;
}

int CGame::UseLocation(CGLocation*) {
  PrintMessage("(not built yet) UseLocation");
  return 0;
}

CGLocation* CGame::GetLocationAt(int32_t, int32_t) { return nullptr; }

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
