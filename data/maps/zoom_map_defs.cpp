// Loading the zoom-map and dynamic-map definitions, and the side cells.
#include "data/maps/zoom_map_defs.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/maps/tile_keywords.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"

namespace {

template <typename T>
void FreeEntries(CVPList* list) {
  if (!list) return;
  void* const* items = static_cast<const CVPList*>(list)->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<T*>(items[i]);
  delete list;
}

// The rest of the line after the keyword, copied (the reader's buffers are
// shared).
std::string Rest(CDataFileReader& reader) {
  const char* rest = reader.RestOfLine();
  return rest ? rest : "";
}

bool U16Of(const std::string& rest, uint16_t* value) {
  CLineFields fields(rest.c_str());
  return fields.U16(value);
}

}  // namespace

void FreeZoomMapDefs(CVPList* list) { FreeEntries<CZoomMapDef>(list); }

CVPList* LoadZoomMapDefsFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = nullptr;
  CZoomMapDef* entry = nullptr;
  auto fail = [&]() -> CVPList* {
    FreeZoomMapDefs(list);
    return nullptr;
  };
  while (char* k = reader.NextKeyword()) {
    if (!*k) continue;
    const std::string key = k;
    const std::string rest = Rest(reader);
    if (key == "DEFS:") {
      uint16_t n = 0;
      if (!U16Of(rest, &n)) return fail();
      FreeZoomMapDefs(list);
      entry = nullptr;
      list = new (std::nothrow) CVPList;
      if (!list || !list->Init(n)) return fail();
      continue;
    }
    if (key == "E:") {
      if (!list) {
        PrintMessageText("ERROR (LoadZoomMapDefs): Main object has not been defined");
        continue;
      }
      entry = new (std::nothrow) CZoomMapDef;
      if (!entry || !list->Add(nullptr, entry)) {
        delete entry;
        entry = nullptr;
        return fail();
      }
      continue;
    }
    static const char* const kKeys[] = {"PTERRAIN:", "ETERRAIN:", "PTILE:", "ETILE:",  "TTILE:", "EDEF:",
                                        "VTYPE:",    "ETYPE:",    "EBMCOL", "RANDOM:", "MAP:",   "DEDEF:"};
    int which = -1;
    for (int i = 0; i < 12; ++i)
      if (key == kKeys[i]) which = i;
    if (which < 0) continue;
    if (!entry) {
      PrintMessageText("ERROR (LoadZoomMapDefs): Entry object has not been defined");
      continue;
    }
    if (which == 8) {
      entry->Flags |= kZMDefEBMCol;
      continue;
    }
    if (which < 2) {
      CLineFields fields(rest.c_str());
      std::string word;
      if (!fields.Word(&word)) return fail();
      (which == 0 ? entry->PTerrain : entry->ETerrain) = ParseTerrainKeyword(word.c_str());
      continue;
    }
    uint16_t v = 0;
    if (!U16Of(rest, &v)) return fail();
    const auto low = static_cast<uint8_t>(v);
    switch (which) {
      case 2: entry->PTile = v; break;
      case 3: entry->ETile = v; break;
      case 4: entry->TTile = v; break;
      case 5: entry->EDef = v; break;
      case 6: entry->VType = low; break;
      case 7: entry->EType = low; break;
      case 9: entry->Chance = low; break;
      case 10: entry->Map = v; break;
      default: entry->DEDef = v; break;
    }
  }
  return list;
}

CVPList* LoadZoomMapDefs(uint16_t dataNum, uint16_t fileNum) {
  char name[32];
  std::snprintf(name, sizeof name, "zoommapdef%d.dat", fileNum);
  char path[96];
  if (!BuildDataPath(path, sizeof path, dataNum, name)) return nullptr;
  return LoadZoomMapDefsFile(path);
}

void FreeDynMapDefs(CDynMapDefs* defs) {
  if (!defs) return;
  FreeEntries<CDynMapEntry>(defs->Entries);
  delete defs;
}

