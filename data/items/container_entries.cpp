// Item entries, item continuation lines and containers as the object lists
// and the PC file store them.
#include "data/items/container_entries.h"

#include <cstring>
#include <new>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/vehicle_line.h"
#include "framework/files/data_file_reader.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

// A long inventory line is mostly these numbers, so they are read by hand:
// as ParseNumbers would, but without its general saturation (a value of more
// than 18 digits stops growing, which no field can tell from its cap).
int ParseItemEntryNumbers(const char* text, int64_t* values) {
  // A value grows only while it is below this cap, so it ends with 18 digits at most and fits in
  // 64 bits. Further digits are still consumed, so they do not become the next number.
  constexpr int64_t kCap = 100000000000000000;
  int read = 0;
  const char* p = text;
  while (read < 3) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    // A sign without a digit also ends the reading. For "12 5 x" the result is 2 and the third
    // value is left unset, so callers must look at the count.
    if (*q < '0' || *q > '9') break;
    int64_t value = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
      if (value < kCap) value = value * 10 + (*q - '0');
    values[read++] = negative ? -value : value;
    p = q;
  }
  return read;
}

void WriteItemEntry(FILE* file, const CGItem* item) {
  // Writes no separator or line end; those are left to the caller.
  fprintf(file, "%d %d %d", item->ObjID, item->DefID, item->Quantity);
}

namespace {

const CGVehicle* HeldVehicle(const CGItem* item) {
  return item->ContentsKind == kItemTypeVehicle ? static_cast<const CGVehicle*>(item->Contents) : nullptr;
}

// Charges worth keeping: some, and not just the full charges of a piece.
bool KeepsCharges(const CGItem* item) {
  // The definition's charges are narrowed to the width of CurCharges before comparing. With 10
  // full charges, 10 is not kept but 7 is; without a definition every count but 0 is kept.
  return item->CurCharges != 0 && (!item->Def || item->CurCharges != static_cast<int16_t>(item->Def->Charges));
}

}  // namespace

int ItemHasSecEntries(const CGItem* item) {
  // These are the same three conditions under which SaveItemSecEntries writes something; a new
  // kind of line has to be added in both.
  return item && (KeepsCharges(item) || HeldVehicle(item) || (item->ItemFlags & CGItem::kSecCheck)) ? 1 : 0;
}

int SaveItemSecEntries(FILE* file, const CGItem* item) {
  if (KeepsCharges(item)) fprintf(file, "CHARGES: %d\n", item->CurCharges);
  if (const CGVehicle* vehicle = HeldVehicle(item)) {
    // The vehicle goes out before its name because LoadSecEntry rejects a name for an item that
    // has no vehicle yet.
    if (!SaveVehicleEntry(file, vehicle) || !SaveVehicleName(file, vehicle)) return 0;
  }
  if (item->ItemFlags & CGItem::kSecCheck) fputs("SECCHECK\n", file);
  // The single writes are not checked; the stream's error flag covers them together.
  return ferror(file) ? 0 : 1;
}

namespace {

// The words of an item's lines and of a container's entries, matched whole
// and in their case.
enum class EntryKey { kNone, kCharges, kVehicle, kVehicleName, kSecCheck, kEnd, kInvEx };

EntryKey FindEntryKey(const char* word) {
  // Built on the first call and kept. Words not in the table give kNone.
  static const KeywordTable<EntryKey> kKeys({{"CHARGES:", EntryKey::kCharges},
                                             {"V:", EntryKey::kVehicle},
                                             {"VNAME:", EntryKey::kVehicleName},
                                             {"SECCHECK", EntryKey::kSecCheck},
                                             {"END", EntryKey::kEnd},
                                             {"INVEX:", EntryKey::kInvEx}},
                                            EntryKey::kNone);
  return kKeys.Find(word);
}

int LoadSecEntry(CDataFileReader* reader, EntryKey key, CGItem* item) {
  const bool charges = key == EntryKey::kCharges;
  const bool vehicleLine = key == EntryKey::kVehicle;
  const bool name = key == EntryKey::kVehicleName;
  const bool secCheck = key == EntryKey::kSecCheck;
  // Other words succeed without effect. This comes before the item check, so an unknown word ahead
  // of the first item does not fail the load.
  if (!charges && !vehicleLine && !name && !secCheck) return 1;
  CGVehicle* vehicle =
      item && item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
  // These lines describe the item read before them, so without one they are an error, as is a name
  // without a vehicle.
  if (!item || (name && !vehicle)) {
    PrintMessage("ERROR (LoadInventorySecEntries): Failed");
    return 0;
  }
  if (charges) {
    int16_t value = 0;
    // A number that cannot be read leaves the charges as they were and is not an error.
    if (reader->ReadS16(&value)) item->CurCharges = value;
  } else if (vehicleLine) {
    CGVehicle* read = nullptr;
    if (!LoadVehicleEntry(reader->file, &read)) return 0;
    item->SetContents(kItemTypeVehicle, read);
  } else if (name) {
    char* text = ReadQuotedString(reader->file);
    // The old name is released with delete[], so a name stored here has to be an array made with
    // new[].
    delete[] vehicle->VName;
    vehicle->VName = text;
  } else {
    item->ItemFlags |= CGItem::kSecCheck;
  }
  return 1;
}

}  // namespace

