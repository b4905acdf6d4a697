// The zoom-map encounter records of a map: their file, the reader, removal
// and the dump.
#include "data/maps/zm_enc_list.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "data/characters/e_group.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/files/staged_files.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

// Keeps encounter records in a text file and manages their memory. Each record is an EI: line,
// optionally followed by an SL: line with the size of its spec list and by E: lines with the
// pairs; the loader depends on that order, since each line refers to the record or list opened
// before it. A list owns its records and a record owns its spec list, so all the ways of
// discarding them end in FreeZMEncInfo.
int SaveZMEncListFile(const char* path, const CVPILinkedList* list) {
  if (!list) return 1;
  FILE* f = CheckedFOpen(path, "wb");
  if (!f) {
    PrintMessage("ERROR (SaveZMEncList): Could not open file: %s", path ? path : "");
    return 0;
  }
  std::fputs("QUORVELDAN1987 DATA V1\n", f);
  for (const CVPILLNode* node = list->GetHead(); node; node = node->next) {
    const auto* info = static_cast<const ZMEncInfo*>(node->item);
    std::fprintf(f, "\nEI: %d %d\n", node->id, info ? info->ZMOrigTotal : 0);
    if (!info || !info->SpecList) continue;
    const CVPList* specs = info->SpecList;
    std::fprintf(f, "SL: %d\n", specs->GetSize());
    void* const* items = specs->GetList();
    for (int32_t i = 0; i < specs->GetSize(); ++i)
      if (const auto* pair = static_cast<const CSpecPair*>(items[i]))
        std::fprintf(f, "E: %d %d\n", pair->id, pair->amount);
  }
  // The results of the single writes are not looked at; success is decided at the close, where
  // buffered output can still fail.
  if (!CheckedFClose(f)) {
    PrintMessage("ERROR (SaveZMEncList): Could not write file: %s", path ? path : "");
    return 0;
  }
  return 1;
}

int GetZMEncSavePath(char* out, unsigned outSize, uint16_t dataSet, uint16_t map) {
  char dir[64];
  if (!out || !GetSaveDir(dir, sizeof dir, dataSet)) return 0;
  const int w = std::snprintf(out, outSize, "%s\\egsave%d.dat", dir, map);
  // snprintf returns the length it needed without the terminator, so a result equal to outSize
  // already means the name was cut.
  return w > 0 && static_cast<unsigned>(w) < outSize;
}

int SaveZMEncList(uint16_t dataSet, uint16_t map, const CVPILinkedList* list) {
  // With no list there is nothing to stage, and a file from an earlier save stays as it was.
  if (!list) return 1;
  char path[96];
  if (!GetZMEncSavePath(path, sizeof path, dataSet, map)) return 0;
  CStagedFiles staged;
  // Commit is reached only when the staged file was written and closed without error, so a failed
  // write does not go on to replace the saved file.
  return SaveZMEncListFile(staged.Stage(path), list) && staged.Commit() ? 1 : 0;
}

void FreeZMEncInfo(ZMEncInfo* info) {
  if (!info) return;
  FreeSpecList(info->SpecList);
  delete info;
}

void FreeZMEncList(CVPILinkedList* list) {
  if (!list) return;
  // The chain is taken off the list first, so the nodes are deleted here and the list afterwards.
  CVPILLNode* node = list->Detach();
  while (node) {
    // Must be read before the node is deleted.
    CVPILLNode* next = node->next;
    FreeZMEncInfo(static_cast<ZMEncInfo*>(node->item));
    delete node;
    node = next;
  }
  delete list;
}

void RemoveZMEncInfo(CVPILinkedList* list, uint16_t id) {
  if (!list) return;
  // Remove hands the record back instead of deleting it; FreeZMEncInfo accepts the null of an
  // unknown ID.
  FreeZMEncInfo(static_cast<ZMEncInfo*>(list->Remove(id)));
}

namespace {

enum class Key { kNone, kRecord, kSpecList, kSpec };

// Common exit for errors in the file: prints, frees what has been loaded so far and returns null
// for the caller to pass on. Formats without a %d simply ignore the value.
CVPILinkedList* FailLoad(CVPILinkedList* list, const char* format, int value = 0) {
  PrintMessage(format, value);
  FreeZMEncList(list);
  return nullptr;
}

}  // namespace

