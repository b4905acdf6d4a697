// CGameUI: the application object that receives every window message, owns the
// text displays, the engine configuration, the display engines and the game.
#pragma once

#include <cstdint>
#include <string>

#include "framework/media/os_window.h"
#include "world/game_ui_control.h"

class CBADisplay;
class CBArraySet;
class CGame;
class CMDisplay;
class CMVDisplay;
class CPCObject;
class CTextDisplay;
class CTextInput;
class CTileSet;
class CVPIList;
class CVPList;
struct TDFontInfo;

class CGameUI final : public CMessageHandler {
 public:
  CGameUI() = default;
  ~CGameUI();
  CGameUI(const CGameUI&) = delete;
  CGameUI& operator=(const CGameUI&) = delete;

  // ---- the shell and its message routine (game_ui.cpp) ----
  void SetConfigFileName(const char* path);
  int Init();
  int HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  int ProcessControlFlags();
  int ToggleFullText();

  // ---- main.cfg (main_config.cpp) ----
  // Null reads "DATA%d\main.cfg" of DataSet.
  int ReadMainCfg(const char* path);
  int ApplyRelWindowSize();
  void ResetDisplayConfig();
  // The path ReadMainCfg opens for a null path.
  static std::string MainCfgPath(uint16_t dataSet);

