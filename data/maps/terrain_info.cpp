// Terrain capability tables: look-ups and the TerrainInfo.dat loader.
#include "data/maps/terrain_info.h"

#include <cstring>
#include <memory>
#include <new>

#include "data/decimal_text.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

// Holds capability values per terrain group, answers look-ups in them and fills them from a file.
// The loader sizes the table from the LIST: line; each T: line then claims the next group and each
// E: line adds to the group claimed last, so the order of lines matters. Look-ups walk groups and
// slots in that same order, and an ID of 0 matches whatever is asked for, so an early wildcard
// hides what follows it.
int CGTerrainGroup::Init(int32_t n) {
  slots_.clear();
  given_ = 0;
  Count = 0;
  if (n < 0) return 0;
  Count = n;
  if (n > 0) slots_.emplace_back();
  return 1;
}

int CGTerrainGroup::Add(uint16_t capabilityID, uint8_t value) {
  if (given_ >= Count) return 0;
  TerrainCapability& slot = slots_[static_cast<size_t>(given_)];
  slot.ID = capabilityID;
  slot.Value = value;
  ++given_;
  // Keeps one default slot behind the given ones while room is left: with Count 3 the vector grows
  // 1, 2, 3 and then stays. Growing may move the slots, so the reference above must not be used
  // after this.
  if (given_ < Count) slots_.emplace_back();
  return 1;
}

TerrainCapability* CGTerrainGroup::FindCapability(uint16_t capabilityID) const {
  for (TerrainCapability& slot : slots_)
    if (slot.ID == capabilityID || slot.ID == 0) return &slot;
  return nullptr;
}

int CGTerrainInfo::Init(int32_t n) {
  delete[] Groups;
  Groups = nullptr;
  Count = 0;
  if (n < 0) return 0;
  // A count of 0 still gets one group, so Groups is not null after success; Count stays 0 and
  // look-ups do not reach it.
  Groups = new (std::nothrow) CGTerrainGroup[n > 0 ? n : 1];
  if (!Groups) return 0;
  Count = n;
  return 1;
}

TerrainCapability* CGTerrainInfo::FindCapability(uint16_t groupID, uint16_t capabilityID) const {
  for (int32_t i = 0; i < Count; ++i) {
    // A matching group without an answer does not end the search. Groups the file never filled
    // have ID 0 but no slots, so they add nothing.
    if (Groups[i].GroupID != groupID && Groups[i].GroupID != 0) continue;
    if (TerrainCapability* found = Groups[i].FindCapability(capabilityID)) return found;
  }
  return nullptr;
}

uint8_t CGTerrainInfo::GetCapability(uint16_t groupID, uint16_t capabilityID) const {
  if (groupID < 1000 || capabilityID < 100) return 0;
  const TerrainCapability* found = FindCapability(groupID, capabilityID);
  return found ? found->Value : 0;
}

CGTerrainInfo* LoadTerrainGroupInfoFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  if (!reader.FindKey("LIST:")) return nullptr;
  uint16_t groupCount = 0;
  const char* rest = reader.RestOfLine();
  if (!rest || !ScanU16(&rest, &groupCount)) return nullptr;
  std::unique_ptr<CGTerrainInfo> info(new (std::nothrow) CGTerrainInfo);
  if (!info || !info->Init(groupCount)) return nullptr;
  reader.SkipLine();

  int32_t groupsGiven = 0;
  // The words of the file, matched whole and in their case: a group, an entry.
  static const KeywordTable<int> kKeys({{"T:", 1}, {"E:", 2}}, 0);
  while (reader.NextKeyword()) {
    const int found = kKeys.Find(reader.PaddedKeyword());
    const bool isGroup = found == 1;
    const bool isEntry = found == 2;
    if (!isGroup && !isEntry) {
      reader.SkipLine();
      continue;
    }
    const char* p = reader.RestOfLine();
    if (isGroup) {
      uint16_t groupID = 0, slots = 0;
      if (!p || !ScanU16(&p, &groupID) || !ScanU16(&p, &slots)) return nullptr;
      if (groupsGiven >= info->Count) {
        PrintMessage("ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)");
        return nullptr;
      }
      CGTerrainGroup& group = info->Groups[groupsGiven++];
      group.GroupID = groupID;
      if (!group.Init(slots)) return nullptr;
    } else {
      uint16_t capabilityID = 0;
      if (!p || !ScanU16(&p, &capabilityID)) return nullptr;
      int value = 255;
      ScanDecimal(&p, &value);
      // Without a T: line there is no group to index; the next line would use -1.
      if (groupsGiven == 0) {
        PrintMessage("ERROR (LoadTerrainGroupInfo): Capability object has not been defined");
        return nullptr;
      }
      if (!info->Groups[groupsGiven - 1].Add(capabilityID, static_cast<uint8_t>(value))) {
        PrintMessage("ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)");
        return nullptr;
      }
    }
    reader.SkipLine();
  }
  return info.release();
}

CGTerrainInfo* LoadTerrainGroupInfo(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "TerrainInfo.dat");
  return LoadTerrainGroupInfoFile(path);
}
