// The two full-screen creation forms on the full-screen text display: the
// traditional form, filled line by line, and the enhanced form, whose eleven
// entries are visited in any order and corrected as they are left; and the
// stepwise line entry the enhanced form reads its text with.
#include "world/character/character_forms.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "world/game.h"

namespace {

constexpr uint32_t kKeyBackspace = 8;
constexpr uint32_t kKeyReturn = 13;
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeySpace = 32;
// As characters, 38 and 40 are "&" and "(", so these codes mean arrows only when the key did not
// arrive as a character. GetCCString tests for that.
constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyDown = 40;
constexpr uint16_t kBadInputSound = 9;

// Screen order of the attribute lines and the attribute each one fills.
const char* const kAttributeLabels[6] = {"STRENGTH.......", "AGILITY........", "STAMINA........",
                                         "CHARISMA.......", "WISDOM.........", "INTELLIGENCE..."};
const int kAttributeSlots[6] = {0, 1, 2, 5, 4, 3};  // STR AGI STA CHA WIS INT

// A place on the display: its buffer line and column.
struct Field {
  int line = 0;
  int column = 0;
};

// Filled by DrawFormScreen and read by both forms to place the cursor, so it has to be refreshed
// with each redraw.
struct FormScreen {
  Field points;
  Field attributes[6];
  Field gender, race, type, name, answer;
};

// Called right after a label is printed, so the field begins where the label ends.
Field Here(const CTextDisplay* td) {
  uint16_t column = 0;
  td->GetCursor(nullptr, &column);
  return {td->GetLine(), column};
}

void GoTo(CTextDisplay* td, const Field& f) { td->SetLineColumn(f.line, f.column); }

void PrintAt(CTextDisplay* td, const Field& f, const char* text) {
  GoTo(td, f);
  td->Print(text, 0, 0);
}

// Draws the form on the cleared display and notes where its fields are; 0
// when the race or class list is missing.
int DrawFormScreen(CGame* game, CTextDisplay* td, FormScreen* s) {
  if (!game->RaceDefs || !game->ClassDefs) return 0;
  td->Clear();
  td->SetColumnMargin(0);
  td->PrintAligned(0.5, "PLAYER GENERATION :", 1);
  td->PrintAligned(0.5, "POINTS LEFT TO DISTRIBUTE :   ", 0);
  s->points = Here(td);
  // The label ends in three spaces. Going back two puts the number one space after the colon.
  s->points.column -= 2;
  td->NewLine();
  td->NewLine();
  for (int i = 0; i < 6; ++i) {
    // The first label sets the margin and the others start from it. All six are 15 characters
    // wide, which lines up their entry fields.
    if (i == 0)
      td->PrintAlignedMargin(0.5, kAttributeLabels[i], 0);
    else
      td->Print(kAttributeLabels[i], 0, 0);
    s->attributes[i] = Here(td);
    td->NewLine();
  }
  td->NewLine();
  td->PrintAlignedMargin(0.5, " M/F-", 0);
  s->gender = Here(td);
  td->NewLine();
  td->Print("RACE-", 0, 0);
  s->race = Here(td);
  td->NewLine();
  td->Print("TYPE-", 0, 0);
  s->type = Here(td);
  td->NewLine();
  td->Print("NAME-", 0, 0);
  s->name = Here(td);
  td->NewLine();
  td->NewLine();
  td->SetColumnMargin(0);
  td->PrintAligned(0.5, "SATISFACTORY (Y/N)-", 0);
  s->answer = Here(td);
  td->NewLine();
  td->NewLine();
  // Remembered so that the classes can start on the same line as the races, beside them.
  const int listLine = td->GetLine();
  td->PrintAlignedMargin(0.25, "RACES:", 1);
  td->SetColumnMargin(td->GetMargin() + 1);
  PrintClassDefList(game->RaceDefs);
  td->SetColumnMargin(0);
  // Back up to the line where the race list began.
  td->SetBufferLine(listLine);
  td->PrintAlignedMargin(0.75, "CLASSES:", 1);
  td->SetColumnMargin(td->GetMargin() + 1);
  PrintClassDefList(game->ClassDefs);
  td->SetColumnMargin(0);
  return 1;
}

// Writes the points, highlighted, in a five-column field.
void ShowPoints(CTextDisplay* td, const Field& f, int points, bool padded) {
  char text[16];
  GoTo(td, f);
  td->SetAttribute(1);
  if (padded) {
    // At least two digits, padded to five columns: 7 becomes "07" and three spaces, which wipes
    // out a longer number shown before.
    std::snprintf(text, sizeof text, "%-5.2d", points);
    td->Print(text, 0, 5);
  } else {
    // The other way to the same picture: blank the five columns, write the number, then put the
    // cursor behind the field.
    td->Print("     ", 0, 5);
    std::snprintf(text, sizeof text, "%.2d", points);
    PrintAt(td, f, text);
    td->SetColumn(f.column + 5);
  }
  td->SetAttribute(1);
}

// The gender whose name begins with the key's letter, in either case (keys
// come as capital letters: a name in small letters could not be chosen
// otherwise); 0 for none.
uint16_t GenderByKey(CVPIList* genders, int key) {
  // The range is checked first because isalpha is defined only for unsigned char values and EOF.
  if (!genders || key <= 0 || key > 255 || !std::isalpha(key)) return 0;
  const int wanted = std::toupper(key);
  for (int32_t i = 0; i < genders->GetSize(); ++i) {
    auto* g = static_cast<CGClassDef*>(genders->Get(i));
    // When several names share a first letter, the first in the list is taken.
    if (g && g->Name && std::toupper(static_cast<unsigned char>(g->Name[0])) == wanted) return genders->GetID(i);
  }
  return 0;
}

void PrintGenderLetter(CTextDisplay* td, const Field& f, CVPIList* genders, uint16_t id) {
  auto* g = static_cast<CGClassDef*>(genders->GetByID(id));
  // Shows the first letter as the name has it, not as it was typed; without a name it shows a
  // space.
  char letter[2] = {g && g->Name ? g->Name[0] : ' ', 0};
  PrintAt(td, f, letter);
}

// The identifier typed, when the list has it; 0 otherwise.
uint16_t ListID(CVPIList* list, int v) {
  // Rejects numbers that do not fit 16 bits, which the cast below would otherwise turn into some
  // other identifier.
  if (!list || v <= 0 || v > 65535) return 0;
  return list->GetByID(static_cast<uint16_t>(v)) ? static_cast<uint16_t>(v) : 0;
}

// The leading digits of a text as a number (0 when none).
int LeadingNumber(const char* text) {
  // "12a" gives 12. "-5" gives 0, which the enhanced form treats as empty.
  int v = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Stops long before the multiplication could overflow an int.
    if (v > 99999) break;
  }
  return v;
}

}  // namespace

