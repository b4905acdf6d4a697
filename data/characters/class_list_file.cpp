// The loader of "classes.dat": the class, race and gender lists, and their freeing.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/characters/class_def.h"
#include "data/definitions/object_defs.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/sized_lists.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

namespace {

// Reads one list of class, race or gender records from a text file into a CVPIList. ReadList seeks
// the list and its count, then takes one word at a time: a "C:" line creates a record, and the
// keyed lines after it fill that record through ReadKey. A branch that goes on reading must use up
// its line, because the next word is taken from wherever the file stands. A failure frees the
// whole list, so the caller gets either the finished list or null.
void SkipLine(FILE* file) {
  int c;
  while ((c = fgetc(file)) != EOF && c != '\n') {
  }
}

// The rest of the current line, without its line break; empty at the end.
void ReadRest(FILE* file, char* out, size_t outSize) {
  // fgets leaves the buffer untouched at the end of the file, so it is made an empty string
  // beforehand.
  out[0] = 0;
  if (!fgets(out, static_cast<int>(outSize), file)) return;
  size_t n = strlen(out);
  if (n > 0 && out[n - 1] == '\n') {
    out[n - 1] = 0;
  } else if (!feof(file)) {
    SkipLine(file);  // a line longer than the buffer keeps only its start
  }
}

// Passes over a block comment: lines up to one whose first word is "*/".
void SkipBlock(FILE* file) {
  SkipLine(file);
  char line[512];
  while (fgets(line, sizeof line, file)) {
    char word[512];
    if (sscanf(line, "%511s", word) == 1 && strcmp(word, "*/") == 0) {
      if (!strchr(line, '\n')) SkipLine(file);
      return;
    }
    // The tail of an overlong line is dropped; otherwise the next fgets would take it for a new
    // line, and its first word could end the block too early.
    if (!strchr(line, '\n')) SkipLine(file);
  }
}

// Uses up the whole line even when it fails. Numbers beyond count are ignored, and those read
// before a failure stay in values.
bool ReadNumbers(FILE* file, int* values, int count) {
  char line[512];
  ReadRest(file, line, sizeof line);
  const char* p = line;
  for (int i = 0; i < count; ++i) {
    int used = 0;
    // %n stores how many characters were used and is not counted in the result. For "10 -3" the
    // first pass uses 2 characters and the second starts at " -3".
    if (sscanf(p, "%d%n", &values[i], &used) != 1) return false;
    p += used;
  }
  return true;
}

// Only the low bits are kept: 300 becomes 44 and -1 becomes 255.
uint8_t Byte(int v) { return static_cast<uint8_t>(static_cast<uint16_t>(v)); }
int16_t Word(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The words of a list, matched whole and in their case: the list's own,
// then a record's keys (kAttrib on).
enum class Key {
  kNone,
  kList,
  kBlock,
  kRecord,
  // ReadList tells record keys from list words by comparing with this value, so a new record key
  // belongs after it and a new list word before it.
  kAttrib,
  kBCStats,
  kLCStats,
  kBSaves,
  kLSaves,
  kPLSaves,
  kSPMod,
  kCasterDurMod,
  kCPCMMax,
  kItemTypes,
  kSpells,
  kStSpells,
  kLevelType,
  kPLAC,
  kPLAB,
  kPLDDB,
  kSPAttrib,
  kCasterType,
  kCasterSaveMod,
  kTraps,
};

Key FindKey(const char* word) {
  // Being static, the table is built on the first call and shared by later ones.
  static const KeywordTable<Key> kKeys({{"LIST:", Key::kList},
                                        {"/*", Key::kBlock},
                                        {"C:", Key::kRecord},
                                        {"ATTRIB:", Key::kAttrib},
                                        {"BCSTATS:", Key::kBCStats},
                                        {"LCSTATS:", Key::kLCStats},
                                        {"BSAVES:", Key::kBSaves},
                                        {"LSAVES:", Key::kLSaves},
                                        {"PLSAVES:", Key::kPLSaves},
                                        {"SPMOD:", Key::kSPMod},
                                        {"CASTERDURMOD:", Key::kCasterDurMod},
                                        {"CPCMMAX:", Key::kCPCMMax},
                                        {"ITEMTYPES:", Key::kItemTypes},
                                        {"SPELLS:", Key::kSpells},
                                        {"STSPELLS:", Key::kStSpells},
                                        {"LEVELTYPE:", Key::kLevelType},
                                        {"PLAC:", Key::kPLAC},
                                        {"PLAB:", Key::kPLAB},
                                        {"PLDDB:", Key::kPLDDB},
                                        {"SPATTRIB:", Key::kSPAttrib},
                                        {"CASTERTYPE:", Key::kCasterType},
                                        {"CASTERSAVEMOD:", Key::kCasterSaveMod},
                                        {"TRAPS:", Key::kTraps}},
                                       Key::kNone);
  return kKeys.Find(word);
}

// The byte field a one-number key sets; null for any other key.
uint8_t* ByteField(Key key, CGClassDef* c) {
  switch (key) {
    case Key::kLevelType: return &c->LevelType;
    case Key::kPLAC: return &c->LevelACDiv;
    case Key::kPLAB: return &c->LevelABDiv;
    case Key::kPLDDB: return &c->LevelDDBDiv;
    case Key::kSPAttrib: return &c->SPAttrib;
    case Key::kCasterType: return &c->CasterType;
    case Key::kCasterSaveMod: return &c->CasterSaveMod;
    case Key::kTraps: return &c->Traps;
    default: return nullptr;
  }
}

// One key of the record (kAttrib on); false when its value cannot be read.
bool ReadKey(FILE* file, Key key, CGClassDef* c) {
  int v[6];
  if (key == Key::kAttrib) {
    if (!ReadNumbers(file, v, 6)) return false;
    for (int i = 0; i < 6; ++i) c->AttribMods[i] = Word(v[i]);
  } else if (key == Key::kBCStats || key == Key::kLCStats) {
    if (!ReadNumbers(file, v, 6)) return false;
    const bool base = key == Key::kBCStats;
    // The order of these pointers is the order of the numbers on the line: "BCSTATS: 8 0 1 1 6 0"
    // sets HPMod 8, ABMod 1, DiceMod 1 and SidesMod 6, and the other two to 0.
    int16_t* out[6] = {base ? &c->HPMod : &c->LevelHP,       base ? &c->ACMod : &c->LevelAC,
                       base ? &c->ABMod : &c->LevelAB,       base ? &c->DiceMod : &c->LevelDice,
                       base ? &c->SidesMod : &c->LevelSides, base ? &c->DDBMod : &c->LevelDDB};
    for (int i = 0; i < 6; ++i) *out[i] = Word(v[i]);
  } else if (key == Key::kBSaves || key == Key::kLSaves) {
    if (!ReadNumbers(file, v, 3)) return false;
    int16_t* out = key == Key::kBSaves ? c->SaveMods : c->LevelSaves;
    for (int i = 0; i < 3; ++i) out[i] = Word(v[i]);
  } else if (key == Key::kPLSaves) {
    if (!ReadNumbers(file, v, 3)) return false;
    for (int i = 0; i < 3; ++i) c->LevelSaveDivs[i] = Byte(v[i]);
  } else if (key == Key::kSPMod || key == Key::kCasterDurMod) {
    if (!ReadNumbers(file, v, 2)) return false;
    if (key == Key::kSPMod) {
      c->SPMod = Byte(v[0]);
      c->SPLevelMod = Byte(v[1]);
    } else {
      c->CasterDurMod[0] = Byte(v[0]);
      c->CasterDurMod[1] = Byte(v[1]);
    }
  } else if (key == Key::kCPCMMax) {
    if (!ReadNumbers(file, v, 2)) return false;
    c->PCMMax[0] = Word(v[0]);
    c->PCMMax[1] = Word(v[1]);
  } else if (key == Key::kItemTypes) {
    // A repeated key replaces the earlier array. The pointer is cleared as well, so that the
    // record does not keep a freed array while the read can still fail.
    delete[] c->ItemTypes;
    c->ItemTypes = nullptr;
    if (!ReadSizedByteArray(file, &c->ItemTypes, &c->ItemTypeCount, 256)) {
      PrintMessage("ERROR (LoadCreateClassList ITEMTYPES): Failed");
      return false;
    }
    // The array is read straight from the file, not from a line buffer, so the remainder of its
    // line has to be dropped here.
    SkipLine(file);
  } else if (key == Key::kSpells || key == Key::kStSpells) {
    const bool start = key == Key::kStSpells;
    uint16_t** array = start ? &c->StartSpells : &c->Spells;
    int16_t* count = start ? &c->StartSpellCount : &c->SpellCount;
    delete[] * array;
    *array = nullptr;
    if (!ReadSizedWordArray(file, array, count, 4096)) {
      PrintMessage(start ? "ERROR (LoadCreateClassList STARTSPELLS): Failed"
                         : "ERROR (LoadCreateClassList SPELLS): Failed");
      return false;
    }
    SkipLine(file);
  } else {
    uint8_t* byteField = ByteField(key, c);
    if (!byteField) {
      SkipLine(file);  // a word of no key
      return true;
    }
    if (!ReadNumbers(file, v, 1)) return false;
    *byteField = Byte(v[0]);
  }
  return true;
}

CVPIList* ReadList(FILE* file, const char* section) {
  if (section && !SeekKeyword(file, section)) return nullptr;
  if (!SeekKeyword(file, "LIST:")) return nullptr;
  int count = 0;
  if (fscanf(file, "%d", &count) != 1) return nullptr;
  SkipLine(file);
  auto* list = new (std::nothrow) CVPIList;
  // Deleting null does nothing, so one branch serves both a failed allocation and a failed Init.
  if (!list || !list->Init(count, 0)) {
    delete list;
    return nullptr;
  }
  // The record that key lines apply to; it belongs to the list.
  CGClassDef* last = nullptr;
  bool failed = false;
  char word[512];
  while (fscanf(file, "%511s", word) == 1) {
    const Key key = FindKey(word);
    // The next "LIST:" belongs to another list and ends this one.
    if (key == Key::kList) break;
    if (word[0] == '#') {
      SkipLine(file);
    } else if (key == Key::kBlock) {
      SkipBlock(file);
    } else if (key == Key::kRecord) {
      char rest[512];
      ReadRest(file, rest, sizeof rest);
      unsigned id = 0, tile = 0;
      int xp = 0;
      char name[256];
      int got = sscanf(rest, "%u %255s %u %d", &id, name, &tile, &xp);
      // sscanf gives EOF for an empty rest and 0 when the rest does not begin with a number; in
      // both cases the line is passed over and last stays as it was.
      if (got <= 0) continue;  // an empty rest
      // One to three readable values fail the load just as a failed allocation does. The name is a
      // single word: "3 Dark Elf 5 100" stops at "Elf" with got at 2.
      auto* record = got == 4 ? new (std::nothrow) CGClassDef : nullptr;
      if (!record) {
        failed = true;
        break;
      }
      SetOwnedString(&record->Name, name);
      record->ClassTile = Word(static_cast<int>(tile));
      record->XPBase = xp;
      // A list filled past its count overwrites its oldest records.
      const int32_t pos = list->GetRotatingPos();
      // The old record is looked up before Add puts the new one in its place, but deleted only
      // after Add has succeeded. After a failed Add it is still in the list, and FreeClassDefList
      // deletes it there.
      CGClassDef* replaced = pos < list->GetSize() ? static_cast<CGClassDef*>(list->Get(pos)) : nullptr;
      if (!list->Add(static_cast<uint16_t>(id), record)) {
        // The list did not take the record, so freeing the list would not reach it.
        delete record;
        failed = true;
        break;
      }
      delete replaced;
      last = record;
      continue;
    } else if (key >= Key::kAttrib) {
      // A key before the first record has nothing to fill and fails the load.
      if (!last || !ReadKey(file, key, last)) {
        failed = true;
        break;
      }
    } else {
      SkipLine(file);
    }
  }
  // A read error ends the loop just as the end of the file does, so ferror is needed to tell them
  // apart.
  if (failed || ferror(file)) {
    FreeClassDefList(list);
    return nullptr;
  }
  return list;
}

}  // namespace

CVPIList* LoadCreateClassList(const char* path, const char* section) {
  DebugPrint("Loading class/%s definitions", section ? section : "");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) return nullptr;
  CVPIList* list = ReadList(file, section);
  fclose(file);
  return list;
}

CVPIList* LoadClassList(uint16_t scenario, const char* section) {
  char path[64];
  if (!BuildDataPath(path, sizeof path, scenario, "classes.dat")) return nullptr;
  return LoadCreateClassList(path, section);
}

void FreeClassDefList(CVPIList* list) {
  if (!list) return;
  // The list stores untyped pointers, so the cast is needed for the record's destructor to run.
  // Empty slots do no harm, as deleting null does nothing.
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<CGClassDef*>(list->Get(i));
  delete list;
}