CDynMapDefs* LoadDynamicMapDefsFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CDynMapDefs* defs = nullptr;
  CDynMapEntry* entry = nullptr;
  auto fail = [&]() -> CDynMapDefs* {
    FreeDynMapDefs(defs);
    return nullptr;
  };
  while (char* k = reader.NextKeyword()) {
    if (!*k) continue;
    const std::string key = k;
    const std::string rest = Rest(reader);
    if (key == "DEFS:") {
      uint16_t v[3] = {0, 0, 0};
      CLineFields fields(rest.c_str());
      if (!fields.U16(&v[0]) || !fields.U16(&v[1]) || !fields.U16(&v[2])) return fail();
      FreeDynMapDefs(defs);
      entry = nullptr;
      defs = new (std::nothrow) CDynMapDefs;
      if (!defs) return fail();
      defs->Entries = new (std::nothrow) CVPList;
      if (!defs->Entries || !defs->Entries->Init(v[0])) return fail();
      defs->Width = v[1];
      defs->Height = v[2];
      continue;
    }
    if (key == "FLOOR:" || key == "WALL:" || key == "E:") {
      if (!defs) {
        PrintMessageText("ERROR (LoadDynamicMapDefs): Main object has not been defined");
        continue;
      }
      if (key == "E:") {
        entry = new (std::nothrow) CDynMapEntry;
        if (!entry || !defs->Entries->Add(nullptr, entry)) {
          delete entry;
          entry = nullptr;
          return fail();
        }
        continue;
      }
      uint16_t v = 0;
      if (!U16Of(rest, &v)) return fail();
      (key == "FLOOR:" ? defs->Floor : defs->Wall) = v;
      continue;
    }
    uint16_t* field = nullptr;
    bool low = false;
    if (key == "TILE:" || key == "DTILE:" || key == "DTYPE:" || key == "WPARAM:" || key == "EFLOOR:") {
      if (!entry) {
        PrintMessageText("ERROR (LoadDynamicMapDefs): Entry object has not been defined");
        continue;
      }
      if (key == "TILE:") field = &entry->Tile;
      if (key == "DTILE:") field = &entry->DTile;
      if (key == "WPARAM:") field = &entry->WParam;
      if (key == "EFLOOR:") field = &entry->EFloor;
      low = key == "DTYPE:";
    } else {
      continue;
    }
    uint16_t v = 0;
    if (!U16Of(rest, &v)) return fail();
    if (low) {
      entry->Type = static_cast<uint8_t>(v);
    } else {
      *field = v;
    }
  }
  return defs;
}

CDynMapDefs* LoadDynamicMapDefs(uint16_t dataNum, uint16_t fileNum) {
  char name[32];
  std::snprintf(name, sizeof name, "dynmapdef%d.dat", fileNum);
  char path[96];
  if (!BuildDataPath(path, sizeof path, dataNum, name)) return nullptr;
  return LoadDynamicMapDefsFile(path);
}

const CDynMapEntry* FindDynMapEntry(const CDynMapDefs* defs, uint16_t tile) {
  if (!defs || !defs->Entries) return nullptr;
  void* const* items = static_cast<const CVPList*>(defs->Entries)->GetList();
  for (int32_t i = 0; i < defs->Entries->GetSize(); ++i) {
    const auto* e = static_cast<const CDynMapEntry*>(items[i]);
    if (e && e->Tile == tile) return e;
  }
  return nullptr;
}

int GetZMStartPos(int32_t* x, int32_t* y, int32_t width, int32_t height, int side) {
  if (!x || !y) return 0;
  switch (side) {
    case 0: *x = width / 2, *y = 1; return 1;
    case 1: *x = width - 2, *y = height / 2; return 1;
    case 2: *x = width / 2, *y = height - 2; return 1;
    case 3: *x = 1, *y = height / 2; return 1;
    default: return 0;
  }
}

int GetZMCornerPos(int32_t* x, int32_t* y, int32_t width, int32_t height, int side) {
  if (!x || !y) return 0;
  switch (side) {
    case 0: *x = 0, *y = 0; return 1;
    case 1: *x = width - 1, *y = 0; return 1;
    case 2: *x = width - 1, *y = height - 1; return 1;
    case 3: *x = 0, *y = height - 1; return 1;
    default: return 0;
  }
}
