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
#include "framework/text/keyword_table.h"
#include "framework/text/line_fields.h"
#include "framework/text/messages.h"

namespace {

// Parses zoom-map and dynamic-map definition files into lists of entries, and works out cells at
// the sides and corners of a map. Both loaders run the same way: DEFS: creates the container, E:
// appends an entry, and the field lines after it fill that latest entry. A field line out of place
// is reported and skipped, while a missing number or failed allocation frees the whole result and
// returns null. The containers own their entries, which are deleted here under their real type
// because the list stores untyped pointers.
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

// Takes the first number of the line. The string is passed by reference and outlives the scanner
// that points into it.
bool U16Of(const std::string& rest, uint16_t* value) {
  CLineFields fields(rest.c_str());
  return fields.U16(value);
}

}  // namespace

void FreeZoomMapDefs(CVPList* list) { FreeEntries<CZoomMapDef>(list); }

namespace {

// The two words of a template file beside an entry's keys.
constexpr int kDefsKey = 100;
// Both lie outside 0 to 11, so they cannot be mistaken for the place of a field.
constexpr int kEntryKey = 101;

// The words of a dynamic map's definitions, matched whole and in their case;
// an entry's own fields from kTile on.
enum class DynKey { kNone, kDefs, kFloor, kWall, kEntry, kTile, kDTile, kDType, kWParam, kEFloor };

}  // namespace

CVPList* LoadZoomMapDefsFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = nullptr;
  CZoomMapDef* entry = nullptr;
  // Captures by reference, so it frees whichever list is current when it is called; a null list is
  // fine.
  auto fail = [&]() -> CVPList* {
    FreeZoomMapDefs(list);
    return nullptr;
  };
  while (char* k = reader.NextKeyword()) {
    if (!*k) continue;
    // The word is looked up before the rest of the line is read over it; an
    // entry's keys go by their place in the list (0 to 11).
    static const KeywordTable<int> kKeys({{"DEFS:", kDefsKey},
                                          {"E:", kEntryKey},
                                          {"PTERRAIN:", 0},
                                          {"ETERRAIN:", 1},
                                          {"PTILE:", 2},
                                          {"ETILE:", 3},
                                          {"TTILE:", 4},
                                          {"EDEF:", 5},
                                          {"VTYPE:", 6},
                                          {"ETYPE:", 7},
                                          {"EBMCOL", 8},
                                          {"RANDOM:", 9},
                                          {"MAP:", 10},
                                          {"DEDEF:", 11}},
                                         -1);
    const int which = kKeys.Find(k);
    const std::string rest = Rest(reader);
    if (which == kDefsKey) {
      uint16_t n = 0;
      if (!U16Of(rest, &n)) return fail();
      // A second DEFS: line starts over and discards the earlier entries. The entry pointer has to
      // be cleared with them, or the next field line would write into freed memory.
      FreeZoomMapDefs(list);
      entry = nullptr;
      list = new (std::nothrow) CVPList;
      if (!list || !list->Init(n)) return fail();
      continue;
    }
    if (which == kEntryKey) {
      if (!list) {
        PrintMessageText("ERROR (LoadZoomMapDefs): Main object has not been defined");
        continue;
      }
      // The previous entry is not lost when the pointer is replaced, as the list already owns it.
      entry = new (std::nothrow) CZoomMapDef;
      if (!entry || !list->Add(nullptr, entry)) {
        // The list did not take the entry, so it is deleted here; fail then frees just the entries
        // already added.
        delete entry;
        entry = nullptr;
        return fail();
      }
      continue;
    }
    // Unknown words come back as -1 and are ignored, which must happen before the tests on small
    // values below.
    if (which < 0) continue;
    if (!entry) {
      PrintMessageText("ERROR (LoadZoomMapDefs): Entry object has not been defined");
      continue;
    }
    // This word is a plain flag: its presence sets the bit, and the rest of the line is not looked
    // at.
    if (which == 8) {
      entry->Flags |= kZMDefEBMCol;
      continue;
    }
    // The two terrain fields take a word or a number, so they go through ParseTerrainKeyword: LAND
    // is stored as 5.
    if (which < 2) {
      CLineFields fields(rest.c_str());
      std::string word;
      if (!fields.Word(&word)) return fail();
      (which == 0 ? entry->PTerrain : entry->ETerrain) = ParseTerrainKeyword(word.c_str());
      continue;
    }
    uint16_t v = 0;
    if (!U16Of(rest, &v)) return fail();
    // Byte-sized fields keep the low 8 bits: 300 is stored as 44.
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
      // Places 0, 1 and 8 were handled above, so 11 is the one left for the default. A new key
      // needs its own case, or it would overwrite DEDef.
      default: entry->DEDef = v; break;
    }
  }
  // Still null if the file had no DEFS: line.
  return list;
}