int LoadInventorySecEntries(CDataFileReader* reader, const char* key, CGItem* item) {
  return LoadSecEntry(reader, FindEntryKey(key), item);
}

int LoadLLInventoryEntry(const ItemEntryText& entry, CVPLinkedList* items, CGItem** last) {
  if (entry.matched < 3) {
    PrintMessage("ERROR (LoadLLInventoryEntry): Invalid syntax: %.*s", static_cast<int>(entry.length), entry.text);
    return 0;
  }
  if (entry.DefID == 0) {
    PrintMessage("ERROR (LoadLLInventoryEntry): Must define type ID");
    return 0;
  }
  auto* item = new (std::nothrow) CGItem;
  if (!item) {
    PrintMessage("ERROR (LoadLLInventoryEntry): Could not add item to list");
    return 0;
  }
  item->ObjID = entry.ObjID;
  item->DefID = entry.DefID;
  item->Quantity = entry.Quantity;
  // The caller's last pointer must be null before the first entry; later entries are added
  // relative to the tail. It moves on only after a successful add, so that the lines that follow
  // reach an item in the list.
  if (!items->AddPos(item, *last ? items->GetTail() : nullptr)) {
    delete item;
    PrintMessage("ERROR (LoadLLInventoryEntry): Could not add item to list");
    return 0;
  }
  *last = item;
  return 1;
}

int LoadLLInventoryOpenFile(const std::string& line, CVPLinkedList* items, CGItem** last) {
  return ForEachItemEntry(line, [&](const ItemEntryText& entry) { return LoadLLInventoryEntry(entry, items, last); });
}

// The reader must stand just behind the INV: word. The caller gets the container only when
// everything was read; on a failure it is deleted along with the items read so far.
int LoadContainerEntries(CDataFileReader* reader, CIContainer** container) {
  if (container) *container = nullptr;
  if (!reader || !reader->file || !container) return 0;
  auto* made = new (std::nothrow) CIContainer;
  if (!made) {
    PrintMessage("ERROR (LoadContainerEntries): Could not create object");
    return 0;
  }
  if (!made->Create()) {
    delete made;
    PrintMessage("ERROR (LoadContainerEntries): Could not init object");
    return 0;
  }
  std::string line;
  ScanRestOfLineInto(reader->file, &line);
  int64_t weight = 0;
  const char* after = nullptr;
  // The weight comes first, and the item entries follow on the same line from the place where the
  // number ended.
  if (ParseNumbers(line.c_str(), &weight, 1, &after) != 1) {
    delete made;
    PrintMessage("ERROR (LoadContainerEntries): Could not read weight");
    return 0;
  }
  // Taken as stored, because the entries bring only IDs and no definitions to work a weight out
  // from.
  made->Weight = ToInt32(weight);
  CGItem* last = nullptr;
  bool ok = LoadLLInventoryOpenFile(std::string(after), made->Contents, &last);
  reader->SkipLine();
  while (ok) {
    char* key = reader->NextKeyword();
    // The end of the file closes the container just as END does.
    if (!key) break;
    const EntryKey found = FindEntryKey(key);
    if (found == EntryKey::kEnd) break;
    if (found == EntryKey::kInvEx) {
      ScanRestOfLineInto(reader->file, &line);
      // The last item is carried from line to line, so an INVEX: line continues the same chain and
      // the lines after it apply to its final item.
      ok = LoadLLInventoryOpenFile(line, made->Contents, &last);
    } else if (*key) {
      ok = LoadSecEntry(reader, found, last);
    }
    reader->SkipLine();
  }
  if (!ok) {
    delete made;
    return 0;
  }
  *container = made;
  return 1;
}

int SaveLLInventoryOpenFile(FILE* file, const CVPLinkedList* items) {
  const CVPLLNode* node = items ? items->GetHead() : nullptr;
  // Each call hands out the next item and moves the captured node on, so the index is not needed.
  // Nodes without an item are skipped, and null marks the end.
  return SaveItemEntries(file, [&](int) -> const CGItem* {
    while (node && !node->item) node = node->next;
    if (!node) return nullptr;
    const CGItem* item = static_cast<const CGItem*>(node->item);
    node = node->next;
    return item;
  });
}

int SaveContainerEntries(FILE* file, const CIContainer* container) {
  if (!file || !container) return 0;
  // No line end here: the item entries follow on this line, where LoadContainerEntries looks for
  // them.
  fprintf(file, "INV: %d", container->Weight);
  if (!SaveLLInventoryOpenFile(file, container->Contents)) return 0;
  fputs("END\n", file);
  return ferror(file) ? 0 : 1;
}
