// One section of "objdefs.dat" as its reader sees it: the current definition
// and the records later keys refer to, the key tables, the header helpers and
// the loop over a section's lines that every kind's reader runs.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "data/definitions/defs_stream.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace objdefs {

enum class SectionResult { kGoOn, kAbandon };

// One word of a section's key table and the key it stands for.
template <typename Key>
struct KeyWord {
  std::string_view word;
  Key key;
};

// The key a word stands for in the table; kNone when it is none of them.
template <typename Key, size_t N>
Key FindKey(const KeyWord<Key> (&table)[N], std::string_view word) {
  for (const KeyWord<Key>& entry : table)
    if (entry.word == word) return entry.key;
  return Key::kNone;
}

// What one section reads: the list, the current definition and the records
// that the keys of later lines refer to.
template <typename Def>
class Section {
 public:
  explicit Section(CVPList* list) : list_(list) {}
  ~Section() { DropCurrent(); }

  // Makes a new header's definition current; the one before it is freed
  // when the list did not keep it.
  void SetCurrent(Def* def) {
    DropCurrent();
    current_ = def;
    stored_ = false;
  }
  // Stores the current definition at its ID; a definition it replaces goes.
  void StoreCurrent() {
    Def* old = static_cast<Def*>(list_->Get(current_->DefID));
    if (old && old != current_) {
      Forget(old);
      delete old;
    }
    list_->Set(current_->DefID, current_);
    stored_ = true;
  }
  Def* Current() const { return current_; }
  bool SawHeader() const { return sawHeader_; }
  void MarkHeader() { sawHeader_ = true; }

  // Per-kind records that later keys refer to (the current power, spell or
  // offer); cleared when the definition holding them is freed.
  void* Sub = nullptr;
  void* SubOwner = nullptr;
  bool SubCreated = false;
  void SetSub(void* record, void* owner) {
    Sub = record;
    SubOwner = owner;
  }

 private:
  void Forget(Def* def) {
    if (SubOwner == def) {
      Sub = nullptr;
      SubOwner = nullptr;
    }
  }
  void DropCurrent() {
    if (current_ && !stored_) {
      Forget(current_);
      delete current_;
    }
    current_ = nullptr;
  }

  CVPList* list_;
  Def* current_ = nullptr;
  bool stored_ = false;
  bool sawHeader_ = false;
};

// Places a definition just read at its ID, or reports the ID.
template <typename Def>
void AddDefinition(Section<Def>& section, CVPList* list, const char* kindName) {
  Def* def = section.Current();
  if (def->DefID == 0 || def->DefID > list->GetSize()) {
    PrintMessage("ERROR (LoadCreateDefs): Could not load %s def %d", kindName, def->DefID);
    return;
  }
  section.StoreCurrent();
}

// The start of a header read as one line: its ID, and a new definition of
// that ID made current. Null when the line has no ID (nothing is current
// then, and the section goes on) or when the definition cannot be made
// (*result says to abandon the section).
template <typename Def>
Def* BeginHeader(LineScanner& values, Section<Def>& section, SectionResult* result) {
  section.MarkHeader();
  *result = SectionResult::kGoOn;
  uint16_t id = 0;
  if (!values.U16(&id)) {
    section.SetCurrent(nullptr);
    return nullptr;
  }
  auto* def = new (std::nothrow) Def;
  if (!def) {
    *result = SectionResult::kAbandon;
    return nullptr;
  }
  section.SetCurrent(def);
  def->DefID = id;
  return def;
}

// The same for the headers whose quoted name follows the ID; a missing
// quote gives an empty name, a name that cannot be copied abandons.
template <typename Def>
Def* BeginNamedHeader(LineScanner& values, Section<Def>& section, SectionResult* result) {
  Def* def = BeginHeader(values, section, result);
  if (!def) return nullptr;
  std::string_view name;
  values.Quoted(&name);
  def->Name = CopyView(name);
  if (!def->Name) {
    *result = SectionResult::kAbandon;
    return nullptr;
  }
  return def;
}

// The headers other than the creature's are read as one line.
template <typename Def, SectionResult (*Read)(LineScanner&, Section<Def>&, CVPList*)>
SectionResult ReadLineHeader(DefsStream& in, Section<Def>& section, CVPList* list, std::string& line) {
  in.RestOfLine(&line);
  LineScanner values(line);
  return Read(values, section, list);
}

template <typename Def, typename Key, typename KeyOf, typename ReadHeader, typename ReadKey>
bool ReadSection(DefsStream& in, CVPList* list, std::string_view header, KeyOf keyOf, ReadHeader readHeader,
                 ReadKey readKey) {
  Section<Def> section(list);
  std::string_view word;
  std::string line;
  line.reserve(256);
  bool inBlock = false;
  while (in.NextWord(&word)) {
    if (inBlock) {
      if (word == "*/") inBlock = false;
      in.SkipLine();
      continue;
    }
    if (word[0] == '#') {
      in.SkipLine();
      continue;
    }
    if (word == "/*") {
      inBlock = true;
      in.SkipLine();
      continue;
    }
    if (word == "END") break;
    SectionResult result;
    if (word == header) {
      result = readHeader(in, section, list, line);
    } else {
      Key key = keyOf(word);
      if (key == Key::kNone) continue;  // not a word of this kind: passed over alone
      in.RestOfLine(&line);
      LineScanner values(line);
      result = readKey(key, values, section);
    }
    if (result == SectionResult::kAbandon) return false;
  }
  return true;
}

// The readers of the five kinds: from after the "%cLIST:" line to "END",
// each definition placed in the list at its ID. False when the section is
// abandoned (a definition or a record could not be made, or a key the
// section refuses); the list may then hold some definitions.
bool ReadCreatureSection(DefsStream& in, CVPList* list);
bool ReadNPCSection(DefsStream& in, CVPList* list);
bool ReadLocationSection(DefsStream& in, CVPList* list);
bool ReadVehicleSection(DefsStream& in, CVPList* list);
bool ReadItemSection(DefsStream& in, CVPList* list);

}  // namespace objdefs
