// The conversation count tool: the result list, counting a map, the result
// files and their total, and the tool's menu.
#include "commands/conv_count_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/dir_iterator.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace {

// Counts, for each NPC definition, the creatures of a map whose definition has SConv, CConv, Store
// or Give set, and adds such counts up over maps. UIConvCountTool picks the action:
// ConvCountCreatureList fills a new result list from the creatures and can write it as a map file,
// while ConvCountTotal reads the map files back through TotalAccumConvCountFile into one list.
// Both end in OutputCGConvCountResultList, whose text format the reader parses, so the two must
// change together. A smallest identifier of 0 means that nothing was counted.
constexpr char kToolDir[] = "Tool-ConvCount";
constexpr int32_t kMaxSlots = 65535;
constexpr int32_t kMaxCount = 32767;

// A whole decimal number and nothing else; false for anything else.
bool ParseWhole(const char* text, long* value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol reports a number out of range through errno but does not clear it on success, so an
  // older error would make a good number fail.
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return errno == 0 && end != text;
}

}  // namespace

CGConvCountResultList::~CGConvCountResultList() { delete[] entries_; }

// Copies size_ entries into a new array, so the new size must not be below the current one. The
// old array is freed after the copy, and a failed allocation leaves the list unchanged. Entry
// pointers handed out earlier are invalid after a success.
int CGConvCountResultList::Resize(int32_t size) {
  auto* grown = new (std::nothrow) ConvCountEntry[static_cast<size_t>(size)];
  if (!grown) return 0;
  for (uint16_t i = 0; i < size_; ++i) grown[i] = entries_[i];
  delete[] entries_;
  entries_ = grown;
  size_ = static_cast<uint16_t>(size);
  return 1;
}

int CGConvCountResultList::Init(int32_t size) {
  if (size < 1 || size > kMaxSlots) {
    PrintMessage("ERROR (CGConvCountResultList::Init): Invalid list size %d", size);
    return 0;
  }
  delete[] entries_;
  entries_ = nullptr;
  // The size must be 0 before Resize runs, or it would copy entries from the null array.
  size_ = used_ = 0;
  // One element for each 16-bit value, 65536 in all, so an identifier can index it without a range
  // check.
  slotOf_.assign(static_cast<size_t>(kMaxSlots) + 1, 0);
  if (!Resize(size)) {
    PrintMessage("ERROR (CGConvCountResultList::Init): Could not allocate list element size %d", size);
    return 0;
  }
  return 1;
}

ConvCountEntry* CGConvCountResultList::FindConvCountEntry(uint16_t identifier) const {
  if (!identifier || slotOf_.empty() || !slotOf_[identifier]) return nullptr;
  return &entries_[slotOf_[identifier] - 1];
}

ConvCountEntry* CGConvCountResultList::FindOrAdd(uint16_t identifier) {
  if (!identifier) return nullptr;  // 0 marks a free slot
  if (ConvCountEntry* found = FindConvCountEntry(identifier)) return found;
  if (slotOf_.empty()) slotOf_.assign(static_cast<size_t>(kMaxSlots) + 1, 0);
  if (used_ == size_) {
    // Also serves a list that was never initialised, which goes from 0 to 32 slots. At 65520 slots
    // the step is cut to reach 65535; at 65535 grown equals size_ and the add fails.
    const int32_t grown = std::min<int32_t>(int32_t{size_} + kGrowth, kMaxSlots);
    if (grown == size_ || !Resize(grown)) {
      PrintMessage("ERROR (CGConvCountResultList::FindOrAdd): Could not allocate new realloc list element size %d",
                   int32_t{size_} + kGrowth);
      return nullptr;
    }
  }
  ConvCountEntry* entry = &entries_[used_];
  entry->identifier = identifier;
  entry->count = 0;
  slotOf_[identifier] = static_cast<uint16_t>(++used_);
  return entry;
}

int OutputCGConvCountResultList(const CGConvCountResultList* list, const char* path, uint16_t first, uint16_t last,
                                int show) {
  if (!list) {
    PrintMessage("ERROR(OutputCGConvCountResultList): Missing param(s)");
    return 0;
  }
  FILE* file = nullptr;
  if (path) {
    file = CheckedFOpen(path, "wb");
    if (!file) {
      PrintMessage("ERROR (OutputCGConvCountResultList): Could not open %s", path);
      return 0;
    }
    std::fprintf(file, "LIST: %d\n", list->GetSize());
  }
  // The counter is wider than last so the loop can end when last is 65535, where a 16-bit one
  // would wrap to 0. Walking identifiers and not slots gives ascending output, whatever order the
  // entries were added in.
  for (uint32_t id = first; id <= last; ++id) {
    const ConvCountEntry* entry = list->FindConvCountEntry(static_cast<uint16_t>(id));
    if (!entry) continue;
    if (show) PrintMessage("%d: %d", entry->identifier, entry->count);
    if (file) std::fprintf(file, "%d: %d\n", entry->identifier, entry->count);
  }
  // Buffered text may reach the disk only on closing, so a failed close means the result file
  // cannot be relied on.
  if (file && !CheckedFClose(file)) {
    PrintMessage("ERROR (OutputCGConvCountResultList): Could not open %s", path);
    return 0;
  }
  return 1;
}

