// The key dispatch of the views: the fixed keys of the overhead and
// first-person views with the scenario's key map around them, and the keys
// of the view map and of the image view.
#include "commands/cheat_menu.h"
#include "commands/game_benchmarks.h"
#include "commands/script_console.h"
#include "display/ba_display.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "shell/keymap.h"

namespace {

// The cheat menu, whose game benchmarks repeat the views' move commands.
int OpenCheatMenu(CGame* game) {
  // The routines are set before the menu opens, because its benchmarks may call them while it
  // runs.
  SetBenchmarkMoveRoutines(&FreeMoveCmd, &MoveCmd);
  return CheatMenu(game);
}

// OHKeys and FPKeys pass these to the shared handlers, which test only for the overhead view and
// treat any other value as first person.
constexpr uint8_t kViewOverhead = 2;
constexpr uint8_t kViewFirstPerson = 3;
constexpr WPARAM kKeyEquals = 187;
constexpr WPARAM kKeyMinus = 189;

// Being constexpr, it can serve in case labels; FKey(1) is F1 itself and FKey(12) lies 11 codes
// further on.
constexpr WPARAM FKey(int n) { return win::VK_F1 + n - 1; }

// A command's result as the handlers pass it on: its low 16 bits, signed.
int16_t Low16(int result) { return static_cast<int16_t>(result); }

// The sidebar and, for the map views, the roster, after the view drew itself.
void RepaintTexts(CGameUI* ui, bool roster) {
  // The sidebar is repainted whenever it exists, but the roster only if TDPDispAutoAdjust found it
  // clear of the view.
  if (ui->SBTD) ui->SBTD->Redraw();
  if (roster && ui->PartyDisplay && ui->PDispFits) ui->PartyDisplay->Redraw();
}

// The fixed key table of the two map views. True when the key has a binding
// in the view; *result then holds what is passed on (1 for the keys whose
// results are not).
bool FixedKey(CGameUI* ui, uint8_t view, WPARAM key, bool ctrl, bool shift, int* result) {
  CGame* game = ui->Game;
  const bool oh = view == kViewOverhead;
  int r = 1;
  // Cleared for keys whose routine has no result to report; the caller then receives 1. A false
  // return leaves *result unwritten, and MapViewKeys goes on to the scenario's second key list.
  bool passOn = true;
  switch (key) {
    case win::VK_TAB: ToggleCheatMode(game), passOn = false; break;
    case win::VK_RETURN:
      // No binding in the first-person view. Returning false rather than reporting an illegal
      // command here lets the scenario's list of unused keys claim the key there.
      if (!oh) return false;
      r = ctrl ? ShowObjectStateCmd(game, 1, 0) : ShowObjectStateCmd(game, 0, 0);
      break;
    case win::VK_SPACE: r = PassCmd(game); break;
    case win::VK_LEFT: r = oh ? MoveCmd(game, -1, 0, "WEST") : TurnCmd(game, -1, "LEFT"); break;
    case win::VK_UP: r = oh ? MoveCmd(game, 0, -1, "NORTH") : AdvanceCmd(game, 1, "ADVANCE"); break;
    case win::VK_RIGHT: r = oh ? MoveCmd(game, 1, 0, "EAST") : TurnCmd(game, 1, "RIGHT"); break;
    case win::VK_DOWN: r = oh ? MoveCmd(game, 0, 1, "SOUTH") : AdvanceCmd(game, -1, "RETREAT"); break;
    case 'A': r = oh ? AttackCmd(game) : AttackFPCmd(game); break;
    case 'B': r = Board(game); break;
    case 'C': r = CastCmd(game); break;
    case 'D': r = ctrl ? DropCmd(game) : DescendCmd(game); break;
    case 'E': r = EnterCmd(game); break;
    case 'F':
      if (!oh) return false;
      r = FireCmd(game);
      break;
    case 'G': r = GetCmd(game); break;
    case 'I': r = ctrl ? InventoryListCmd(game) : IgniteCmd(game); break;
    case 'J': r = JumpCmd(game); break;
    case 'K': r = KlimbCmd(game); break;
    case 'L': r = ctrl ? (oh ? LookCmd(game) : LookFPCmd(game)) : LaunchCmd(game); break;
    // Ctrl+M moves an NPC only in the overhead view; in first person it runs the same command as
    // plain M.
    case 'M': r = ctrl && oh ? MoveNPCCmd(game) : MagicCmd(game); break;
    case 'N': r = NegateTimeCmd(game); break;
    case 'O':
      if (!oh) return false;
      r = OfferGoldCmd(game);
      break;
    // Where no party is allowed, P passes the turn. The key-map code for the party command behaves
    // differently: it counts as having no command there.
    case 'P': r = PartyAllowed(game) ? PartyCmd(game) : PassCmd(game); break;
    // Ctrl turns this into the quit without saving, the same argument that kKMQuitNoSave passes.
    case 'Q': r = ui->QuitGame(ctrl ? 1 : 0); break;
    case 'R': r = ctrl ? Rest(game) : Ready(game); break;
    case 'S':
      if (!oh) return false;
      r = StealCmd(game);
      break;
    case 'T':
      if (!oh) return false;
      r = TalkCmd(game);
      break;
    // Ctrl+U gives the general form of Use; the variants with 1 and 2 are reached only through the
    // key map's own codes.
    case 'U': r = ctrl ? Use(game, 0) : (oh ? UnlockCmd(game) : UnlockFPCmd(game)); break;
    case 'V': r = ViewCmd(game); break;
    case 'W': r = WearCmd(game); break;
    case 'X': r = XitCmd(game); break;
    case 'Y': r = YellCmd(game); break;
    case 'Z': r = ctrl ? StatsList(game) : Stats(game); break;
    case FKey(1): r = ctrl ? QuickHelpCmd(game) : ui->HelpCmd(); break;
    case FKey(2): ui->GameOptionsMenu(), passOn = false; break;
    case FKey(3):
      PrintMessage("Save Game");
      ui->SaveGameCmd();
      passOn = false;
      break;
    case FKey(4):
      PrintMessage("Load Game");
      LoadGameCmd(game);
      passOn = false;
      break;
    case FKey(8):
      if (!oh) return false;
      r = ctrl ? ScreenLockOptions(game) : ToggleScreenLock(game);
      break;
    case FKey(11):
      PrintMessage("F11: Test key");
      TestKeyCmd(game);
      passOn = false;
      break;
    case FKey(12):
      if (shift)
        ScriptConsoleCmd(game);
      else
        OpenCheatMenu(game);
      passOn = false;
      break;
    case kKeyEquals: AdjustAnimationFrame(game, 1), passOn = false; break;
    case kKeyMinus: AdjustAnimationFrame(game, -1), passOn = false; break;
    default: return false;
  }
  *result = passOn ? r : 1;
  return true;
}

// The command of a key-map code in a view; false when the code has none there.
bool KeymapCode(CGameUI* ui, uint8_t view, uint8_t code, int* result) {
  // Maps a code from the scenario's key map to the command for this view, mostly the same commands
  // as the fixed keys but without their modifiers. On false, *result is not written and the caller
  // reports an illegal command.
  CGame* game = ui->Game;
  const bool oh = view == kViewOverhead;
  int r = 1;
  switch (code) {
    case kKMLeft: r = oh ? MoveCmd(game, -1, 0, "WEST") : TurnCmd(game, -1, "LEFT"); break;
    case kKMRight: r = oh ? MoveCmd(game, 1, 0, "EAST") : TurnCmd(game, 1, "RIGHT"); break;
    case kKMUp: r = oh ? MoveCmd(game, 0, -1, "NORTH") : AdvanceCmd(game, 1, "ADVANCE"); break;
    case kKMDown: r = oh ? MoveCmd(game, 0, 1, "SOUTH") : AdvanceCmd(game, -1, "RETREAT"); break;
    case kKMAttack: r = oh ? AttackCmd(game) : AttackFPCmd(game); break;
    case kKMBoard: r = Board(game); break;
    case kKMCast: r = CastCmd(game); break;
    case kKMDescend: r = DescendCmd(game); break;
    case kKMDrop: r = DropCmd(game); break;
    case kKMEnter: r = EnterCmd(game); break;
    case kKMFire:
      if (!oh) return false;
      r = FireCmd(game);
      break;
    case kKMGet: r = GetCmd(game); break;
    case kKMIgnite: r = IgniteCmd(game); break;
    case kKMInventory: r = InventoryListCmd(game); break;
    case kKMJump: r = JumpCmd(game); break;
    case kKMKlimb: r = KlimbCmd(game); break;
    case kKMLaunch: r = LaunchCmd(game); break;
    case kKMLook: r = oh ? LookCmd(game) : LookFPCmd(game); break;
    case kKMMagic: r = MagicCmd(game); break;
    case kKMMoveNPC: r = MoveNPCCmd(game); break;
    case kKMNegate: r = NegateTimeCmd(game); break;
    case kKMOffer:
      if (!oh) return false;
      r = OfferGoldCmd(game);
      break;
    case kKMPass: r = PassCmd(game); break;
    case kKMParty:
      // With no party allowed the code has no command, so the key is reported as illegal instead
      // of passing the turn.
      if (!PartyAllowed(game)) return false;
      r = PartyCmd(game);
      break;
    case kKMQuitSave: r = ui->QuitGame(0); break;
    case kKMQuitNoSave: r = ui->QuitGame(1); break;
    case kKMReady: r = Ready(game); break;
    case kKMRest: r = Rest(game); break;
    case kKMSteal:
      if (!oh) return false;
      r = StealCmd(game);
      break;
    case kKMTalk:
      if (!oh) return false;
      r = TalkCmd(game);
      break;
    case kKMUnlock: r = oh ? UnlockCmd(game) : UnlockFPCmd(game); break;
    case kKMUse: r = Use(game, 0); break;
    case kKMUseInv: r = Use(game, 1); break;
    case kKMUseVeh: r = Use(game, 2); break;
    case kKMView: r = ViewCmd(game); break;
    case kKMWear: r = WearCmd(game); break;
    case kKMExit: r = XitCmd(game); break;
    case kKMYell: r = YellCmd(game); break;
    case kKMStats: r = Stats(game); break;
    case kKMStatsList: r = StatsList(game); break;
    case kKMSGO:
    case kKMSGOSelect:
    case kKMSGONMet:
    case kKMSGONAttack:
    case kKMSGOHP:
    case kKMSGODisabled:
    case kKMSGODelay:
    case kKMSGOAlly:
    case kKMSGOCreature: {
      if (!oh) return false;
      // The row is picked by the code's distance from kKMSGO: that code itself gives 0, 0 and the
      // next one 1, 0. The nine codes must therefore stay consecutive and in the order of these
      // rows, and a new code needs a row of its own.
      static const int kFilters[][2] = {{0, 0}, {1, 0}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 1}};
      const int* f = kFilters[code - kKMSGO];
      r = ShowObjectStateCmd(game, f[0], f[1]);
      break;
    }
    default: return false;  // HYPERWARP and codes the key map does not know
  }
  *result = r;
  return true;
}

}  // namespace

