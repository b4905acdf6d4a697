// Character creation: the scenario's character template, the choice of
// interface with its two instruction screens, the prompt interface, the
// listing of classes, races and genders, and the switch between the main and
// the full-screen text displays.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "data/characters/class_def.h"
#include "data/characters/pc_file.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// The move terrain a character gets when its template cannot be loaded.
constexpr uint16_t kTerrainLand = 5;

// One answer line; false for an empty answer (a cancel).
bool AskLine(const char* question, std::string* answer) {
  PrintMessageNNL("%s", question);
  const char* line = GetInputString(0);
  // A null line and an empty one count alike, and *answer is then left untouched.
  if (!line || !*line) return false;
  *answer = line;
  return true;
}

// A number answer; false for an empty answer or 0 (a cancel).
bool AskNumber(const char* question, int* value) {
  std::string line;
  if (!AskLine(question, &line)) return false;
  *value = std::atoi(line.c_str());
  // Text without leading digits reads as 0 and so cancels too, while "12x" reads as 12. Negative
  // numbers are passed on, so the caller must check the range.
  return *value != 0;
}

void PrintInstructionsHead(const CGame* game) {
  PrintMessage("PLAYER GENERATION QUICK INSTRUCTIONS");
  PrintMessage("(Use the manual to reference during & for details)");
  PrintMessage("%s", "");
  PrintMessageNNL("ATTRIBUTE POINTS: %d", game->CCPoints);
  // A limit of 0 means there is none, so it is not shown.
  if (game->CCMinAttrib != 0) PrintMessageNNL("  MIN: %d", game->CCMinAttrib);
  if (game->CCMaxAttrib != 0) PrintMessageNNL("  MAX: %d", game->CCMaxAttrib);
  PrintMessage("%s", "");
  PrintMessage("%s", "");
  PrintMessage("COMMANDS:");
  PrintMessage("%s", "");
  PrintMessage("BACKSPACE: Delete previous character");
}

}  // namespace