// Reads one entry and reports in *key how it ended: Return, Up, Down, Escape, or 0 for a quit
// request. The result is 0 only on a failure, and *key is then not set. The text stays in the
// buffer however the entry ended, so the caller can still use it after an arrow key.
int GetCCString(char* buffer, int bufferSize, uint32_t* key, CTextInput* input, int maximum, int showExisting) {
  if (!buffer || bufferSize < 1 || !key || !input) {
    PrintMessage("ERROR (GetCCString): Missing parameter(s)");
    return 0;
  }
  // Guarantees a terminator before text already in the buffer is shown.
  buffer[bufferSize - 1] = 0;
  int length = 0;
  if (!CGetStringInit(buffer, &length, showExisting)) return 0;
  uint32_t ending = 0;
  for (;;) {
    uint32_t k = 0;
    uint8_t isCharacter = 0;
    const int got = CGetStringGetKey(&k, &isCharacter);
    if (!got) return 0;
    if (got == 2) break;  // a quit request
    const bool arrow = !isCharacter && (k == kKeyUp || k == kKeyDown);
    // Once the text is full, only keys that delete or end the entry get through; others are
    // dropped. A maximum of 0 or less turns this test off.
    if (maximum > 0 && length >= maximum && !arrow && k != kKeyBackspace && k != kKeyReturn && k != kKeyEscape)
      continue;
    // These keys end the entry here and never reach CGetStringProcessKey.
    if (k == kKeyEscape || arrow) {
      ending = k;
      break;
    }
    const int r = CGetStringProcessKey(buffer, &length, k, isCharacter, bufferSize);
    if (!r) return 0;
    if (r == 2) {
      ending = kKeyReturn;
      break;
    }
  }
  if (!CGetStringEnd(buffer, length)) return 0;
  *key = ending;
  return 1;
}