// Returns 1 as soon as the list defines the key, even when its command does not exist in this
// view; that case reports an illegal command and leaves *result alone. An override can thus
// disable a fixed key. A 0 means the key is not in the list, and the next source may try it.
int CGameUI::KeymapCommand(int16_t* result, CVPList* list, uint8_t key, uint8_t view) {
  KMDef* def = FindKMDef(list, key, KeyInput);
  if (!def) return 0;
  int r = 1;
  if (!KeymapCode(this, view, def->Command, &r))
    IllegalCommand(Game);
  else if (result)
    *result = Low16(r);
  return 1;
}

// Serves both map views. Painting draws the view before the texts and runs no command. A key press
// goes to the override list, the fixed table and the list for unused keys in that order, stopping
// at the first that knows it.
int CGameUI::MapViewKeys(uint8_t view, UINT message, WPARAM wParam) {
  if (!Game) return 1;
  if (message == win::WM_PAINT) {
    if (MapsVisible) {
      if (view == kViewOverhead) {
        if (OHDisplay) OHDisplay->Display();
      } else if (FPDisplay) {
        FPDisplay->Display();
      }
      RepaintTexts(this, true);
    }
    return 1;
  }
  if (message != win::WM_KEYDOWN) return 1;
  int16_t result = 1;
  // The key lists compare 8-bit codes, while the fixed table below gets the full wParam.
  const uint8_t key = static_cast<uint8_t>(wParam);
  const bool ctrl = KeyInput && KeyInput->IsCtrlDown();
  const bool shift = KeyInput && KeyInput->IsShiftDown();
  int fixed = 1;
  // The empty body is intended: KeymapCommand has already run the command and set result, and
  // being first in the chain keeps the fixed table from running the key a second time.
  if (KMOverrideList && KeymapCommand(&result, KMOverrideList, key, view)) {
  } else if (FixedKey(this, view, wParam, ctrl, shift, &fixed)) {
    // Only the low 16 bits survive, so a command result of 65536 would be passed on as 0 and 65535
    // as -1.
    result = Low16(fixed);
  } else if (KMUnusedList && KeymapCommand(&result, KMUnusedList, key, view)) {
  } else if (wParam >= 48 && wParam <= 90) {
    // Codes 48 to 90 run from '0' to 'Z', so an unbound digit or letter gets a complaint. Other
    // unbound keys, such as a lone Shift or Ctrl, pass silently.
    IllegalCommand(Game);
  }
  // Runs after every key press, bound or not, and only once the command has returned, so that what
  // the command requested through the flags is acted on before the next key.
  ProcessControlFlags();
  return result;
}

