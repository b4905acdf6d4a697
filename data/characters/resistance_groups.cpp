// Resistance groups: the loader, the look-up, the roll and the listing.
#include "data/characters/resistance_groups.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/decimal_text.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

static_assert(sizeof(ResGroupEntry) == 4, "a resistance entry is 4 bytes");

namespace {

// A group's block grows as its entries come, up to the size the file gives,
// so a size of millions costs nothing until entries fill it. The slots past
// the last entry are cleared (type 0), which every look-up passes over, so a
// group reads as it would in a block of its full size.
constexpr uint32_t kFirstGroupBlock = 8;

// The block of the group at `id` replaced by a larger one holding the same
// entries; false when it cannot be made (the old block stays).
bool GrowGroup(CVPList* list, uint16_t id, CFixedArray** group, uint32_t newCount) {
  auto* larger = new (std::nothrow) CFixedArray;
  if (!larger || !larger->Init(newCount, sizeof(ResGroupEntry))) {
    delete larger;
    return false;
  }
  memcpy(larger->data, (*group)->data, (*group)->count * sizeof(ResGroupEntry));
  delete *group;
  list->Set(id, larger);
  *group = larger;
  return true;
}

// Reads the groups; false on any error (already reported but the last line).
bool ReadGroups(CDataFileReader& reader, CVPList* list) {
  CFixedArray* group = nullptr;
  uint16_t groupID = 0;
  uint32_t size = 0;  // as the file gives it
  uint32_t next = 0;

  auto addEntry = [&](uint16_t type, uint8_t chance) {
    if (next >= size) {
      PrintMessage("ERROR (LoadResistanceList): Size %d exceeded for group %d", static_cast<int>(size), groupID);
      return false;
    }
    if (next >= group->count) {
      const uint32_t doubled = group->count > size / 2 ? size : group->count * 2;
      if (!GrowGroup(list, groupID, &group, doubled)) return false;
    }
    auto* entries = static_cast<ResGroupEntry*>(group->data);
    entries[next].Type = type;
    entries[next].Chance = chance;
    ++next;
    return true;
  };

  // The words of the file, matched whole and in their case.
  enum class Key { kNone, kGroup, kImmune, kEntry };
  static const KeywordTable<Key> kKeys({{"RG:", Key::kGroup}, {"IMMUNE:", Key::kImmune}, {"E:", Key::kEntry}},
                                       Key::kNone);
  while (reader.NextKeyword()) {
    const Key key = kKeys.Find(reader.PaddedKeyword());
    if (key == Key::kGroup) {
      const char* p = reader.RestOfLine();
      uint16_t id = 0;
      int given = 0;
      if (!p || !ScanU16(&p, &id) || !ScanDecimal(&p, &given) || id == 0 || given < 1) return false;
      if (id > list->GetSize()) {
        PrintMessage("ERROR (LoadResistanceList): Could not add group %d to list", id);
        return false;
      }
      auto* made = new (std::nothrow) CFixedArray;
      const uint32_t block = std::min(static_cast<uint32_t>(given), kFirstGroupBlock);
      if (!made || !made->Init(block, sizeof(ResGroupEntry))) {
        delete made;
        return false;
      }
      // A group given twice keeps the later one; the earlier is freed.
      delete static_cast<CFixedArray*>(list->Get(id));
      list->Set(id, made);
      group = made;
      groupID = id;
      size = static_cast<uint32_t>(given);
      next = 0;
    } else if (key == Key::kImmune) {
      if (!group) return false;
      const char* p = reader.RestOfLine();
      int type = 0;
      while (p && ScanDecimal(&p, &type)) {
        if (static_cast<uint16_t>(type) == 0) return false;
        if (!addEntry(static_cast<uint16_t>(type), 100)) return false;
      }
    } else if (key == Key::kEntry) {
      if (!group) return false;
      const char* p = reader.RestOfLine();
      uint16_t type = 0, chance = 0;
      if (!p || !ScanU16(&p, &type) || !ScanU16(&p, &chance) || type == 0 || chance > 100) return false;
      if (!addEntry(type, static_cast<uint8_t>(chance))) return false;
    }
    reader.SkipLine();
  }
  return true;
}

}  // namespace

CVPList* LoadResistanceList(const char* path) {
  DebugPrint("Loading resistances list");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = reader.ReadVPList(0);
  if (!list) {
    PrintMessage("ERROR (LoadResistanceList): Could not get list");
    PrintMessage("ERROR (LoadResistanceList): Failed");
    return nullptr;
  }
  reader.SkipLine();
  if (!ReadGroups(reader, list)) {
    PrintMessage("ERROR (LoadResistanceList): Failed");
    FreeArrayVPList(list);
    return nullptr;
  }
  return list;
}

CVPList* LoadResistanceListDefault(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "resistance.dat");
  return LoadResistanceList(path);
}

ResGroupEntry* FindResGroupEntry(CVPList* list, uint16_t groupID, uint16_t type) {
  if (!list || groupID == 0 || type == 0 || groupID > list->GetSize()) return nullptr;
  auto* group = static_cast<CFixedArray*>(list->Get(groupID));
  if (!group) return nullptr;
  auto* entries = static_cast<ResGroupEntry*>(group->data);
  for (uint32_t i = 0; i < group->count; ++i)
    if (entries[i].Type == type) return &entries[i];
  return nullptr;
}

int RollResGroupEntry(const ResGroupEntry* entry) {
  if (!entry) return 0;
  if (entry->Chance == 100) return 1;
  return RandomInt(1, 100) <= entry->Chance ? 1 : 0;
}

void PrintResGroup(CVPList* list, uint16_t groupID) {
  if (!list || groupID == 0 || groupID > list->GetSize()) return;
  auto* group = static_cast<CFixedArray*>(list->Get(groupID));
  if (!group) return;
  auto* entries = static_cast<ResGroupEntry*>(group->data);
  bool first = true;
  for (uint32_t i = 0; i < group->count; ++i) {
    if (entries[i].Type == 0) continue;  // a slot the file did not fill
    PrintMessageNNL(first ? "%d: %d" : ", %d: %d", entries[i].Type, entries[i].Chance);
    first = false;
  }
  PrintNewLine();
}
