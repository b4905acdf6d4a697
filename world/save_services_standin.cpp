// Stand-in for the services of later Parts that the save, the triggers, the
// repairs and the danger test call: the party's save files (nothing to
// write without a party) and the zoom-map encounter saves (none are kept
// yet). Each goes when its own rules are built.
#include "data/placed_objects.h"
#include "framework/messages.h"
#include "framework/vpi_list.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "world/game.h"

int CGame::SaveParty() { return 1; }
int CGame::DeleteStalePartyFiles() { return 1; }
int CGame::SaveZMEncList() { return 1; }
