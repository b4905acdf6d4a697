// The line-ID index of a loaded script.
#include "script/loaded_script.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// Builds a hash index from line ID to slot positions and keeps a table of the script objects that
// exist now. BuildIndex groups the positions by ID in positions_ and gives each ID a bucket naming
// its run there; the searches find the bucket and bisect the run. The table pairs an address with
// a serial, which tells a script from a later one at the same address.
uint64_t gNextSerial = 1;

// Every script loaded now, by address, with its serial.
std::unordered_map<const CLoadedScript*, uint64_t>& LoadedScripts() {
  static std::unordered_map<const CLoadedScript*, uint64_t> scripts;
  return scripts;
}

}  // namespace

CLoadedScript::CLoadedScript() : serial_(gNextSerial++) { LoadedScripts()[this] = serial_; }

CLoadedScript::~CLoadedScript() { LoadedScripts().erase(this); }

int CLoadedScript::IsLoaded(const CLoadedScript* script, uint64_t serial) {
  auto it = LoadedScripts().find(script);
  // The script is read only once its address and serial are found, so the pointer may be stale.
  return it != LoadedScripts().end() && it->second == serial && !script->freed_ ? 1 : 0;
}

void CLoadedScript::BuildIndex() {
  std::vector<std::pair<uint16_t, int32_t>> entries;
  lines_.assign(static_cast<size_t>(GetSize()), nullptr);
  for (int32_t pos = 0; pos < GetSize(); ++pos) {
    lines_[static_cast<size_t>(pos)] = Get(pos);
    if (Get(pos)) entries.emplace_back(GetID(pos), pos);
  }
  // Positions come in ascending order, so a stable sort by ID keeps each
  // ID's positions ascending.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  positions_.clear();
  positions_.reserve(entries.size());
  for (const auto& e : entries) positions_.push_back(e.second);

  size_t distinct = 0;
  for (size_t i = 0; i < entries.size(); ++i) distinct += i == 0 || entries[i].first != entries[i - 1].first;
  // At least twice as many buckets as IDs keeps some empty, which is what ends a probe in Lookup.
  // Five IDs need 10, so 8 doubles to 16 and the mask is 15.
  size_t bucketCount = 8;
  while (bucketCount < distinct * 2) bucketCount *= 2;
  buckets_.assign(bucketCount, Bucket{});
  mask_ = static_cast<uint32_t>(bucketCount - 1);
  for (size_t i = 0; i < entries.size();) {
    size_t end = i;
    while (end < entries.size() && entries[end].first == entries[i].first) ++end;
    uint32_t at = HashID(entries[i].first) & mask_;
    while (buckets_[at].count) at = (at + 1) & mask_;
    buckets_[at] = Bucket{static_cast<int32_t>(i), static_cast<int32_t>(end - i), entries[i].first};
    i = end;
  }
}

int CLoadedScript::FindForward(uint16_t id, int32_t start, int32_t* pos) const {
  const Bucket* b = Lookup(id);
  if (!b) return 0;
  auto first = positions_.begin() + b->begin, last = first + b->count;
  // With positions 3, 9 and 14, start 9 gives 9, start 10 gives 14 and start 15 finds nothing.
  auto it = std::lower_bound(first, last, start);
  if (it == last) return 0;
  *pos = *it;
  return 1;
}

int CLoadedScript::FindBackward(uint16_t id, int32_t start, int32_t* pos) const {
  const Bucket* b = Lookup(id);
  if (!b) return 0;
  auto first = positions_.begin() + b->begin, last = first + b->count;
  // This is the first position past start, so the answer lies one before it: with 3, 9 and 14,
  // start 10 gives 9.
  auto it = std::upper_bound(first, last, start);
  if (it == first) return 0;
  *pos = *(it - 1);
  return 1;
}