  // ---- text displays and the layout (screen_layout.cpp) ----
  int InitTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows, int lines);
  int SelectDisplayFont(CTextDisplay* display, int scale);
  int CreateMainTD();
  int CreateFSTD();
  int CreateSBTD();
  int PDispSetup();
  int TileRationScale();
  int SetPosition();
  int GetDisplayPosition(int* x, int* y, int width, int height);
  int TextAutoPosition();
  int TDSBAutoPosition();
  int TDPDispAutoAdjust();

  // ---- the start menu (start_menu.cpp) and its character creation (character_menu.cpp) ----
  void ShowStartMenu();
  void DrawStartMenu();
  int StartMenuKeys(UINT message, WPARAM wParam);
  int CharacterCreationMenu();
  int CurrentSaveHasPC();
  void StartTestRoutine();

  // ---- the options and end menus, help and saving (options_menus.cpp) ----
  int OptionsMenu();
  int GameOptionsMenu();
  int BugFixOptions();
  int EndMenu();
  int HelpCmd();
  int SaveGameCmd();

  // ---- game.dat (game_state_file.cpp) ----
  int SaveGameState();
  int LoadGameState();

  // ---- the handlers of the views ----
  int OHKeys(UINT message, WPARAM wParam);
  int FPKeys(UINT message, WPARAM wParam);
  int ViewMapKeys(UINT message, WPARAM wParam);
  int LaunchViewKeys(UINT message, WPARAM wParam);
  // Runs the key-map command of the key with the modifiers now held, in view
  // 2 or 3; 0 when the list has no entry for it.
  int KeymapCommand(int16_t* result, CVPList* list, uint8_t key, uint8_t view);

  // ---- game creation and teardown ----
  int CreateGame();
  void DestroyGame();
  int StartGame();
  int QuitGame(int noSave);
  int CreateFPDisplay();
  void DestroyFPDisplay();
  int CreateViewMap();
  void DestroyViewMap();
  int CreateImageDisplay();
  void DestroyImageDisplay();

  // ---- the record; the defaults are those of a fresh shell ----
  const char* ConfigPath = nullptr;  // from the command line; not owned
  uint8_t FullScreen = 0;
  int32_t WindowWidth = 800, WindowHeight = 650;  // outer size of the window
  float RelWindowW = 0.0f, RelWindowH = 0.0f;     // fractions of the screen; 0 not set
  int32_t TDPosX = 0, TDPosY = 450;
  int16_t TDBuffer = 100;
  int16_t TDColumns = 64, TDRows = 25;
  int16_t FontSize = 2;
  uint8_t TDAuto = 1;
  int16_t FSBuffer = 50;
  int16_t FSColumns = 128, FSRows = 51;
  int16_t FSFontSize = 2;
  int32_t SBPosX = 0, SBPosY = 0;
  int16_t SBColumns = 10, SBRows = 4;
  uint16_t SBFontSize = 2;
  uint8_t SBAuto = 1;
  int32_t ScreenPosX = 0, ScreenPosY = 0;
  float ScreenPosRelX = -1.0f, ScreenPosRelY = -1.0f;  // negative: not used
  int32_t ScreenCellsX = 5, ScreenCellsY = 5;
  int32_t Scale = 1;
  float ScaleRatioX = 0.0f, ScaleRatioY = 0.0f;
  int32_t FPScale = 0, VMScale = 0;  // 0: Scale
  uint8_t FSDraw = 0;
  uint16_t DataSet = 1;   // 0: none chosen
  char* Title = nullptr;  // owned
  uint16_t OHAnimFreq = 1, FPAnimFreq = 1, VMAnimFreq = 1;
  int32_t SBAutoX = 0;
  int32_t TDAutoY = 0;
  int32_t MapDisplayWidth = 0, MapDisplayHeight = 0;
  int32_t TDMaxWidth = 0;
  CGameUIControl* UIControl = nullptr;  // owned; the game holds the same record
  CTextInput* KeyInput = nullptr;       // owned
  CTextDisplay* MainTD = nullptr;       // owned
  CTextDisplay* FSTD = nullptr;         // owned
  CTextDisplay* SBTD = nullptr;         // owned; exists while a game exists
  uint8_t FontStep = 0;                 // the font chain step the first display settled on
  TDFontInfo* FontSpec = nullptr;       // owned
  CBArraySet* FrameSet = nullptr;
  CTileSet* TileSet = nullptr;
  CVPIList* VFrameSet = nullptr;
  CVPIList* VTileSet = nullptr;
  CBArraySet* VMFrameSet = nullptr;
  CTileSet* VMTileSet = nullptr;
  CBArraySet* VMAltFrameSet = nullptr;
  CTileSet* VMAltTileSet = nullptr;
  CMDisplay* OHDisplay = nullptr;
  CMVDisplay* FPDisplay = nullptr;
  CMDisplay* VMDisplay = nullptr;
  CBADisplay* ImageDisplay = nullptr;
  uint8_t MapsVisible = 1;
  uint8_t FSShown = 0;  // the main text display fills the window (F9)
  int32_t FPImageWidth = 0, FPImageHeight = 0;
  uint16_t Timer = 1000;
  int32_t AnimCounter = 0;
  int32_t TimerCountMax = 23;
  CGame* Game = nullptr;  // owned; from game creation to teardown
  CVPList* KMUnusedList = nullptr;
  CVPList* KMOverrideList = nullptr;
  char* LoadName = nullptr;              // owned
  CTextDisplay* PartyDisplay = nullptr;  // owned
  uint8_t PDispOn = 1;
  uint8_t PDispFits = 1;
  int16_t PDispX = 0, PDispY = 0;
  uint8_t PDispColumns = 0;   // 11 when 0
  uint8_t PDispRows = 0;      // the party's largest size when 0
  uint8_t PDispFontSize = 0;  // 2 when 0

 private:
  // main.cfg: one key and its value.
  int ApplyConfigKey(const std::string& key, const std::string& value);
  // What a menu does after a choice: stays (and is drawn again) or was left.
  enum class MenuStep { kStay, kLeft };
  // Start menu pieces: the key's dispatch and one routine per choice.
  int StartMenuKeyDown(UINT key);
  MenuStep StartNewGameDefaultChar();
  MenuStep StartNewGameCreateChar();
  MenuStep LoadAndStartCurrentGame();
  MenuStep LoadAndStartSavedGame();
  MenuStep StartMenuAdvanced();
  MenuStep StartMenuSetScenario();
  MenuStep StartMenuQuit();
  MenuStep StartMenuSpecial();
  MenuStep StartMenuTestRoutine();
  int BackToStart();
  int StartPlay();
  int AdvancedMenu();
  int SpecialMenu();
  int SetScenarioID();
  int ConfirmPartyOfMany(int size);
  // The character-creation menu: its state and one routine per choice.
  struct CharacterMenuState;
  MenuStep CharacterMenuLeave(CharacterMenuState& state);
  MenuStep CharacterMenuCreateAndStart(CharacterMenuState& state);
  MenuStep CharacterMenuCreate(CharacterMenuState& state);
  MenuStep CharacterMenuLoad(CharacterMenuState& state);
  MenuStep CharacterMenuStart(CharacterMenuState& state);
  MenuStep CharacterMenuParty(CharacterMenuState& state);
  MenuStep CharacterMenuSave(CharacterMenuState& state);
  MenuStep CharacterMenuStats(CharacterMenuState& state);
  MenuStep CharacterMenuShowHelp(CharacterMenuState& state);
  void DrawCharacterMenu(CPCObject* character, CVPList* party, int scenarioID);
  void CharacterMenuHelp(int scenarioID, int initialMax);
  // The game's options menu: one routine per choice.
  void OptionToggleAnimation();
  void OptionCasting();
  void OptionInventory();
  void OptionReorderSpells();
  void OptionLoadGame();
  void OptionSaveGame();
  void OptionHelpToFile();
  void OptionMainMenu();
  void OptionToggleSound();
  void OptionToggleTextPause();
  void OptionQuit();
  void OptionRestart();
  void OptionVerbosity();
  void OptionAdvanced();
  int GameAdvancedOptions();
  void LeaveGameForStartMenu();
  // The end menu's load and restart; 1 when the menu is left.
  int EndMenuLoad();
  int EndMenuRestart();
  // The handler of the two map views.
  int MapViewKeys(uint8_t view, UINT message, WPARAM wParam);
};

// The text-display benchmark of the special menu.
int TextDisplayBenchmarks();
