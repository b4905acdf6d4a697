// What the shell asks of the running game, its commands, menus and tools, and
// of the display engines: the operations CGameUI calls while a game exists.
// Each takes the game (or the display) it works on; a null one does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "commands/combat_commands.h"
#include "commands/help_commands.h"
#include "commands/interaction_commands.h"
#include "commands/object_state_commands.h"
#include "commands/order_options.h"
#include "commands/small_commands.h"
#include "world/view/stats_commands.h"

class CGame;
class CPCObject;
class CVPList;

// ---- game flows: new, load, save, restart ----
int BeginGamePlay(CGame* game);
int NewGameDChar(CGame* game);
int NewGameCreateChar(CGame* game);  // 1 created, 2 cancelled, 0 failed
int LoadCurrentGame(CGame* game);
int LoadSavedGame(CGame* game, const char* saveName);  // null: the current save
int LoadGameCmd(CGame* game);
int ReloadGame(CGame* game, const char* saveName);
int RestartGameCmd(CGame* game);
int CheckSaveVersion(CGame* game, const char* saveDir);  // 1 go on, 2 cancel
int ConfirmLoadGame(CGame* game, const char* saveDir);   // 1 loaded
int SaveNamedGame(CGame* game);                          // 1 saved, 2 not saved
int AskSaveGame(CGame* game);                            // 0: the quit must not go on
void SetSaveAllowed(CGame* game, uint8_t allowed);
void SetLoadName(CGame* game, const char* name);
void SetNamedSavePath(CGame* game, const char* path);
// Replaces *path (owned, new[]) with a copy of the game's named-save path.
void GetNamedSavePath(CGame* game, char** path);
int BugFixOption(CGame* game, uint8_t option);

// ---- commands and options of the views ----
int ReturnToPrompt(CGame* game);

// ---- the key commands of the map views and the view map ----
// (the fighting commands: commands/combat_commands.h; looking, unlocking,
// offering, moving a creature, yelling, resting, viewing and stealing:
// commands/interaction_commands.h)
int PassCmd(CGame* game);
int MoveCmd(CGame* game, int32_t dx, int32_t dy, const char* word);
int TurnCmd(CGame* game, int turn, const char* word);
int AdvanceCmd(CGame* game, int step, const char* word);
int FreeMoveCmd(CGame* game, int32_t dx, int32_t dy, const char* word);
int FreeTurnCmd(CGame* game, int turn, const char* word);
int Board(CGame* game);
int DescendCmd(CGame* game);
int DropCmd(CGame* game);
int EnterCmd(CGame* game);
int GetCmd(CGame* game);
int IgniteCmd(CGame* game);
int JumpCmd(CGame* game);
int KlimbCmd(CGame* game);
int LaunchCmd(CGame* game);
int NegateTimeCmd(CGame* game);
int PartyCmd(CGame* game);
int Ready(CGame* game);
int TalkCmd(CGame* game);
int Use(CGame* game, uint8_t mode);
int WearCmd(CGame* game);
int XitCmd(CGame* game);
int ToggleScreenLock(CGame* game);
int ScreenLockOptions(CGame* game);
int SetViewMapView(CGame* game, float fx, float fy);
int ScrollViewMap(CGame* game, int dx, int dy);
int ExitViewMapCmd(CGame* game);

// ---- display control of the game ----
uint8_t GetAnimate(CGame* game);
void SetAnimate(CGame* game, uint8_t on);
int ApplyAnimate(CGame* game, uint8_t on);
int SetDisplayEnabled(CGame* game, uint8_t on);
void RestoreTextPause(CGame* game);
int DisplayActiveView(CGame* game);

// ---- the party and its roster ----
int PartyAllowed(CGame* game);
int GetPartyMax(CGame* game);
int GetInitialPartyMax(CGame* game);
int PDispSetEnabled(CGame* game, uint8_t on);
int PDispUpdate(CGame* game);

// ---- start-menu characters and parties ----
const char* GetPCName(const CPCObject* character);  // null when it has none
int ScenarioIDDefined(CGame* game);
int UICreateChar(CGame* game, CPCObject** character);
int UILoadChar(CGame* game, CPCObject** character);
int UISaveChar(CGame* game, CPCObject* character);
int DisplayCharStats(CGame* game, CPCObject* character);
int UICharStartGame(CGame* game, CPCObject** character);
int UIPartyAddChar(CGame* game, CVPList** party, CPCObject* character);
int UIPartyList(CGame* game, CVPList* party);
int UIPartyRemoveChar(CGame* game, CVPList** party, CPCObject** character);
int UIPartyReorder(CGame* game, CVPList* party);
int UIPartyStats(CGame* game, CVPList* party);
int UIPartyStartGame(CGame* game, CVPList** party);

// ---- the key map (its lookup and free routine: shell/keymap.h) ----
// Loads "DATA%d\keymap.dat" into the two lists; 1 also when there is none.
int InitKMLists(uint16_t dataSet, CVPList** unusedList, CVPList** overrideList);

// ---- the first-person display engine ----

// ---- developer tools of the start screen's special menu ----
