// Terrain information ("TerrainInfo.dat"): for terrain groups, the values of
// capabilities (IDs from 100 up) that movement looks up by the mover's group
// and the capability of a cell.
#pragma once

#include <cstdint>
#include <vector>

struct TerrainCapability {
  uint16_t ID = 0;  // 0: a slot not given a capability
  uint8_t Value = 255;
};

class CGTerrainGroup {
 public:
  CGTerrainGroup() = default;
  CGTerrainGroup(const CGTerrainGroup&) = delete;
  CGTerrainGroup& operator=(const CGTerrainGroup&) = delete;

  // n capability slots with their defaults; 0 for a negative n.
  int Init(int32_t n);
  // Gives the next slot its capability; 0 when every slot has one.
  int Add(uint16_t capabilityID, uint8_t value);
  // The first capability whose ID is the ID or 0, in order; null at the end.
  TerrainCapability* FindCapability(uint16_t capabilityID) const;

  int32_t Count = 0;     // slots
  uint16_t GroupID = 0;  // 0: any group

 private:
  // Only the slots given so far are stored, and behind them one default slot
  // while any is left: every later empty slot would answer as that one does,
  // and a count from the file must not become an allocation of its size.
  mutable std::vector<TerrainCapability> slots_;
  int32_t given_ = 0;
};

class CGTerrainInfo {
 public:
  CGTerrainInfo() = default;
  ~CGTerrainInfo() { delete[] Groups; }
  CGTerrainInfo(const CGTerrainInfo&) = delete;
  CGTerrainInfo& operator=(const CGTerrainInfo&) = delete;

  int Init(int32_t n);
  // Over the groups of that ID or of ID 0, in order: the first capability found.
  TerrainCapability* FindCapability(uint16_t groupID, uint16_t capabilityID) const;
  // 0 for a group ID below 1000 or a capability ID below 100; else the value
  // of the capability found (255 for a slot not given one), 0 when none.
  uint8_t GetCapability(uint16_t groupID, uint16_t capabilityID) const;

  int32_t Count = 0;
  CGTerrainGroup* Groups = nullptr;  // owned
};

// The terrain information of "DATA%d\TerrainInfo.dat", or null.
CGTerrainInfo* LoadTerrainGroupInfo(uint16_t scenarioNum);
// The same for a file given by its path.
CGTerrainInfo* LoadTerrainGroupInfoFile(const char* path);