CVPILinkedList* LoadZMEncListFile(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DebugPrint("Could not open %s", path ? path : "");
    return nullptr;
  }
  auto* list = new (std::nothrow) CVPILinkedList;
  if (!list) {
    PrintMessageText("ERROR (LoadZMEncList): Could not create encounter list");
    return nullptr;
  }
  static const KeywordTable<Key> kKeys({{"EI:", Key::kRecord}, {"SL:", Key::kSpecList}, {"E:", Key::kSpec}},
                                       Key::kNone);
  // The record that SL: and E: lines belong to. The list owns it, so it is never freed through
  // this pointer.
  ZMEncInfo* current = nullptr;
  int32_t nextSlot = 1;
  while (char* key = reader.NextKeyword()) {
    const Key found = kKeys.Find(reader.PaddedKeyword());
    if (found == Key::kRecord) {
      uint16_t id = 0;
      int16_t total = 0;
      reader.ReadU16(&id);
      reader.ReadS16(&total);
      // The ID starts at 0, so this refuses a written 0.
      if (id == 0) return FailLoad(list, "ERROR (LoadZMEncList): Invalid list ID %d", 0);
      // Read as signed so that a negative total is caught here, before it is stored unsigned.
      if (total < 1) return FailLoad(list, "ERROR (LoadZMEncList): Invalid original total %d", total);
      auto* info = new (std::nothrow) ZMEncInfo;
      if (!info) return FailLoad(list, "ERROR (LoadZMEncList): Could not create encounter info list");
      info->ZMOrigTotal = static_cast<uint16_t>(total);
      // From a successful Add on, the list owns the record and FailLoad frees it; before that it
      // must be deleted here.
      if (!list->Add(id, info)) {
        delete info;
        return FailLoad(list, "ERROR (LoadZMEncList): Could not add list entry");
      }
      // The new record has no spec list yet, so E: lines need a new SL: first. That line also
      // restarts nextSlot.
      current = info;
    } else if (found == Key::kSpecList) {
      int32_t size = 0;
      reader.ReadInt(&size);
      if (!current) return FailLoad(list, "ERROR (LoadZMEncList): Spec list without an encounter record");
      if (size < 1 || size > 65535)
        return FailLoad(list, "ERROR (LoadZMEncList): Invalid spec list buffer size %d", size);
      if (current->SpecList) return FailLoad(list, "ERROR (LoadZMEncList): Spec list already defined");
      // Attached to the record at once, so a failure in Init or in a later line frees it with the
      // list.
      current->SpecList = new (std::nothrow) CVPList;
      if (!current->SpecList) return FailLoad(list, "ERROR (LoadZMEncList): Could not create spec list");
      if (!current->SpecList->Init(size)) return FailLoad(list, "ERROR (LoadZMEncList): Could not init spec list");
      nextSlot = 1;
    } else if (found == Key::kSpec) {
      uint16_t id = 0;
      int16_t amount = 0;
      reader.ReadU16(&id);
      reader.ReadS16(&amount);
      if (!current || !current->SpecList)
        return FailLoad(list, "ERROR (LoadZMEncList): Spec entry without a spec list");
      if (id == 0) return FailLoad(list, "ERROR (LoadZMEncList): Invalid spec ID %d", 0);
      if (amount < 1) return FailLoad(list, "ERROR (LoadZMEncList): Invalid spec amount %d", amount);
      // Slots count from 1: after "SL: 2" the third E: line finds nextSlot at 3 and fails the
      // load.
      if (nextSlot > current->SpecList->GetSize())
        return FailLoad(list, "ERROR (LoadZMEncList): Could not add spec object to list");
      auto* pair = new (std::nothrow) CSpecPair;
      if (!pair) return FailLoad(list, "ERROR (LoadZMEncList): Could not create spec object");
      pair->id = id;
      pair->amount = amount;
      current->SpecList->Set(nextSlot++, pair);
    } else if (*key) {
      reader.SkipLine();
    }
  }
  // A file without records gives an empty list, not null.
  return list;
}

CVPILinkedList* LoadZMEncList(uint16_t dataSet, uint16_t map) {
  char path[96];
  if (!GetZMEncSavePath(path, sizeof path, dataSet, map)) return nullptr;
  return LoadZMEncListFile(path);
}

void DumpZMEncList(const CVPILinkedList* list) {
  PrintMessageText("List:");
  if (!list) {
    PrintMessageText("Empty");
    return;
  }
  for (const CVPILLNode* node = list->GetHead(); node; node = node->next) {
    PrintMessage("%d:", node->id);
    const auto* info = static_cast<const ZMEncInfo*>(node->item);
    // A node without a record shows just its ID.
    if (!info) continue;
    PrintMessage("Orig Total: %d", info->ZMOrigTotal);
    DumpSpecList(info->SpecList);
  }
}
