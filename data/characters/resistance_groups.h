// Resistance groups ("resistance.dat"): for each group, the resistance types
// it covers with a percentage chance.
#pragma once

#include <cstdint>

class CVPList;

struct ResGroupEntry {
  uint16_t Type = 0;   // resistance type; 0 in a slot not given one
  uint8_t Chance = 0;  // 1 to 100
};

// A CVPList whose 1-based position is the group ID; each item a CFixedArray
// of ResGroupEntry. Freed with FreeArrayVPList. Null when missing or broken.
CVPList* LoadResistanceList(const char* path);
CVPList* LoadResistanceListDefault(uint16_t scenarioNum);

// The group's entry for the type; null for a missing list, group or type.
ResGroupEntry* FindResGroupEntry(CVPList* list, uint16_t groupID, uint16_t type);
// 1 when the entry resists: always at chance 100, else a percentile roll.
int RollResGroupEntry(const ResGroupEntry* entry);
// The group's entries on one line, "type: chance" separated by ", ".
void PrintResGroup(CVPList* list, uint16_t groupID);
