// Encounter groups: the loader, the amounts of their entries and the lists
// of creature kinds and counts they build.
#include "data/characters/e_group.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/keyword_table.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"

namespace {

// Loads encounter groups and turns a group into a list of creature IDs with counts. LoadEGroupFile
// passes keyword lines to EGroupLoad::Line, and a "FILEIDREF:" line sends the search for the same
// group on to another file; the depth limit here ends references that run in a circle.
// ProcessEGroup then walks the entries in order, takes each amount from GetAmount, and applies
// subtraction and the total adjustment. The primary entry must be first, because later amounts
// depend on it. Groups are released with FreeEGroup, result lists with FreeSpecList.
constexpr int kMaxEGroupDepth = 8;

int16_t SaturateS16(int64_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

uint16_t SaturateU16(int64_t v) {
  if (v > UINT16_MAX) return UINT16_MAX;
  if (v < 0) return 0;
  return static_cast<uint16_t>(v);
}

// Up to n "%hu" values of the rest of the line; the number read.
int ReadU16s(const char* rest, uint16_t* out, int n) {
  CLineFields fields(rest);
  // Reading stops at the first value that is not a number or after n values, so surplus numbers go
  // unnoticed and unread slots keep the caller's zeros.
  int got = 0;
  while (got < n && fields.U16(&out[got])) ++got;
  return got;
}

// The words of an egroup file, matched whole and in their case.
enum class Key { kNone, kGroup, kFileIDRef, kPrimary, kID, kSecondary, kAdjTotal };

Key FindKey(const char* word) {
  static const KeywordTable<Key> kKeys({{"GROUP:", Key::kGroup},
                                        {"FILEIDREF:", Key::kFileIDRef},
                                        {"P:", Key::kPrimary},
                                        {"ID:", Key::kID},
                                        {"S:", Key::kSecondary},
                                        {"ADJTOTAL:", Key::kAdjTotal}},
                                       Key::kNone);
  return kKeys.Find(word);
}

// Reads one group from an open file; the reader's file stays with the caller.
struct EGroupLoad {
  // The struct has no destructor; LoadEGroupFile frees the group or hands it to its caller.
  CEGroup* group = nullptr;
  bool found = false;
  bool failed = false;
  bool primary = false;
  // The entry added last, which an "ID:" line fills; the group's list holds it.
  CEGroupEntry* current = nullptr;
  // -1 means no reference was met, since 0 can be a file number.
  int redirectFile = -1;

  // Returning false lets a caller report the error and end the reading in one statement.
  bool Fail(const char* message) {
    PrintMessageText(message);
    failed = true;
    return false;
  }
  bool AddEntry(CEGroupEntry* entry) {
    // The group holds an entry only once Add has accepted it, so a refused one is deleted here.
    if (!group->entries->Add(nullptr, entry)) {
      delete entry;
      return Fail("ERROR (LoadEGroup): More entries than the group has room for");
    }
    current = entry;
    return true;
  }
  // A group declared with size 0 has no list, so an entry line in it fails the load.
  bool HasList() { return group && group->entries ? true : Fail("ERROR (LoadEGroup): List has not been defined"); }

  // false ends the reading.
  bool Line(Key key, const char* rest, uint16_t wanted) {
    uint16_t v[6] = {0, 0, 0, 0, 0, 0};
    if (key == Key::kGroup) {
      // Once the wanted group is found, the next "GROUP:" or "FILEIDREF:" line marks its end.
      // Before that, whichever of the two names the wanted ID first decides between reading here
      // and going to another file.
      if (found) return false;
      if (ReadU16s(rest, v, 2) == 2 && v[0] == wanted) {
        found = true;
        group = new CEGroup;
        if (v[1] > 0) {
          group->entries = new CVPList;
          group->entries->Init(v[1]);
        }
      }
      return true;
    }
    if (key == Key::kFileIDRef) {
      if (found) return false;
      if (ReadU16s(rest, v, 2) == 2 && v[0] == wanted) {
        redirectFile = v[1];
        return false;
      }
      return true;
    }
    // Lines before the wanted group belong to other groups and are ignored.
    if (!found) return true;
    if (key == Key::kPrimary) {
      if (!HasList()) return false;
      if (primary) return Fail("ERROR (LoadEGroup): Primary entry already defined");
      // "P: 5" is a fixed amount of 5, while "P: 2 6 1" stores two dice of six sides and the
      // amount 1 for DiceRoll. Two numbers are an error.
      const int n = ReadU16s(rest, v, 3);
      auto* e = new CEGroupEntry;
      if (n == 1) {
        e->kind = 1;
        e->amount = v[0];
      } else if (n == 3) {
        e->kind = 2;
        e->diceCount = v[0];
        e->diceSides = v[1];
        e->amount = v[2];
      } else {
        delete e;
        return Fail("ERROR (LoadEGroup/P): Use 1 or 3 params");
      }
      primary = true;
      return AddEntry(e);
    }
    if (key == Key::kID) {
      if (!HasList()) return false;
      if (!primary) return Fail("ERROR (LoadEGroup): Primary entry not defined");
      // current is set whenever primary is, because a failed AddEntry ends the reading. An
      // unreadable number leaves the ID as it was.
      if (ReadU16s(rest, v, 1) == 1) current->id = v[0];
      return true;
    }
    if (key == Key::kSecondary) {
      if (!HasList()) return false;
      // Refusing secondary entries before the primary one keeps the primary in first place, where
      // ProcessEGroup expects it.
      if (!primary) return Fail("ERROR (LoadEGroup): Primary entry not defined");
      CLineFields fields(rest);
      std::string word;
      // n counts the type word as well, so "S 50 12 3" gives 4 and the numbers go to v[0] to v[2].
      // The limit of 6 keeps the index at 4 or below.
      int n = 0;
      if (fields.Word(&word)) {
        n = 1;
        while (n < 6 && fields.U16(&v[n - 1])) ++n;
      }
      if (n != 4 && n != 6) return Fail("ERROR (LoadEGroup/S): Use 4 or 6 params");
      auto* e = new CEGroupEntry;
      if (word == "S" || word == "S-" || word == "%" || word == "%-") {
        // The trailing minus of "S-" and "%-" is the only second character possible here, so the
        // length is enough to tell.
        e->subtractive = word.size() == 2 ? 1 : 0;
      } else {
        delete e;
        PrintMessage("ERROR (LoadEGroup/S): Invalid type %s", word.c_str());
        failed = true;
        return false;
      }
      e->chance = v[0];
      e->id = v[1];
      if (n == 4) {
        e->kind = 1;
        e->amount = v[2];
      } else {
        e->kind = 2;
        e->diceCount = v[2];
        e->diceSides = v[3];
        e->amount = v[4];
      }
      // The percent types keep the numbers stored above; only the kind changes, so that GetAmount
      // treats the roll as a percentage of the primary amount.
      if (word[0] == '%') e->kind = 3;
      return AddEntry(e);
    }
    if (key == Key::kAdjTotal) {
      if (!HasList()) return false;
      const int n = ReadU16s(rest, v, 3);
      if (n == 1) {
        group->adjustBonus = v[0];
      } else if (n == 3) {
        group->adjustCount = v[0];
        group->adjustSides = v[1];
        group->adjustBonus = v[2];
      } else {
        return Fail("ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params");
      }
      return true;
    }
    return true;
  }
};

}  // namespace

void FreeEGroup(CEGroup* group) {
  if (!group) return;
  // The list stores untyped pointers, so the entries are deleted one by one before it.
  if (group->entries) {
    for (int32_t i = 1; i <= group->entries->GetSize(); ++i)
      delete static_cast<CEGroupEntry*>(group->entries->GetList()[i - 1]);
    delete group->entries;
  }
  delete group;
}

CEGroup* LoadEGroupFile(const char* path, uint16_t dataNum, uint16_t groupId, int depth) {
  if (depth >= kMaxEGroupDepth) {
    PrintMessageText("ERROR (LoadEGroup FILEIDREF): Too many nested references");
    return nullptr;
  }
  EGroupLoad load;
  {
    // The inner block destroys the reader before a reference is followed, so a chain of files does
    // not keep a reader alive at each level.
    CDataFileReader reader;
    if (!reader.Open(path)) return nullptr;
    while (char* key = reader.NextKeyword()) {
      if (!*key) continue;
      // The word is looked up before the rest of the line is read over it.
      const Key found = FindKey(key);
      const char* rest = reader.RestOfLine();
      if (!load.Line(found, rest ? rest : "", groupId)) break;
    }
  }
  if (load.failed) {
    FreeEGroup(load.group);
    return nullptr;
  }
  if (load.redirectFile >= 0) {
    FreeEGroup(load.group);
    return LoadEGroup(dataNum, static_cast<uint16_t>(load.redirectFile), groupId, depth + 1);
  }
  // Null when the file names the group in neither form.
  return load.group;
}

CEGroup* LoadEGroup(uint16_t dataNum, uint16_t fileNum, uint16_t groupId, int depth) {
  char name[32];
  std::snprintf(name, sizeof name, "egroup%d.dat", fileNum);
  char path[96];
  if (!BuildDataPath(path, sizeof path, dataNum, name)) return nullptr;
  return LoadEGroupFile(path, dataNum, groupId, depth);
}

// 0 reports an error; 1 with an amount of 0 means that the entry does not appear this time.
int GetAmount(int32_t* primaryAmount, const CEGroupEntry* entry, bool isPrimary, int32_t* amount) {
  if (!primaryAmount || !entry || !amount) return 0;
  *amount = 0;
  // A chance of 30 lets the entry through on rolls of 1 to 30. A chance of 0 or of 100 and more
  // skips the roll, as does the primary entry.
  if (!isPrimary && entry->chance >= 1 && entry->chance <= 99 && RandomInt(1, 100) > entry->chance) return 1;
  int64_t result = 0;
  switch (entry->kind) {
    case 1: result = entry->amount; break;
    case 2: result = DiceRoll(entry->diceCount, entry->diceSides, entry->amount); break;
    case 3: {
      if (isPrimary) {
        PrintMessageText("ERROR (GetAmount): Entry type 3 not allowed for primary entry");
        return 0;
      }
      if (*primaryAmount < 0) {
        PrintMessageText("ERROR (GetAmount): Primary entry not yet processed");
        return 0;
      }
      const int p = DiceRoll(entry->diceCount, entry->diceSides, entry->amount);
      // Adding 0.5 before the cut rounds to the nearest whole: 38 percent of 10 gives 4.3 and so
      // 4. Results below 1 are raised to 1.
      const float scaled = static_cast<float>(*primaryAmount) * static_cast<float>(p) * 0.01f + 0.5f;
      result = static_cast<int64_t>(scaled);
      if (result < 1) result = 1;
      break;
    }
    default: PrintMessage("ERROR (GetAmount): Entry type %d not defined", entry->kind); return 0;
  }
  if (result > INT32_MAX) result = INT32_MAX;
  *amount = static_cast<int32_t>(result);
  if (isPrimary) *primaryAmount = *amount;
  return 1;
}

int ProcessEGroup(CVPList** specList, uint16_t* total, const CEGroup* group, uint16_t defaultId) {
  if (specList) *specList = nullptr;
  if (total) *total = 0;
  if (!specList || !group || !group->entries) return 0;
  const int32_t n = group->entries->GetSize();
  auto* list = new CVPList;
  if (!list->Init(n)) {
    delete list;
    return 0;
  }
  int64_t sum = 0;
  // Negative until the primary entry is processed, which GetAmount checks before taking a
  // percentage of it.
  int32_t primaryAmount = -1;
  CSpecPair* primaryPair = nullptr;
  int64_t primaryCount = 0;  // the primary pair's amount before saturation
  for (int32_t i = 1; i <= n; ++i) {
    auto* entry = static_cast<const CEGroupEntry*>(group->entries->GetList()[i - 1]);
    if (!entry) continue;
    const bool isPrimary = i == 1;
    if (isPrimary && entry->subtractive) {
      PrintMessageText("ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry");
      FreeSpecList(list);
      return 0;
    }
    int32_t amount = 0;
    if (!GetAmount(&primaryAmount, entry, isPrimary, &amount)) {
      FreeSpecList(list);
      return 0;
    }
    if (amount <= 0) continue;
    if (entry->subtractive) {
      // Without a primary pair, because its amount was 0 or less, there is nothing to take from.
      if (!primaryPair) continue;
      // The primary always keeps at least 1. From 5, a subtraction of 3 leaves 2; a following 4 is
      // cut to 1 and leaves 1; after that nothing more can be taken and no pair is added.
      if (primaryCount - amount < 1) {
        amount = static_cast<int32_t>(primaryCount - 1);
        primaryCount = 1;
      } else {
        primaryCount -= amount;
      }
      primaryPair->amount = SaturateS16(primaryCount);
      if (amount < 1) continue;
    }
    auto* pair = new CSpecPair;
    // An ID of 0 in the primary entry stands for the caller's default; in other entries it is
    // kept.
    pair->id = isPrimary && entry->id == 0 ? defaultId : entry->id;
    pair->amount = SaturateS16(amount);
    list->Add(nullptr, pair);
    if (isPrimary) {
      primaryPair = pair;
      primaryCount = amount;
    }
    // A subtractive entry only moves creatures out of the primary pair, so the total stays the
    // same.
    if (!entry->subtractive) sum += amount;
  }
  if (group->adjustBonus != 0 || group->adjustCount != 0) {
    const int64_t target = DiceRoll(group->adjustCount, group->adjustSides, group->adjustBonus);
    if (target != 0 && target != sum && sum > 0) {
      int64_t scaledSum = 0;
      CSpecPair* first = nullptr;
      for (int32_t i = 0; i < list->GetSize(); ++i) {
        auto* pair = static_cast<CSpecPair*>(list->GetList()[i]);
        if (!pair) continue;
        if (!first) first = pair;
        // Each share is rounded down, and the shortfall goes to the first pair below. Amounts 5, 2
        // and 2 with target 12 become 6, 2 and 2, and the missing 2 raise the first to 8.
        int64_t scaled = static_cast<int64_t>(pair->amount) * target / sum;
        if (scaled < 1) scaled = 1;
        pair->amount = SaturateS16(scaled);
        scaledSum += pair->amount;
      }
      if (first && scaledSum < target) first->amount = SaturateS16(first->amount + (target - scaledSum));
      sum = target;
    }
  }
  // An empty result counts as failure, with the outputs left as cleared at the start.
  if (sum <= 0) {
    FreeSpecList(list);
    return 0;
  }
  *specList = list;
  if (total) *total = SaturateU16(sum);
  return 1;
}

// Gives the first match when several pairs share an ID; the pair still belongs to the list.
CSpecPair* FindSpec(CVPList* list, uint16_t id) {
  if (!list) return nullptr;
  void* const* items = static_cast<const CVPList*>(list)->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    auto* pair = static_cast<CSpecPair*>(items[i]);
    if (pair && pair->id == id) return pair;
  }
  return nullptr;
}

int CountSpecs(const CVPList* list) { return list ? list->GetCount() : 0; }

void FreeSpecList(CVPList* list) {
  if (!list) return;
  void* const* items = static_cast<const CVPList*>(list)->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<CSpecPair*>(items[i]);
  delete list;
}

void DumpSpecList(const CVPList* list) {
  if (!list) return;
  void* const* items = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i)
    if (auto* pair = static_cast<const CSpecPair*>(items[i])) PrintMessage("Spec %d: %d", pair->id, pair->amount);
}
