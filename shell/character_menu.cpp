// The start menu's character-creation menu: a current character and an initial party.
#include <cstdio>

#include "framework/messages.h"
#include "framework/text_display.h"
#include "platform/win.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"
#include "world/game_pending_services.h"
#include "world/pc_object.h"
#include "world/pending_records.h"

namespace {

int MenuRow(const CTextDisplay* display, int lines) {
  int row = static_cast<int>((display->rows - lines) * 0.25);
  return row < 0 ? 0 : row;
}

}  // namespace

void CGameUI::DrawCharacterMenu(CPCObject* character, CVPList* party, int scenarioID) {
  CTextDisplay* td = FSTD;
  td->Clear();
  td->SetRow(MenuRow(td, 19));
  td->PrintAligned(0.5, "Character Creation", 1);
  td->NewLine();
  const char* name = character ? GetPCName(character) : nullptr;
  if (name && *name) {
    char line[512];
    snprintf(line, sizeof(line), "Current: %s", name);
    td->PrintAligned(0.5, line, 1);
    td->NewLine();
  }
  td->PrintAlignedMargin(0.5, "1: Create character and start new game", 1);
  bool partyAllowed = PartyAllowed(Game) != 0;
  if (party) td->PrintClipped("N: Start new game with current party", 1, 0);
  else if (character) td->PrintClipped("N: Start new game with current character", 1, 0);
  if (scenarioID) td->PrintClipped("C: Create current character and save", 1, 0);
  if (character) td->PrintClipped("S: Save current character", 1, 0);
  if (scenarioID) td->PrintClipped("L: Load current character", 1, 0);
  if (character) td->PrintClipped("Z: Stats for current character", 1, 0);
  if (party) td->PrintClipped("PL: Party, list", 1, 0);
  if (partyAllowed && character) td->PrintClipped("PA: Party, add current character", 1, 0);
  if (party) {
    td->PrintClipped("PR: Party, remove character", 1, 0);
    td->PrintClipped("PO: Party, reorder", 1, 0);
    td->PrintClipped("PZ: Party, stats", 1, 0);
  }
  td->PrintClipped("F1: Quick help", 1, 0);
  td->PrintClipped("(ENTER or ESC to cancel)", 1, 0);
  td->NewLine();
  td->Print("CHOICE: ", 0, 0);
}

void CGameUI::CharacterMenuHelp(int scenarioID, int initialMax) {
  PrintMessage("F1");
  FSTD->Clear();
  if (!scenarioID) {
    PrintMessage(
        "This menu allows additional options for scenarios that support them but this scenario not one of them.  "
        "Therefore, please use option 1 to proceed.");
  } else {
    if (initialMax == 0) {
      PrintMessage("This scenario allows a singular character only (no party)");
      PrintMessage(
          "(This is the initial situation; the scenario may or may not allow party members to be added during the "
          "game.)");
    } else {
      PrintMessage("This scenario allows a party (size of %d)", initialMax);
      PrintMessage(
          "(This is the initial party size; the scenario may or may not allow more to be added during the game.)");
    }
    PrintNewLine();
    PrintMessage(
        "This menu allows you to create or load a singular character or (if allowed) a party then start the game.  "
        "The menu options will reflect what is allowed and will update dynamically in response to some previous "
        "actions.");
    PrintNewLine();
    PrintMessage(
        "To get started most quickly, option 1 allows creating a singular character and starting the game in a "
        "single step.  However, note that if a party is allowed then this option is not recommended.");
  }
  PrintNewLine();
  PrintMessage("Please refer to the documentation for more information.");
  PrintNewLine();
  PressAnyKey();
}

// The warning before starting with one character where a party is allowed;
// 1 to go on.
int CGameUI::ConfirmPartyOfMany(int size) {
  PrintMessage("Warning: This will start with a singular character but a party of %d is allowed.", size);
  PrintMessageNNL("Are you sure you wish to proceed? ");
  return AskYesNo();
}