// The caller owns the returned character and must delete it. Null is returned only when the object
// cannot be made or initialized; a template that does not load is replaced by defaults.
CPCObject* CGame::LoadPCTemplate() {
  auto* pc = new (std::nothrow) CPCObject;
  if (!pc || !pc->Init()) {
    delete pc;
    return nullptr;
  }
  PCLoadInfo info;
  // Capped at 32767 because MinInvSize is filled from a 16-bit value, and a larger count would
  // turn negative in the cast.
  if (ItemDefs) info.MinInvSize = static_cast<int16_t>(ItemDefs->GetSize() > 32767 ? 32767 : ItemDefs->GetSize());
  char path[64];
  // The order matters: LoadPC runs only after the path has been built completely.
  if (!BuildDataPath(path, sizeof path, ScenarioNum, "pc.dat") || !LoadPC(pc, path, &info)) {
    PrintMessage("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
    pc->BaseMoveTerrain = kTerrainLand;
  }
  return pc;
}

// Returns the interface mode to hand back to ShowMainTD. The mode is read before it is set to 0.
// When the full-screen display is already current nothing is switched, and a nested call gets the
// mode as the outer call left it, normally 0.
uint8_t CGame::ShowFSTD() {
  const uint8_t mode = UIControl ? UIControl->UIMode : 0;
  if (FSTextDisplay && GetCurrentTD() != FSTextDisplay) {
    if (UIControl) UIControl->UIMode = 0;
    SwitchTD(FSTextDisplay);
    FSTextDisplay->Redraw();
    FSTextDisplay->ShowCaret();
  }
  return mode;
}

// Does nothing when the main display is already current, so a second call in a row neither redraws
// nor changes the mode.
void CGame::ShowMainTD(uint8_t mode) {
  if (MainTextDisplay && GetCurrentTD() != MainTextDisplay) {
    SwitchTD(MainTextDisplay);
    if (UIControl) UIControl->UIMode = mode;
    MainTextDisplay->Redraw();
  }
}

int CGame::CreateCharInstructionsFS() {
  if (CTextDisplay* td = GetCurrentTD()) td->Clear();
  PrintInstructionsHead(this);
  PrintMessage("ESCAPE: Erase line");
  PrintMessage("RETURN: Complete entry or if no entry then cancel");
  PrintMessage("CTRL UP/DOWN: Scroll screen by line");
  PrintMessage("PAGE UP/DOWN: Scroll screen by page");
  PrintMessage("%s", "");
  PrintMessage("NOTES:");
  PrintMessage("- Any attribute mistakes will restart all");
  PrintMessage("- Any mistakes elsewhere will restart the line");
  PrintMessage("%s", "");
  TDPressAnyKey();
  return 1;
}

// Shown from the menu and again at the start of CreateCharInputFSv2, which draws its form only
// after the key press.
int CGame::CreateCharInstructionsFSv2() {
  if (CTextDisplay* td = GetCurrentTD()) td->Clear();
  PrintInstructionsHead(this);
  PrintMessage("ESCAPE: Cancel");
  PrintMessage("RETURN: Go to next entry");
  PrintMessage("UP/DOWN: Navigate between entries");
  PrintMessage("CTRL UP/DOWN: Scroll screen by line");
  PrintMessage("PAGE UP/DOWN: Scroll screen by page");
  PrintMessage("%s", "");
  PrintMessage("NOTES:");
  PrintMessage("- All values must be complete to verify");
  PrintMessage("- Empty values are valid for navigation purposes");
  PrintMessage("- No text, space, and 0 are some empty values");
  PrintMessage("- The line will reset for an invalid value");
  PrintMessage("- Some text is automatically corrected");
  PrintMessage("- Points update only when changing entries");
  PrintMessage("%s", "");
  TDPressAnyKey();
  return 1;
}

// Returns 1 with a character the caller then owns, 2 for a cancel and 0 for a failure. In the last
// two cases *character is null and the character being built has been deleted.
int CGame::CreateCharacter(CPCObject** character) {
  if (!character) {
    PrintMessage("ERROR (CreateCharacter): Missing param(s)");
    return 0;
  }
  *character = nullptr;
  // There are six attributes and the prompt takes an answer of 0 as a cancel, so fewer than 6
  // points could not be spread over all of them.
  if (static_cast<int16_t>(CCPoints) < 6) {
    PrintMessage("ERROR (CreateCharacter): Invalid point total defined: %d", static_cast<int16_t>(CCPoints));
    return 0;
  }
  CPCObject* pc = LoadPCTemplate();
  if (!pc) return 0;
  const uint8_t oldMode = ShowFSTD();
  int key = 0;
  // The instruction screens clear the display, so the menu is drawn again after each of them. Any
  // other key leaves the loop.
  for (;;) {
    CTextDisplay* td = GetCurrentTD();
    if (td) {
      td->Clear();
      td->SetRowAligned(0.25, 11);
      td->PrintAligned(0.5, "Character Creation", 1);
      td->NewLine();
      // The text handed over is the longest of the menu lines printed below, so the margin suits
      // the whole block.
      td->SetMarginAligned(0.5, "2: Quick instructions, traditional");
    } else {
      PrintMessage("Character Creation");
      PrintMessage("%s", "");
    }
    PrintMessage("E: Enhanced interface");
    PrintMessage("T: Traditional interface");
    PrintMessage("P: Prompt interface");
    PrintMessage("1: Quick instructions, enhanced");
    PrintMessage("2: Quick instructions, traditional");
    PrintMessage("(Any other key to cancel)");
    PrintMessage("%s", "");
    PrintMessageNNL("CHOICE: ");
    key = WaitInputKey();
    // The margin goes back to 0 before the next screen prints.
    if (td) td->SetColumnMargin(0);
    if (key == '1') {
      CreateCharInstructionsFSv2();
    } else if (key == '2') {
      CreateCharInstructionsFS();
    } else {
      break;
    }
  }
  int result = 2;
  if (key == 'P') {
    // The prompt interface works with plain messages, so the main display comes back before it
    // starts.
    ShowMainTD(oldMode);
    result = CreateCharInputPrompt(pc);
  } else if (key == 'T' || key == 'E') {
    result = key == 'T' ? CreateCharInputFS(pc) : CreateCharInputFSv2(pc);
    // The forms call ShowFSTD themselves while the full-screen display is already current, so the
    // mode they restore is the 0 set above. The real one is put back here.
    if (UIControl) UIControl->UIMode = oldMode;
  } else {
    ShowMainTD(oldMode);
    delete pc;
    return 2;
  }
  // The forms leave the full-screen display current: the caller's messages
  // go to the main display again.
  ShowMainTD(oldMode);
  if (result == 1) {
    // The derived values need race, class and gender, so they are set only after a complete entry.
    if (CreateCharSetSecStats(pc)) {
      *character = pc;
      return 1;
    }
    delete pc;
    return 0;
  }
  delete pc;
  return result == 2 ? 2 : 0;
}

// Returns 1 when everything is entered, 2 for a cancel and 0 for a failure. Answers go straight
// into the character, so a cancel leaves it partly filled; CreateCharacter then deletes it.
int CGame::CreateCharInputPrompt(CPCObject* pc) {
  if (!pc || !pc->Creature || !pc->Creature->Def) return 0;
  PrintMessage("*** Character Creation ***");
  PrintMessage("(Use return or 0 to exit)");
  PrintMessage("%s", "");
  std::string name;
  if (!AskLine("Name? ", &name)) return 2;
  SetOwnedString(&pc->Creature->Def->Name, name.c_str());

  struct Choice {
    const char* title;
    const char* question;
    CVPIList* list;
  } choices[3] = {{"Classes:", "Class? ", ClassDefs},
                  {"Races:", "Race? ", RaceDefs},
                  {"Genders:", "Gender? ", GenderDefs}};
  for (int c = 0; c < 3; ++c) {
    int id = 0;
    void* found = nullptr;
    // An unknown number shows the list again and repeats the question.
    do {
      PrintMessage("%s", choices[c].title);
      if (!PrintClassDefList(choices[c].list)) return 0;
      if (!AskNumber(choices[c].question, &id)) return 2;
      // The range is checked before the cast to 16 bits; otherwise 65537 would pass as 1.
      found = id > 0 && id <= 65535 ? choices[c].list->GetByID(static_cast<uint16_t>(id)) : nullptr;
    } while (!found);
    if (c == 0) {
      pc->ClassID = static_cast<uint16_t>(id);
      // The class is also kept as a pointer because CreateCharSetSecStats reads it from there,
      // while it finds race and gender by their numbers.
      pc->Class = static_cast<CGClassDef*>(found);
    } else if (c == 1) {
      pc->RaceID = static_cast<uint16_t>(id);
    } else {
      pc->GenderID = static_cast<uint8_t>(id);
    }
  }

  // Asked as STR, AGI, STA, CHA, WIS, INT; stored in attribute order.
  static const char* const kQuestions[6] = {"STR? ", "AGI? ", "STA? ", "CHA? ", "WIS? ", "INT? "};
  // The fourth question, CHA, has index 3 and fills slot 5.
  static const int kSlots[6] = {0, 1, 2, 5, 4, 3};
  const int minimum = CCMinAttrib;
  const int maximum = CCMaxAttrib;
restart:
  PrintMessage("Attributes:");
  int points = static_cast<int16_t>(CCPoints);
  for (int i = 0; i < 6;) {
    PrintMessage("Points remaining: %d", points);
    int v = 0;
    if (!AskNumber(kQuestions[i], &v)) return 2;
    if (v < minimum) {
      PrintMessage("Minimum of %d; please try again.", minimum);
      // The index has not moved, so the same attribute is asked again.
      continue;
    }
    if (maximum != 0 && v > maximum) {
      PrintMessage("Maximum of %d; please try again.", maximum);
      continue;
    }
    if (points - v < 0) {
      PrintMessage("Points spent exceeds maximum; please try again.");
      // Overspending starts all six over with the full points, since earlier answers may have left
      // too little for the rest.
      goto restart;
    }
    points -= v;
    pc->Attributes[kSlots[i]] = static_cast<int16_t>(v);
    ++i;
  }
  // Points left over after the last attribute are not an error.
  return 1;
}
