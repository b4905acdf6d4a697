// What the shell asks of the running game, its commands, menus and tools, and
// of the display engines: the operations CGameUI calls while a game exists.
// Each takes the game (or the display) it works on; a null one does nothing.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class CMVDisplay;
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
// The save chooser: 1 a chosen save (its directory in *saveDir), 2 the current
// save, else nothing chosen; *name is the name offered and then chosen.
int PromptSetupLoad(std::string* saveDir, uint16_t dataSet, std::string* name);

// ---- commands and options of the views ----
int ReturnToPrompt(CGame* game);
void IllegalCommand(CGame* game);
int Help(CGame* game, const char* fileName);
int OutputHelpToFile(CGame* game);
int ToggleSound(CGame* game);
int ToggleTextPause(CGame* game);
int ToggleRedrawDebug(CGame* game);
uint8_t GetVerbosity(CGame* game);
void SetVerbosity(CGame* game, uint8_t level);
int SwitchCastingMode(CGame* game);
int InventoryOptions(CGame* game);
int ReorderKnownSpellList(CGame* game);
int CheatMenu(CGame* game);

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

// ---- the key map ----
// Loads "DATA%d\keymap.dat" into the two lists; 1 also when there is none.
int InitKMLists(uint16_t dataSet, CVPList** unusedList, CVPList** overrideList);
// Deletes every entry and the list itself; a null list does nothing.
void DeleteKeymap(CVPList* list);

// ---- the first-person display engine ----
int AnimationTick(CMVDisplay* display, int32_t counter);

// ---- developer tools of the start screen's special menu ----
int UIVectorFrameDisplay(uint16_t dataSet);
int UISoundTest();
int UIBitmapConversion();
int UIImageViewer();
int UIDataFileStripTool();
int UICombinedFileTool();
