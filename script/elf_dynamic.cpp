// The dynamic section of a 64-bit little-endian ELF shared library, read
// from the file's bytes with the few layouts it needs spelled out here.
#include "script/elf_dynamic.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The header, a program header and a dynamic entry, as the file holds them.
constexpr size_t kHeaderSize = 64;
constexpr size_t kSegmentSize = 56;
constexpr size_t kEntrySize = 16;
constexpr uint16_t kSharedObject = 3;    // ET_DYN
constexpr uint16_t kExtendedCount = 0xffff;  // PN_XNUM: the count lies elsewhere
constexpr uint32_t kLoadSegment = 1;     // PT_LOAD
constexpr uint32_t kDynamicSegment = 2;  // PT_DYNAMIC
constexpr int64_t kTagNull = 0;
constexpr int64_t kTagNeeded = 1;
constexpr int64_t kTagStringTable = 5;
constexpr int64_t kTagStringTableSize = 10;
constexpr int64_t kTagRPath = 15;
constexpr int64_t kTagRunPath = 29;
constexpr int64_t kTagAuxiliary = 0x7ffffffd;
constexpr int64_t kTagFilter = 0x7fffffff;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16; }
uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32; }

struct Segment {
  uint32_t type;
  uint64_t offset, address, fileSize, memorySize;
};

// True when [offset, offset + length) lies inside a whole of `size` bytes.
bool Within(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }

bool ReadAt(FILE* file, uint64_t offset, size_t length, std::vector<uint8_t>* bytes) {
  bytes->assign(length, 0);
  if (length == 0) return true;
  if (offset > static_cast<uint64_t>(LONG_MAX) || fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return fread(bytes->data(), 1, length, file) == length;
}

// The file offset of the `length` bytes at the address, all in the file
// bytes of one loadable segment; false when no segment holds them.
bool FileOffset(const std::vector<Segment>& loads, uint64_t address, uint64_t length, uint64_t* offset) {
  for (const Segment& s : loads) {
    if (address < s.address) continue;
    const uint64_t into = address - s.address;
    if (!Within(into, length, s.fileSize)) continue;
    *offset = s.offset + into;
    return true;
  }
  return false;
}

// The bytes of the loadable segment from the address to the end of its file
// bytes: where the loader walks the dynamic entries.
bool SegmentRest(const std::vector<Segment>& loads, uint64_t address, uint64_t* offset, uint64_t* length) {
  for (const Segment& s : loads) {
    if (address < s.address || address - s.address >= s.fileSize) continue;
    *offset = s.offset + (address - s.address);
    *length = s.fileSize - (address - s.address);
    return true;
  }
  return false;
}

int Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return 0;
}

}  // namespace

