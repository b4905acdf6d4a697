// Space locations: the loader, the look-ups and the free routine.
#include "data/maps/space_locations.h"

#include <cstring>
#include <new>

#include "data/decimal_text.h"
#include "data/record_list.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/text/strings.h"

namespace {

// A double-quoted name after blanks, up to the closing quote or the line end.
bool ScanQuoted(const char** text, char* out, size_t size) {
  // Works on a local pointer and stores it back only on success, so a failed scan leaves the
  // caller's position unchanged.
  const char* p = *text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '"') return false;
  ++p;
  size_t n = 0;
  while (*p && *p != '"') {
    // Keeps one byte for the terminator. Excess characters are dropped but still stepped over, so
    // a size of 4 turns "Earth" into "Ear" and scanning resumes after the closing quote.
    if (n + 1 < size) out[n++] = *p;
    ++p;
  }
  out[n] = '\0';
  if (*p == '"') ++p;
  *text = p;
  return true;
}

}  // namespace

CVPList* LoadSpaceLocFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = reader.ReadVPList(0);
  if (!list) return nullptr;
  reader.SkipLine();
  while (char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "E:") != 0) {
      reader.SkipLine();
      continue;
    }
    const char* p = reader.RestOfLine();
    int x = 0, y = 0, z = 0;
    uint16_t kind = 0, mapID = 0;
    // The scans share p and run left to right, stopping at the first failure. A line lacking one
    // of these four numbers is skipped without failing the load.
    if (p && ScanDecimal(&p, &x) && ScanDecimal(&p, &y) && ScanDecimal(&p, &z) && ScanU16(&p, &kind)) {
      char name[512] = "";
      const bool named = ScanQuoted(&p, name, sizeof(name));
      // The result is ignored because the map number is optional; without a quoted name it is not
      // looked for and stays 0.
      if (named) ScanU16(&p, &mapID);
      auto* location = new (std::nothrow) CGSpaceLoc;
      if (location) {
        location->X = x;
        location->Y = y;
        location->Z = z;
        location->Kind = kind;
        location->MapID = mapID;
        // An empty or "<NULL>" name leaves Name null, which users of the location must allow for.
        if (named && name[0] && strcmp(name, "<NULL>") != 0) location->Name = AllocString(name);
      }
      // A location that Add refused is not in the list, so it is deleted separately before the
      // list goes. Callers never get a partly filled list from this failure.
      if (!location || !list->Add(nullptr, location)) {
        delete location;
        FreeSpaceLocs(list);
        return nullptr;
      }
    }
    reader.SkipLine();
  }
  return list;
}

CVPList* LoadSpaceLocs(uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "space.dat");
  return LoadSpaceLocFile(path);
}

// Returns the first match in list order when several locations share a map ID.
CGSpaceLoc* FindSpaceLocByID(CVPList* list, uint16_t mapID) {
  if (!list) return nullptr;
  for (int32_t i = 1; i <= list->GetSize(); ++i) {
    // Positions count from 1 but the array from 0, hence the i - 1.
    auto* location = static_cast<CGSpaceLoc*>(list->GetList()[i - 1]);
    if (location && location->MapID == mapID) return location;
  }
  return nullptr;
}

CGSpaceLoc* FindSpaceLocByPos(CVPList* list, int32_t x, int32_t y, int32_t z) {
  if (!list) return nullptr;
  for (int32_t i = 1; i <= list->GetSize(); ++i) {
    auto* location = static_cast<CGSpaceLoc*>(list->GetList()[i - 1]);
    if (location && location->X == x && location->Y == y && location->Z == z) return location;
  }
  return nullptr;
}

void FreeSpaceLocs(CVPList* list) { FreeRecordList<CGSpaceLoc>(list); }