int TotalAccumConvCountFile(CGConvCountResultList* total, const char* path, uint16_t* smallest, uint16_t* largest) {
  DebugPrint("Total accumulating conv count result file");
  if (!total || !path || !smallest || !largest) {
    PrintMessage("ERROR(TotalAccumConvCountFile): Missing param(s)");
    return 0;
  }
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintMessage("ERROR(TotalAccumConvCountFile): Could not open %s", path);
    return 0;
  }
  // A file without the "LIST:" key adds nothing and still counts as a success.
  if (!reader.FindKey("LIST:")) return 1;
  uint16_t slots = 0;
  reader.ReadU16(&slots);
  // The first file with a list sizes the total; later files find a size and keep the counts
  // gathered so far, since Init would drop them.
  if (!total->GetSize() && !total->Init(std::max<int32_t>(slots, CGConvCountResultList::kGrowth))) return 0;
  reader.SkipLine();
  while (char* word = reader.NextKeyword()) {
    const size_t length = std::strlen(word);
    long id = 0;
    std::string digits(word, length ? length - 1 : 0);
    // The length is tested first because an empty word has no last character to read. The digit
    // test keeps out signs that strtol would accept, as in "+5:".
    if (length < 2 || word[length - 1] != ':' || digits.find_first_not_of("0123456789") != std::string::npos ||
        !ParseWhole(digits.c_str(), &id) || id < 1 || id > kMaxSlots) {
      // Not "identifier:", or an identifier no definition can have (0 marks a free slot).
      if (*word) reader.SkipLine();
      continue;
    }
    const char* rest = reader.RestOfLine();
    while (rest && *rest == ' ') ++rest;
    if (!rest || !*rest) {
      PrintMessage("ERROR(TotalAccumConvCountFile): Invalid entry");
      return 0;
    }
    long count = 0;
    if (!ParseWhole(rest, &count) || count < 1) {
      PrintMessage("ERROR(TotalAccumConvCountFile): Invalid entry value \"%s\"", rest);
      return 0;
    }
    ConvCountEntry* entry = total->FindOrAdd(static_cast<uint16_t>(id));
    if (!entry) {
      PrintMessage("ERROR(TotalAccumConvCountFile): Could not add entry for %d", static_cast<int>(id));
      return 0;
    }
    // The count is capped before the addition so a huge value cannot overflow the sum, and the sum
    // is capped again to fit int16_t: 32000 and 40000 give 32000 + 32767 = 64767, stored as 32767.
    entry->count = static_cast<int16_t>(std::min<long>(entry->count + std::min<long>(count, kMaxCount), kMaxCount));
    if (!*smallest || id < *smallest) *smallest = static_cast<uint16_t>(id);
    if (id > *largest) *largest = static_cast<uint16_t>(id);
    reader.SkipLine();
  }
  return 1;
}

int ConvCountCreatureList(CVPList* creatures, uint16_t mapNumber) {
  if (!creatures) {
    PrintMessage("ERROR(ConvCountCreatureList): Missing param(s)");
    return 0;
  }
  PrintMessage("Conv list:");
  CGConvCountResultList results;
  // One slot per creature is enough, as each creature adds at most one entry.
  if (!results.Init(creatures->GetSize())) return 0;
  uint16_t smallest = 0, largest = 0;
  for (int32_t pos = 1; pos <= creatures->GetSize(); ++pos) {
    auto* creature = static_cast<CGCreature*>(creatures->Get(pos));
    const CGNPCDef* npc = creature ? creature->NPCDef : nullptr;
    if (!npc || !(npc->SConv || npc->CConv || npc->Store || npc->Give)) continue;
    ConvCountEntry* entry = results.FindOrAdd(npc->DefID);
    if (!entry) return 0;
    if (entry->count < kMaxCount) ++entry->count;
    if (!smallest || npc->DefID < smallest) smallest = npc->DefID;
    if (npc->DefID > largest) largest = npc->DefID;
  }
  if (!smallest) return 1;
  std::string path;
  if (mapNumber) {
    if (!AIsDirectory(kToolDir) && !AMakeDir(kToolDir)) {
      PrintMessage("ERROR(ConvCountCreatureList): Could not create missing directory Tool-ConvCount");
      return 0;
    }
    path = std::string(kToolDir) + "\\map" + std::to_string(mapNumber) + ".txt";
  }
  // Map number 0 passes a null path, so the result is shown but not written.
  return OutputCGConvCountResultList(&results, mapNumber ? path.c_str() : nullptr, smallest, largest, 1);
}

int ConvCountTotal(int save) {
  CDirIterator files;
  if (!files.Open(kToolDir)) return 1;
  CGConvCountResultList total;
  uint16_t smallest = 0, largest = 0;
  while (const char* name = files.NextFile()) {
    // The saved "total.txt" lies in the same directory; the prefix test keeps it from being
    // counted into the next total.
    if (std::strncmp(name, "map", 3) != 0) continue;
    PrintMessage("%s", name);
    std::string path = std::string(kToolDir) + "\\" + name;
    if (!TotalAccumConvCountFile(&total, path.c_str(), &smallest, &largest)) return 0;
  }
  if (!smallest) return 1;
  std::string path = std::string(kToolDir) + "\\total.txt";
  return OutputCGConvCountResultList(&total, save ? path.c_str() : nullptr, smallest, largest, 1);
}

// Returns 1 whatever the chosen command gave, as failures have already been printed by then.
// Choice 2 with map number 0 acts like choice 1.
int UIConvCountTool(CVPList* creatures, uint16_t mapNumber) {
  static const char* const kLines[] = {"*** Conv Count Tool ***", "1: Current map and display",
                                       "2: Current map, display, and save", "3: Total and display",
                                       "4: Total, display, and save"};
  for (const char* line : kLines) PrintMessage("%s", line);
  PrintMessageNNL("Which? ");
  const int key = InputKeyEcho();
  PrintNewLine();
  switch (key) {
    case '1': ConvCountCreatureList(creatures, 0); break;
    case '2': ConvCountCreatureList(creatures, mapNumber); break;
    case '3': ConvCountTotal(0); break;
    case '4': ConvCountTotal(1); break;
    default: PrintMessage("None"); break;
  }
  return 1;
}