// Returns 1 for an accepted form, 2 for a cancel and 0 for a failure. Values go into the character
// as each line is completed, so after a cancel it may be partly changed.
int CGame::CreateCharInputFS(CPCObject* pc) {
  if (!pc || !pc->Creature || !pc->Creature->Def) return 0;
  const uint8_t oldMode = ShowFSTD();
  CTextDisplay* td = GetCurrentTD();
  // -1 means the form is still being filled in; any other value ends the loops.
  int result = td ? -1 : 0;
  while (result < 0) {
    FormScreen s;
    if (!DrawFormScreen(this, td, &s)) {
      result = 0;
      break;
    }
    int points = static_cast<int16_t>(CCPoints);
    ShowPoints(td, s.points, points, false);
    bool restart = false;
    for (int i = 0; i < 6 && !restart && result < 0; ++i) {
      GoTo(td, s.attributes[i]);
      const char* line = GetInputString(5);
      if (!line || !*line) {
        result = 2;
        break;
      }
      const int v = std::atoi(line);
      // The last test compares with the points still left: with 8 left, 9 is refused.
      if (v < CCMinAttrib || (CCMaxAttrib != 0 && v > CCMaxAttrib) || v > points) {
        PlaySoundEffect(kBadInputSound, 0);
        restart = true;
        break;
      }
      points -= v;
      pc->Attributes[kAttributeSlots[i]] = static_cast<int16_t>(v);
      ShowPoints(td, s.points, points, false);
    }
    // Draws the form anew and starts again from the full points; the second pass overwrites the
    // attributes already stored.
    if (restart) continue;
    if (result >= 0) break;

    GoTo(td, s.gender);
    uint16_t gender = 0;
    while (!gender) {
      const int key = WaitInputKey();
      // Return or 0 cancels; other keys that match no gender, Escape among them, are ignored and
      // the wait goes on.
      if (key == 0 || key == static_cast<int>(kKeyReturn)) break;
      gender = GenderByKey(GenderDefs, key);
    }
    if (!gender) {
      result = 2;
      break;
    }
    PrintGenderLetter(td, s.gender, GenderDefs, gender);
    pc->GenderID = static_cast<uint8_t>(gender);

    CVPIList* lists[2] = {RaceDefs, ClassDefs};
    const Field* fields[2] = {&s.race, &s.type};
    // Race first, then type. Each is asked until the list has the number or an empty line cancels.
    for (int c = 0; c < 2 && result < 0; ++c) {
      uint16_t id = 0;
      while (!id) {
        GoTo(td, *fields[c]);
        const char* line = GetInputString(3);
        if (!line || !*line) {
          result = 2;
          break;
        }
        id = ListID(lists[c], std::atoi(line));
        // Blanks the three columns the entry can take before it is read again.
        if (!id) PrintAt(td, *fields[c], "   ");
      }
      if (result >= 0) break;
      if (c == 0) {
        pc->RaceID = id;
      } else {
        pc->ClassID = id;
        // Set together with the number, because CreateCharSetSecStats reads the class through this
        // pointer.
        pc->Class = static_cast<CGClassDef*>(ClassDefs->GetByID(id));
      }
    }
    if (result >= 0) break;

    GoTo(td, s.name);
    const char* name = GetInputString(32);
    if (!name || !*name) {
      result = 2;
      break;
    }
    SetOwnedString(&pc->Creature->Def->Name, name);

    GoTo(td, s.answer);
    for (;;) {
      const int key = WaitInputKey();
      if (key == 0 || key == static_cast<int>(kKeyReturn)) {
        result = 2;
        break;
      }
      if (key == 'Y') {
        PrintAt(td, s.answer, "Y");
        result = 1;
        break;
      }
      if (key == 'N') {
        PrintAt(td, s.answer, "N");
        // Leaves only the key loop. The result is still -1, so the outer loop clears the form and
        // begins again.
        break;  // the whole form again
      }
    }
  }
  ShowMainTD(oldMode);
  return result;
}

