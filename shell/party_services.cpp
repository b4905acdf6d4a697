// The shell's calls into the party: the PARTY command, the roster and the
// start menu's character and party operations of the game object.
#include "data/characters/pc_object.h"
#include "shell/game_services.h"
#include "world/game.h"
#include "world/party/party_list.h"

// Passes the shell's party and character requests on to the game object, so that callers need not
// check for a game themselves. Without a game the answer is 0, which a caller cannot tell from a 0
// given by the game. Only the name lookup takes no game and goes to the party code directly.
int PartyCmd(CGame* game) { return game ? game->PartyCmd() : 0; }

int PartyAllowed(CGame* game) { return game ? game->PartyAllowed() : 0; }
int GetPartyMax(CGame* game) { return game ? game->GetPartyMax() : 0; }
int GetInitialPartyMax(CGame* game) { return game ? game->GetInitialPartyMax() : 0; }
int PDispSetEnabled(CGame* game, uint8_t on) { return game ? game->PDispSetEnabled(on) : 0; }
int PDispUpdate(CGame* game) { return game ? game->PDispUpdate() : 0; }

// The pointer goes on unchecked, so a null character is left to PartyMemberName.
const char* GetPCName(const CPCObject* character) { return PartyMemberName(character); }
int ScenarioIDDefined(CGame* game) { return game ? game->ScenarioIDDefined() : 0; }
int UICreateChar(CGame* game, CPCObject** character) { return game ? game->UICreateChar(character) : 0; }
int UILoadChar(CGame* game, CPCObject** character) { return game ? game->UILoadChar(character) : 0; }
int UISaveChar(CGame* game, CPCObject* character) { return game ? game->UISaveChar(character) : 0; }
int DisplayCharStats(CGame* game, CPCObject* character) { return game ? game->DisplayCharStats(character) : 0; }
int UICharStartGame(CGame* game, CPCObject** character) { return game ? game->UICharStartGame(character) : 0; }
// The list is passed by address, so the game can change the caller's own pointer; the character's
// pointer cannot change.
int UIPartyAddChar(CGame* game, CVPList** party, CPCObject* character) {
  return game ? game->UIPartyAddChar(party, character) : 0;
}
int UIPartyList(CGame* game, CVPList* party) { return game ? game->UIPartyList(party) : 0; }
// Both pointers may differ after this call, so the caller must go on with their new values.
int UIPartyRemoveChar(CGame* game, CVPList** party, CPCObject** character) {
  return game ? game->UIPartyRemoveChar(party, character) : 0;
}
int UIPartyReorder(CGame* game, CVPList* party) { return game ? game->UIPartyReorder(party) : 0; }
int UIPartyStats(CGame* game, CVPList* party) { return game ? game->UIPartyStats(party) : 0; }
int UIPartyStartGame(CGame* game, CVPList** party) { return game ? game->UIPartyStartGame(party) : 0; }