int ReadElfDynamic(FILE* file, uint64_t size, ElfDynamic* dynamic, std::string* why) {
  if (!file || !dynamic) return Fail(why, "no file");
  *dynamic = ElfDynamic();
  std::vector<uint8_t> header;
  if (size < kHeaderSize || !ReadAt(file, 0, kHeaderSize, &header)) return Fail(why, "too short for an ELF header");
  if (memcmp(header.data(), "\x7f" "ELF", 4) != 0) return Fail(why, "no ELF signature");
  if (header[4] != 2) return Fail(why, "not a 64-bit ELF file");
  if (header[5] != 1) return Fail(why, "not a little-endian ELF file");
  if (header[6] != 1) return Fail(why, "an unknown ELF version");
  if (U16(&header[16]) != kSharedObject) return Fail(why, "not a shared library");
  const uint64_t segmentsAt = U64(&header[32]);
  const uint16_t segmentSize = U16(&header[54]);
  const uint16_t segmentCount = U16(&header[56]);
  if (segmentSize != kSegmentSize) return Fail(why, "program headers of an unknown size");
  if (segmentCount == 0 || segmentCount == kExtendedCount) return Fail(why, "no program headers or too many");
  if (!Within(segmentsAt, uint64_t{segmentCount} * kSegmentSize, size)) {
    return Fail(why, "program headers past the end of the file");
  }

  std::vector<uint8_t> table;
  if (!ReadAt(file, segmentsAt, size_t{segmentCount} * kSegmentSize, &table)) return Fail(why, "unreadable program headers");
  std::vector<Segment> loads;
  std::vector<Segment> dynamics;
  for (uint16_t i = 0; i < segmentCount; ++i) {
    const uint8_t* p = &table[size_t{i} * kSegmentSize];
    const Segment s{U32(p), U64(p + 8), U64(p + 16), U64(p + 32), U64(p + 40)};
    if (s.type == kLoadSegment) {
      if (!Within(s.offset, s.fileSize, size)) return Fail(why, "a loadable segment past the end of the file");
      if (s.fileSize > s.memorySize || s.address > UINT64_MAX - s.memorySize) {
        return Fail(why, "a loadable segment of impossible size");
      }
      loads.push_back(s);
    } else if (s.type == kDynamicSegment) {
      dynamics.push_back(s);
    }
  }
  if (dynamics.size() != 1) return Fail(why, dynamics.empty() ? "no dynamic section" : "more than one dynamic section");
  // Segments that overlap in memory would leave it to the order of mapping
  // which bytes the loader reads.
  std::vector<Segment> sorted = loads;
  std::sort(sorted.begin(), sorted.end(), [](const Segment& a, const Segment& b) { return a.address < b.address; });
  for (size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].address < sorted[i - 1].address + sorted[i - 1].memorySize) {
      return Fail(why, "loadable segments that overlap");
    }
  }

  // The loader reads the dynamic entries from memory, at the segment's
  // address, until the closing entry.
  uint64_t entriesAt = 0, entriesLength = 0;
  if (!SegmentRest(loads, dynamics[0].address, &entriesAt, &entriesLength)) {
    return Fail(why, "a dynamic section outside the loadable segments");
  }
  std::vector<uint8_t> entries;
  entriesLength -= entriesLength % kEntrySize;
  if (!ReadAt(file, entriesAt, static_cast<size_t>(entriesLength), &entries)) {
    return Fail(why, "an unreadable dynamic section");
  }
  struct Named {
    int64_t tag;
    uint64_t at;
  };
  std::vector<Named> named;
  bool closed = false, haveTable = false, haveTableSize = false;
  uint64_t tableAddress = 0, tableSize = 0;
  for (size_t i = 0; i + kEntrySize <= entries.size(); i += kEntrySize) {
    const auto tag = static_cast<int64_t>(U64(&entries[i]));
    const uint64_t value = U64(&entries[i + 8]);
    if (tag == kTagNull) {
      closed = true;
      break;
    }
    if (tag == kTagNeeded || tag == kTagRPath || tag == kTagRunPath) {
      named.push_back({tag, value});
    } else if (tag == kTagFilter || tag == kTagAuxiliary) {
      dynamic->filters = true;
    } else if (tag == kTagStringTable || tag == kTagStringTableSize) {
      bool& have = tag == kTagStringTable ? haveTable : haveTableSize;
      if (have) return Fail(why, "more than one string table");
      have = true;
      (tag == kTagStringTable ? tableAddress : tableSize) = value;
    }
  }
  if (!closed) return Fail(why, "a dynamic section without its end");
  if (named.empty()) return 1;

  uint64_t tableAt = 0;
  if (!haveTable || !haveTableSize) return Fail(why, "names without a string table");
  if (!FileOffset(loads, tableAddress, tableSize, &tableAt)) return Fail(why, "a string table outside the file");
  std::vector<uint8_t> strings;
  if (!ReadAt(file, tableAt, static_cast<size_t>(tableSize), &strings)) return Fail(why, "an unreadable string table");
  for (const Named& n : named) {
    if (n.at >= strings.size()) return Fail(why, "a name outside the string table");
    const auto* begin = reinterpret_cast<const char*>(strings.data()) + n.at;
    const auto* end = static_cast<const char*>(memchr(begin, '\0', strings.size() - n.at));
    if (!end) return Fail(why, "a name that runs past the string table");
    (n.tag == kTagNeeded ? dynamic->needed : dynamic->runPaths).emplace_back(begin, end);
  }
  return 1;
}