// Same results as CreateCharInputFS, but the entries are collected in local variables and reach
// the character only on a complete Y. A cancel or failure leaves the character unchanged.
int CGame::CreateCharInputFSv2(CPCObject* pc) {
  CTextInput* input = GetCurrentInput();
  if (!input || !pc || !pc->Creature || !pc->Creature->Def) {
    PrintMessage("ERROR (CreateCharInputFSv2): Failed");
    return 0;
  }
  // Clears a key still waiting in the input, so that it does not answer the first screen.
  input->keyReady = 0;
  input->charPending = 0;
  const uint8_t oldMode = ShowFSTD();
  CTextDisplay* td = GetCurrentTD();
  int result = td ? -1 : 0;
  if (td) CreateCharInstructionsFSv2();

  // Entries 1-6 the attributes in screen order, 7 the gender, 8 the race, 9
  // the type, 10 the name, 11 the answer.
  int values[10] = {};
  // Kept in step with values[9]: set, emptied and reset together with it.
  CGClassDef* classFound = nullptr;
  // Room for the 32 characters GetCCString is allowed below, plus the terminator.
  char name[33] = "";
  // Five digits and the terminator, shared by the number entries, which is why it is reloaded when
  // another entry is opened.
  char buffer[6] = "";
  int points = static_cast<int16_t>(CCPoints);
  int e = 1;
  bool redraw = true;
  // True loads the buffer from the stored value; false keeps the text as it stands for another
  // try.
  bool afresh = true;
  FormScreen s;
  while (result < 0) {
    if (redraw) {
      if (!DrawFormScreen(this, td, &s)) {
        result = 0;
        break;
      }
      ShowPoints(td, s.points, points, true);
      redraw = false;
      afresh = true;
    }
    if (e <= 6 || e == 8 || e == 9) {
      const Field& f = e <= 6 ? s.attributes[e - 1] : e == 8 ? s.race : s.type;
      if (afresh) {
        if (values[e])
          std::snprintf(buffer, sizeof buffer, "%d", values[e]);
        else
          buffer[0] = 0;
      }
      GoTo(td, f);
      uint32_t key = 0;
      if (!GetCCString(buffer, sizeof buffer, &key, input, 5, 1)) {
        result = 0;
        break;
      }
      if (key == 0 || key == kKeyEscape) {
        result = 2;
        break;
      }
      int next = e;
      if (key == kKeyReturn || key == kKeyDown)
        next = e + 1;
      else if (key == kKeyUp)
        next = e > 1 ? e - 1 : 1;
      // Up on the first entry has nowhere to go, so the text is kept and nothing is checked yet.
      if (next == e) {  // read again as it stands
        afresh = false;
        continue;
      }
      const int v = LeadingNumber(buffer);
      bool bad = false;
      bool pointsChanged = false;
      // An unchanged value needs no check. This is also what lets a corrected entry pass when
      // Return is pressed a second time.
      if (v != values[e]) {
        if (e <= 6) {
          const int minimum = CCMinAttrib;
          const int maximum = CCMaxAttrib;
          // The old value is handed back before the new one is tested. With 20 left and 10 stored,
          // typing 25 is allowed and leaves 5.
          if (values[e] > 0) points += values[e];
          int stored = 0;
          if (v == 0) {
            stored = 0;
          } else if (v < minimum) {
            // Too low a value is raised to the minimum if the points allow it, otherwise emptied:
            // with minimum 3, typing 2 stores 3. Too high a value is cut to the maximum in the
            // same way.
            stored = points >= minimum ? minimum : 0;
            bad = true;
          } else if (maximum != 0 && v > maximum) {
            stored = points >= maximum ? maximum : 0;
            bad = true;
          } else if (points - v < 0) {
            // Overspending empties the entry: with 5 left and 10 stored, typing 18 exceeds the 15
            // available, so 0 is stored and 15 points are shown.
            bad = true;
          } else {
            stored = v;
          }
          points -= stored;
          values[e] = stored;
          pointsChanged = true;
        } else {
          CVPIList* list = e == 8 ? RaceDefs : ClassDefs;
          const uint16_t id = v ? ListID(list, v) : 0;
          // An unknown number empties the entry and counts as a mistake; an entry left empty does
          // not.
          if (v && !id) bad = true;
          values[e] = id;
          if (e == 9) classFound = id ? static_cast<CGClassDef*>(ClassDefs->GetByID(id)) : nullptr;
        }
      }
      if (values[e] == 0) {
        // Text that amounts to nothing, such as "0" or letters, is wiped from the buffer and the
        // screen.
        if (buffer[0]) {
          buffer[0] = 0;
          PrintAt(td, f, "     ");
        }
      } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", values[e]);
        // Rewrites the field only when the text differs from the stored number, for example "007"
        // for 7. The padding to five columns covers what was typed.
        if (std::strcmp(text, buffer) != 0) {
          const size_t n = std::min(std::strlen(text), sizeof buffer - 1);
          std::memcpy(buffer, text, n);
          buffer[n] = 0;
          std::snprintf(text, sizeof text, "%-5d", values[e]);
          PrintAt(td, f, text);
        }
      }
      if (pointsChanged) ShowPoints(td, s.points, points, true);
      if (bad) {
        PlaySoundEffect(kBadInputSound, 0);
        // After a mistake the cursor stays on this entry, and the buffer already holds the
        // corrected text.
        afresh = false;
      } else {
        e = next;
        afresh = true;
      }
    } else if (e == 7) {
      GoTo(td, s.gender);
      const int key = WaitInputKey();
      if (key == 0 || key == static_cast<int>(kKeyEscape)) {
        result = 2;
      } else if (key == static_cast<int>(kKeyReturn) || key == static_cast<int>(kKeyDown)) {
        e = 8;
      } else if (key == static_cast<int>(kKeyUp)) {
        e = 6;
      } else if (key == static_cast<int>(kKeySpace) || key == '0') {
        // Space or 0 empties the gender and moves on. A key that fits nothing here changes neither
        // the value nor the entry.
        values[7] = 0;
        PrintAt(td, s.gender, " ");
        e = 8;
      } else if (const uint16_t id = GenderByKey(GenderDefs, key)) {
        values[7] = id;
        PrintGenderLetter(td, s.gender, GenderDefs, id);
        e = 8;
      }
      // The next number entry must load its own value, not the text left in the shared buffer.
      afresh = true;
    } else if (e == 10) {
      GoTo(td, s.name);
      uint32_t key = 0;
      // The name is edited in place, so it is still there when the entry is visited again.
      if (!GetCCString(name, sizeof name, &key, input, 32, name[0] != 0)) {
        result = 0;
        break;
      }
      if (key == 0 || key == kKeyEscape)
        result = 2;
      else if (key == kKeyReturn || key == kKeyDown)
        e = 11;
      else if (key == kKeyUp)
        e = 9;
      afresh = true;
    } else {
      GoTo(td, s.answer);
      const int key = WaitInputKey();
      // Return cancels here, although in the other entries it moves on.
      if (key == 0 || key == static_cast<int>(kKeyReturn) || key == static_cast<int>(kKeyEscape)) {
        result = 2;
      } else if (key == static_cast<int>(kKeyUp)) {
        e = 10;
      } else if (key == 'N') {
        // N empties all entries, returns the points and draws the form again from the first
        // attribute.
        for (int& v : values) v = 0;
        classFound = nullptr;
        name[0] = 0;
        points = static_cast<int16_t>(CCPoints);
        e = 1;
        redraw = true;
      } else if (key == 'Y') {
        // Every entry must be filled. Otherwise Y does nothing and the cursor stays here, so the
        // user can go back with Up.
        bool complete = name[0] != 0 && classFound;
        for (int i = 1; i <= 9; ++i) complete = complete && values[i] != 0;
        if (complete) {
          // Entries count from 1, so screen line i is values[i + 1]: CHARISMA is values[4] and
          // goes to slot 5.
          for (int i = 0; i < 6; ++i) pc->Attributes[kAttributeSlots[i]] = static_cast<int16_t>(values[i + 1]);
          pc->GenderID = static_cast<uint8_t>(values[7]);
          pc->RaceID = static_cast<uint16_t>(values[8]);
          pc->ClassID = static_cast<uint16_t>(values[9]);
          pc->Class = classFound;
          SetOwnedString(&pc->Creature->Def->Name, name);
          result = 1;
        }
      }
      afresh = true;
    }
  }
  ShowMainTD(oldMode);
  // Printed after the switch back, so the message does not land on the form.
  if (result == 0) PrintMessage("ERROR (CreateCharInputFSv2): Failed");
  return result;
}
