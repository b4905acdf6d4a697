// The complex spell list: its loader and its known-spell operations.
#include "data/characters/c_spell_list.h"

#include <cctype>
#include <cstring>
#include <new>

#include "data/decimal_text.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "script/script_file.h"

// The list owns its spells and its script. Each slot is emptied after the delete, so the base
// class is left with no pointer to a freed spell.
CGCSpellList::~CGCSpellList() {
  void** slots = GetList();
  for (int32_t i = 0; i < GetSize(); ++i) {
    delete static_cast<CGCSpell*>(slots[i]);
    slots[i] = nullptr;
  }
  FreeScript(Script);
}

void CGCSpellList::SetScript(CVPIList* script) {
  // The list takes over the script and frees the one before. Setting the same script again must
  // not free it, or the list would keep a dead pointer.
  if (Script != script) FreeScript(Script);
  Script = script;
}

namespace {

// Gives a new string that the caller must release with delete[], and moves the position past the
// closing quote. An empty name and "<NULL>" succeed with a null result; a missing quote or failed
// allocation returns false, also with null.
bool ScanQuotedName(const char** p, char** out) {
  *out = nullptr;
  const char* s = *p;
  while (*s == ' ' || *s == '\t') ++s;
  if (*s != '"') return false;
  const char* end = std::strchr(s + 1, '"');
  if (!end) return false;
  // Counts the characters between the quotes: for "Heal" the closing quote is 5 after the opening
  // one, which gives 4.
  const size_t n = static_cast<size_t>(end - s - 1);
  *p = end + 1;
  if (n == 0 || (n == 6 && !std::strncmp(s + 1, "<NULL>", 6))) return true;
  *out = new (std::nothrow) char[n + 1];
  if (!*out) return false;
  std::memcpy(*out, s + 1, n);
  (*out)[n] = '\0';
  return true;
}

// The words of the file, matched whole and in their case; a spell's own
// lines carry the name their messages give them.
enum class Key { kNone, kSpell, kSP, kRefID, kBValue };

// A SPELL line starts a spell, and the SP, REFID and BVALUE lines after it fill that same one. The
// first malformed line stops the reading, and the caller throws the whole list away.
bool ReadSpells(CDataFileReader& reader, CGCSpellList* list) {
  static const KeywordTable<Key> kKeys(
      {{"SPELL:", Key::kSpell}, {"SP:", Key::kSP}, {"REFID:", Key::kRefID}, {"BVALUE:", Key::kBValue}}, Key::kNone);
  CGCSpell* last = nullptr;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    const Key key = kKeys.Find(reader.PaddedKeyword());
    if (key == Key::kSpell) {
      const char* p = reader.RestOfLine();
      if (!p) {
        PrintMessage("ERROR (LoadCSpellList SPELL): Could not read line");
        return false;
      }
      uint16_t id = 0;
      char* name = nullptr;
      // Whichever scan fails, the name is still null, so nothing has to be freed here.
      if (!ScanU16(&p, &id) || !ScanQuotedName(&p, &name)) {
        PrintMessage("ERROR (LoadCSpellList SPELL): Argument underrun");
        return false;
      }
      auto* spell = new (std::nothrow) CGCSpell;
      if (!spell) {
        delete[] name;
        PrintMessage("ERROR (LoadCSpellList SPELL): Could not create complex spell object");
        return false;
      }
      // The spell takes the name over, so the failure path below deletes only the spell.
      spell->Name = name;
      // IDs count from 1 up to the size read at the head of the file; 0 and anything larger fail
      // the load.
      if (id < 1 || id > list->GetSize()) {
        delete spell;
        PrintMessage("ERROR (LoadCSpellList SPELL): Could not add object to list");
        return false;
      }
      // A spell given twice keeps the later one.
      delete static_cast<CGCSpell*>(list->Get(id));
      list->Set(id, spell);
      // Must follow the delete above: with a repeated ID, last may still point to the spell just
      // freed.
      last = spell;
      continue;
    }
    const char* field = key == Key::kSP       ? "SP"
                        : key == Key::kRefID  ? "REFID"
                        : key == Key::kBValue ? "BVALUE"
                                              : nullptr;
    // Unknown keywords are skipped with their line and are no error.
    if (!field) {
      reader.SkipLine();
      continue;
    }
    // A field line before the first SPELL line has nothing to fill and fails the load.
    if (!last) {
      PrintMessage("ERROR (LoadCSpellList %s): Spell object not defined", field);
      return false;
    }
    const char* p = reader.RestOfLine();
    if (!p) {
      PrintMessage("ERROR (LoadCSpellList %s): Could not read line", field);
      return false;
    }
    uint16_t v = 0;
    if (!ScanU16(&p, &v)) {
      PrintMessage("ERROR (LoadCSpellList %s): Argument underrun", field);
      return false;
    }
    // The three names begin with different letters, so the first one is enough to tell them apart.
    if (field[0] == 'S')
      last->SPCost = static_cast<uint8_t>(v);
    else if (field[0] == 'R')
      last->RefID = v;
    else
      last->BValue = static_cast<uint8_t>(v);
  }
  return true;
}

