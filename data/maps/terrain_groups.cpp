// The terrain-group loader.
#include "data/maps/terrain_groups.h"

#include <cstring>
#include <new>
#include <vector>

#include "data/decimal_text.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/vpi_list.h"

// Reads a terrain-group file into a keyed list whose items are arrays of 16-bit codes. The reader
// makes the list first; then each TG: line is parsed into a scratch vector, copied into a new
// array and filed under its ID. Lines with other keywords are passed over, but one bad TG: line
// drops the whole list.
CVPIList* LoadTerrainGroups(const char* path) {
  DebugPrint("Loading terrain definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPIList* groups = reader.ReadVPIList();
  if (!groups) return nullptr;
  reader.SkipLine();
  std::vector<uint16_t> codes;
  while (char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "TG:") != 0) {
      reader.SkipLine();
      continue;
    }
    uint16_t id = 0;
    bool ok = reader.ReadU16(&id) != 0;
    codes.clear();
    if (ok) {
      // As many codes as the line holds; zeros are not kept.
      const char* p = reader.RestOfLine();
      int value = 0;
      // Values are cut to 16 bits before the zero test, so "3 0 65536 7" keeps 3 and 7.
      while (p && ScanDecimal(&p, &value))
        if (static_cast<uint16_t>(value) != 0) codes.push_back(static_cast<uint16_t>(value));
      ok = !codes.empty();
    }
    CFixedArray* group = ok ? new (std::nothrow) CFixedArray : nullptr;
    if (group && group->Init(static_cast<uint32_t>(codes.size()), sizeof(uint16_t))) {
      memcpy(group->data, codes.data(), codes.size() * sizeof(uint16_t));
      // A group never overwrites another one: a full list is a broken file.
      ok = groups->AddToEmptySlot(id, group) != 0;
    } else {
      ok = false;
    }
    if (!ok) {
      // The list did not take this group, so it is still owned here. It is null when the line was
      // bad.
      delete group;
      FreeArrayVPIList(groups);
      return nullptr;
    }
    reader.SkipLine();
  }
  return groups;
}

CVPIList* LoadTerrainGroupsDefault(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "Terrain.dat");
  return LoadTerrainGroups(path);
}