int CGameUI::OHKeys(UINT message, WPARAM wParam) { return MapViewKeys(kViewOverhead, message, wParam); }
int CGameUI::FPKeys(UINT message, WPARAM wParam) { return MapViewKeys(kViewFirstPerson, message, wParam); }

// Space resets the position of the view map and the arrows scroll it by one step. Any other key,
// modifiers pressed alone included, leaves the map, so a new key for it needs its own case before
// the default.
int CGameUI::ViewMapKeys(UINT message, WPARAM wParam) {
  if (!Game) return 1;
  if (message == win::WM_PAINT) {
    if (MapsVisible) {
      if (VMDisplay) VMDisplay->DisplayFSBuffer();
      // The roster is left out here; only the sidebar is drawn again beside the map.
      RepaintTexts(this, false);
    }
    return 1;
  }
  if (message != win::WM_KEYDOWN) return 1;
  switch (wParam) {
    case win::VK_SPACE: return SetViewMapView(Game, 0.5f, 0.5f);
    case win::VK_LEFT: return ScrollViewMap(Game, -1, 0);
    case win::VK_UP: return ScrollViewMap(Game, 0, -1);
    case win::VK_RIGHT: return ScrollViewMap(Game, 1, 0);
    case win::VK_DOWN: return ScrollViewMap(Game, 0, 1);
    default: ExitViewMapCmd(Game); return 1;
  }
}

// Keys for the image view: Ctrl+Q asks the program to quit and F12 opens the cheat menu, while
// others are ignored. Without a KeyInput the state of Ctrl is unknown and Q does nothing.
int CGameUI::LaunchViewKeys(UINT message, WPARAM wParam) {
  if (message == win::WM_PAINT) {
    if (MapsVisible) {
      if (ImageDisplay) ImageDisplay->Display();
      RepaintTexts(this, false);
    }
    return 1;
  }
  if (message != win::WM_KEYDOWN) return 1;
  if (wParam == 'Q' && KeyInput && KeyInput->IsCtrlDown())
    ARequestQuit();
  else if (wParam == FKey(12))
    OpenCheatMenu(Game);
  return 1;
}