CVPList* LoadZoomMapDefs(uint16_t dataNum, uint16_t fileNum) {
  char name[32];
  // The longest name, with 65535, has 19 characters and fits the buffer.
  std::snprintf(name, sizeof name, "zoommapdef%d.dat", fileNum);
  char path[96];
  if (!BuildDataPath(path, sizeof path, dataNum, name)) return nullptr;
  return LoadZoomMapDefsFile(path);
}

void FreeDynMapDefs(CDynMapDefs* defs) {
  if (!defs) return;
  // FreeEntries accepts null, so definitions whose entry list could not be allocated can be freed
  // this way too.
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
    // The word is looked up before the rest of the line is read over it.
    static const KeywordTable<DynKey> kKeys({{"DEFS:", DynKey::kDefs},
                                             {"FLOOR:", DynKey::kFloor},
                                             {"WALL:", DynKey::kWall},
                                             {"E:", DynKey::kEntry},
                                             {"TILE:", DynKey::kTile},
                                             {"DTILE:", DynKey::kDTile},
                                             {"DTYPE:", DynKey::kDType},
                                             {"WPARAM:", DynKey::kWParam},
                                             {"EFLOOR:", DynKey::kEFloor}},
                                            DynKey::kNone);
    const DynKey key = kKeys.Find(k);
    const std::string rest = Rest(reader);
    if (key == DynKey::kDefs) {
      // Entry count, width and height, all required: "DEFS: 4 20 15" sets up a list for 4 entries
      // on a map 20 wide and 15 high.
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
    // These three need the main object but no entry, so FLOOR: and WALL: may also stand between or
    // after entries.
    if (key == DynKey::kFloor || key == DynKey::kWall || key == DynKey::kEntry) {
      if (!defs) {
        PrintMessageText("ERROR (LoadDynamicMapDefs): Main object has not been defined");
        continue;
      }
      if (key == DynKey::kEntry) {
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
      (key == DynKey::kFloor ? defs->Floor : defs->Wall) = v;
      continue;
    }
    // Points at the 16-bit field the number goes to, and stays null for DTYPE:, whose target is a
    // byte.
    uint16_t* field = nullptr;
    bool low = false;
    // Relies on the order of DynKey: whatever stands from kTile on is treated as an entry field. A
    // key added there must set either field or low, or the final store would go through a null
    // pointer.
    if (key >= DynKey::kTile) {
      if (!entry) {
        PrintMessageText("ERROR (LoadDynamicMapDefs): Entry object has not been defined");
        continue;
      }
      if (key == DynKey::kTile) field = &entry->Tile;
      if (key == DynKey::kDTile) field = &entry->DTile;
      if (key == DynKey::kWParam) field = &entry->WParam;
      if (key == DynKey::kEFloor) field = &entry->EFloor;
      low = key == DynKey::kDType;
    } else {
      continue;
    }
    uint16_t v = 0;
    if (!U16Of(rest, &v)) return fail();
    if (low) {
      // Keeps the low 8 bits of the number.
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

// Linear search in file order, so the first of several entries with the same tile wins. The result
// belongs to defs and lives no longer than they do.
const CDynMapEntry* FindDynMapEntry(const CDynMapDefs* defs, uint16_t tile) {
  if (!defs || !defs->Entries) return nullptr;
  void* const* items = static_cast<const CVPList*>(defs->Entries)->GetList();
  for (int32_t i = 0; i < defs->Entries->GetSize(); ++i) {
    const auto* e = static_cast<const CDynMapEntry*>(items[i]);
    if (e && e->Tile == tile) return e;
  }
  return nullptr;
}

// Gives the middle of a side, one cell in from the edge; sides run clockwise from the one with the
// lowest y. On a 20 by 15 map they give (10,1), (18,7), (10,13) and (1,7). For another side number
// the outputs are left untouched.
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

// Gives the corner cell itself, numbered clockwise from (0,0). On a 20 by 15 map sides 0 to 3 give
// (0,0), (19,0), (19,14) and (0,14), so corner n is where side n begins when going clockwise.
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
