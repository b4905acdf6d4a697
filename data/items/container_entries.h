// The item entries of the object lists and the PC file: "%d %d %d" entries
// (object ID, definition ID, quantity) after "; " on an "INV:" line and its
// "INVEX:" lines, the continuation lines of an item, and a container read
// and written whole (weight, entries, "END").
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

class CDataFileReader;
class CGItem;
class CIContainer;
class CVPLinkedList;

// One entry of an entry line as read: how many of its three numbers matched.
struct ItemEntryText {
  int matched = 0;
  uint16_t ObjID = 0;
  uint16_t DefID = 0;
  int32_t Quantity = 0;
  const char* text = nullptr;  // the entry as it stood, blanks trimmed: length characters
  size_t length = 0;
};

// The three numbers of one entry; how many matched.
int ParseItemEntryNumbers(const char* text, int64_t* values);
// "%d %d %d": object ID, definition ID, quantity.
void WriteItemEntry(FILE* file, const CGItem* item);

// Splits an entry line at ";" and reads each piece as "%hu %hu %d"; calls
// take(entry) for every nonblank piece; stops with 0 when take returns 0.
template <typename Take>
int ForEachItemEntry(const std::string& line, Take take);

// 1 when the item needs continuation lines below its entry.
int ItemHasSecEntries(const CGItem* item);
// The entries of the items, each after "; " on the line already begun, or on
// a new "INVEX: " line after an item that needed continuation lines (which
// follow it); ends the last line. next(i) hands out the items in order and
// null after the last.
template <typename Next>
int SaveItemEntries(FILE* file, Next next);
// The continuation lines of an item: CHARGES:, its vehicle's V: and VNAME:,
// SECCHECK.
int SaveItemSecEntries(FILE* file, const CGItem* item);
// A continuation line of the last item read, whose key has been read:
// "CHARGES:", "V:", "VNAME:", "SECCHECK"; any other key is ignored. 0 with
// "ERROR (LoadInventorySecEntries): Failed" for a continuation line without
// an item or a "VNAME:" for an item without a vehicle.
int LoadInventorySecEntries(CDataFileReader* reader, const char* key, CGItem* item);

// A new container with its list from the rest of an "INV:" line (weight and
// entries) and the lines that follow up to "END", leaving the reader on the
// "END" line (or at the end of the file). 0 (nothing made) on an error,
// which is printed.
int LoadContainerEntries(CDataFileReader* reader, CIContainer** container);
// The entries of an entry line appended to the chain; *last is the last item
// read (for its continuation lines).
int LoadLLInventoryOpenFile(const std::string& line, CVPLinkedList* items, CGItem** last);
int LoadLLInventoryEntry(const ItemEntryText& entry, CVPLinkedList* items, CGItem** last);
// "INV: %d" with the weight, the entries, then "END".
int SaveContainerEntries(FILE* file, const CIContainer* container);
int SaveLLInventoryOpenFile(FILE* file, const CVPLinkedList* items);

// ---- templates ----

template <typename Take>
int ForEachItemEntry(const std::string& line, Take take) {
  const char* p = line.c_str();
  const char* const end = p + line.size();
  while (p <= end) {
    const char* stop = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
    if (!stop) stop = end;
    const char* a = p;
    const char* b = stop;
    while (a < b && (*a == ' ' || *a == '\t' || *a == '\r')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t' || b[-1] == '\r')) --b;
    if (b > a) {
      ItemEntryText entry;
      entry.text = a;
      entry.length = static_cast<size_t>(b - a);
      int64_t v[3] = {0, 0, 0};
      entry.matched = ParseItemEntryNumbers(a, v);
      entry.ObjID = static_cast<uint16_t>(static_cast<uint64_t>(v[0]) & 0xFFFF);
      entry.DefID = static_cast<uint16_t>(static_cast<uint64_t>(v[1]) & 0xFFFF);
      entry.Quantity = v[2] > INT32_MAX ? INT32_MAX : v[2] < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v[2]);
      if (!take(entry)) return 0;
    }
    p = stop + 1;
  }
  return 1;
}

template <typename Next>
int SaveItemEntries(FILE* file, Next next) {
  bool lineOpen = true;  // the caller's "INV:" line
  for (int i = 0;; ++i) {
    const CGItem* item = next(i);
    if (!item) break;
    fputs(lineOpen ? "; " : "INVEX: ", file);
    WriteItemEntry(file, item);
    lineOpen = true;
    if (ItemHasSecEntries(item)) {
      fputc('\n', file);
      if (!SaveItemSecEntries(file, item)) return 0;
      lineOpen = false;
    }
  }
  if (lineOpen) fputc('\n', file);
  return ferror(file) ? 0 : 1;
}