// The known spell at position i of the ids when it exists and is affordable.
CGCSpell* Affordable(CGCSpellList* list, const uint16_t* ids, int32_t i, int16_t points) {
  // An ID without a spell gives null, and a cost equal to the points still counts as affordable.
  auto* spell = RecordAt<CGCSpell>(list, ids[i]);
  return spell && spell->SPCost <= points ? spell : nullptr;
}

// Shared guard of the lookups below; each returns its own empty result when it fails.
bool Usable(CGCSpellList* list, const uint16_t* ids, int16_t count) { return list && ids && count >= 1; }

}  // namespace

CGCSpellList* LoadCSpellListFile(const char* path) {
  CDataFileReader reader;
  // A file that cannot be opened gives only a debug warning and null, while a malformed one is
  // reported as an error.
  if (!path || !reader.Open(path)) {
    DebugPrint("WARNING (LoadCSpellList): Could not open file: %s", path ? path : "");
    return nullptr;
  }
  auto* list = new (std::nothrow) CGCSpellList;
  if (!list) return nullptr;
  if (!reader.ReadListSizeOpt(list)) {
    PrintMessage("ERROR (LoadCSpellList): Could not get list");
    delete list;
    return nullptr;
  }
  // No partly filled list is ever handed out.
  if (!ReadSpells(reader, list)) {
    delete list;
    return nullptr;
  }
  return list;
}

CGCSpellList* LoadCSpellList(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof path, scenarioNum, "cspells.dat");
  return LoadCSpellListFile(path);
}

void FreeCSpellList(CGCSpellList* list) { delete list; }

// Mode 1 prints the spell IDs, other modes a running number that skips what is too dear. With IDs
// 4, 7, 9 and 7 too dear, mode 0 shows 1 and 2, mode 1 shows 4 and 9, and both return 2.
int ListCSpellsByID(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, uint8_t mode) {
  if (!Usable(list, ids, count)) return 0;
  int printed = 0;
  for (int32_t i = 0; i < count; ++i) {
    CGCSpell* spell = Affordable(list, ids, i, points);
    if (!spell) continue;
    ++printed;
    PrintMessage("%d: %s (%d SP)", mode == 1 ? ids[i] : printed, spell->Name ? spell->Name : "", spell->SPCost);
  }
  return printed;
}

int ListCSpells(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points) {
  return ListCSpellsByID(list, ids, count, points, 0);
}

// Turns the running number of a listing back into an index into ids. In that example n = 2 gives
// index 2, the spell 9. The points must be those used for the listing, or the numbers no longer
// match; -1 means there is no such entry.
int32_t GetListedCSpellPos(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, int32_t n) {
  if (!Usable(list, ids, count) || n < 1) return -1;
  int32_t seen = 0;
  for (int32_t i = 0; i < count; ++i)
    if (Affordable(list, ids, i, points) && ++seen == n) return i;
  return -1;
}

CGCSpell* GetListedCSpell(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, int32_t n) {
  int32_t pos = GetListedCSpellPos(list, ids, count, points, n);
  return pos < 0 ? nullptr : Affordable(list, ids, pos, points);
}

// Matches the start of a name without regard to case and returns the first hit in the order of
// ids. A final full stop asks for the whole name: "fire" may find Fireball, "fire." only Fire.
CGCSpell* FindCSpellByName(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, const char* text) {
  if (!Usable(list, ids, count) || !text || !*text) return nullptr;
  size_t n = std::strlen(text);
  const bool whole = text[n - 1] == '.';
  if (whole) --n;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (int32_t i = 0; i < count; ++i) {
    CGCSpell* spell = Affordable(list, ids, i, points);
    if (!spell || !spell->Name) continue;
    const size_t len = std::strlen(spell->Name);
    // Also keeps the comparison below within the spell's name.
    if (len < n || (whole && len != n)) continue;
    bool same = true;
    for (size_t k = 0; k < n && same; ++k) same = lower(spell->Name[k]) == lower(text[k]);
    if (same) return spell;
  }
  return nullptr;
}

// Null means either that the ID is not among the known ones or that its spell is missing or too
// dear; callers cannot tell these apart.
CGCSpell* GetKnownCSpell(CGCSpellList* list, const uint16_t* ids, int16_t count, int16_t points, uint16_t id) {
  if (!Usable(list, ids, count)) return nullptr;
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] == id) return Affordable(list, ids, i, points);
  return nullptr;
}