int CGameUI::CharacterCreationMenu() {
  CPCObject* character = nullptr;
  CVPList* party = nullptr;
  const int scenarioID = ScenarioIDDefined(Game);
  const int initialMax = GetInitialPartyMax(Game);
  auto dropCharacter = [&character]() {
    delete character;
    character = nullptr;
  };
  auto dropAll = [&]() {
    dropCharacter();
    FreePartyList(party);
    party = nullptr;
  };
  for (;;) {
    if (FSTD) SwitchTD(FSTD);
    DrawCharacterMenu(character, party, scenarioID);
    uint32_t key = WaitInputKey();
    if (AIsQuitting()) {
      dropAll();
      return 1;
    }
    switch (key) {
      case win::VK_RETURN:
      case win::VK_ESCAPE:
        if (party) {
          PrintMessage("WARNING: You have set up a party and will lose it if you exit this menu.");
          PrintMessageNNL("Are you sure you wish to exit? ");
          if (!AskYesNo()) break;
        }
        dropAll();
        DestroyGame();
        if (FSTD) SwitchTD(FSTD);
        DrawStartMenu();
        return 1;
      case '1': {
        if (initialMax > 1 && !ConfirmPartyOfMany(initialMax)) break;
        dropAll();
        int made = NewGameCreateChar(Game);
        if (made == 1) {
          if (StartGame()) return 1;
          PressAnyKey();
        } else if (made == 2) {
          PrintMessage("Canceled");
          PressAnyKey();
        } else {
          PrintMessage("ERROR: Failed to create new game");
          PressAnyKey();
        }
        break;
      }
      case 'C': {
        if (!scenarioID) break;
        dropCharacter();
        int made = UICreateChar(Game, &character);
        if (made == 2) PrintMessage("Canceled");
        else if (made == 0) PrintMessage("ERROR: Failed to create character");
        PressAnyKey();
        PrintNewLine();
        break;
      }
      case 'L':
        if (!scenarioID) break;
        dropCharacter();
        if (MainTD) SwitchTD(MainTD);
        if (!UILoadChar(Game, &character)) PressAnyKey();
        break;
      case 'N': {
        if (!party && !character) break;
        if (!party && initialMax > 1 && !ConfirmPartyOfMany(initialMax)) break;
        if (MainTD) SwitchTD(MainTD);
        int ready = 0;
        if (!party) {
          ready = UICharStartGame(Game, &character);
        } else {
          dropCharacter();
          ready = UIPartyStartGame(Game, &party);
          TDPDispAutoAdjust();
          PDispSetEnabled(Game, PDispFits);
        }
        if (!ready) {
          PressAnyKey();
        } else if (StartGame()) {
          dropAll();
          return 1;
        } else {
          PressAnyKey();
        }
        break;
      }
      case 'P': {
        if (!PartyAllowed(Game)) break;
        PrintMessageNNL("P");
        uint32_t second = WaitInputKey();
        if (second == 'A' && character) {
          if (UIPartyAddChar(Game, &party, character)) {
            character = nullptr;  // the party owns it now
            UIPartyList(Game, party);
            PrintNewLine();
            PressAnyKey();
          } else {
            PressAnyKey();
          }
        } else if (second == 'L' && party) {
          UIPartyList(Game, party);
          PrintNewLine();
          PressAnyKey();
        } else if (second == 'O' && party) {
          UIPartyReorder(Game, party);
        } else if (second == 'R' && party) {
          CPCObject* removed = nullptr;
          UIPartyRemoveChar(Game, &party, &removed);
          if (removed) {
            dropCharacter();
            character = removed;
          }
        } else if (second == 'Z' && party) {
          UIPartyStats(Game, party);
        }
        break;
      }
      case 'S':
        if (!character) break;
        if (MainTD) SwitchTD(MainTD);
        UISaveChar(Game, character);
        PrintNewLine();
        break;
      case 'Z':
        if (character) DisplayCharStats(Game, character);
        break;
      case win::VK_F1:
        CharacterMenuHelp(scenarioID, initialMax);
        break;
      default:
        break;
    }
  }
}
