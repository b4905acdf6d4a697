// The compound lines of a vehicle and of a container's contents.
#include "data/vehicle_container_lines.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/keyword_tables.h"
#include "data/number_fields.h"
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "framework/data_file_reader.h"
#include "framework/messages.h"
#include "framework/vp_linked_list.h"
#include "world/i_container.h"

namespace {

// Turns a null rest into an empty string, so callers can search and scan it without a check of
// their own.
std::string Rest(CDataFileReader* reader) {
  const char* rest = reader->RestOfLine();
  return rest ? rest : "";
}

// A quoted text of one line after a blank: what lies between the first two
// double quotes, or up to the line's end when the closing one is missing; at
// most 511 characters. Null for none, an empty text or "<NULL>".
char* QuotedText(const std::string& rest) {
  size_t open = rest.find('"');
  if (open == std::string::npos) return nullptr;
  size_t close = rest.find('"', open + 1);
  std::string text = rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (text.size() > 511) text.resize(511);
  if (text.empty() || text == "<NULL>") return nullptr;
  // The caller owns the array and frees it with delete[]. A failed allocation also gives null,
  // which looks the same as no name.
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The entries "%hu %hu %d" of a text, separated by ";"; each appended.
int ReadEntries(const std::string& text, CIContainer* container, CGItem** last) {
  size_t start = 0;
  // The last piece sets start to size + 1, which ends the loop. Blank pieces are skipped, so "12
  // 300 1; " yields one item and an empty text yields none without an error.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    if (part.find_first_not_of(" \t") == std::string::npos) continue;
    unsigned short id = 0, defID = 0;
    int quantity = 0;
    if (sscanf(part.c_str(), "%hu %hu %d", &id, &defID, &quantity) != 3) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Invalid syntax: %s", part.c_str());
      return 0;
    }
    if (defID == 0) {
      PrintMessage("ERROR (LoadLLInventoryEntry): Must define type ID");
      return 0;
    }
    auto* item = new (std::nothrow) CGItem;
    if (!item) return 0;
    item->ObjID = id;
    item->DefID = defID;
    item->Quantity = quantity;
    // A successful Append hands the item to the container; after a failed one it still belongs
    // here and must be deleted. Items added before an error stay in the container, which
    // LoadContainerEntries then deletes.
    if (!container->Append(item)) {
      delete item;
      PrintMessage("ERROR (LoadLLInventoryEntry): Could not add item to list");
      return 0;
    }
    *last = item;
  }
  return 1;
}

// A continuation line of the last item read.
int ReadContinuation(CDataFileReader* reader, const std::string& key, CGItem* item) {
  // Fails when a continuation line comes before the first entry, as there is no item to attach it
  // to. An unknown key, by contrast, is accepted and ignored.
  if (!item) return 0;
  if (key == "CHARGES:") {
    item->CurCharges = static_cast<int16_t>(atoi(Rest(reader).c_str()));
  } else if (key == "V:") {
    CGVehicle* vehicle = nullptr;
    // An item takes one set of contents, so a second V: line fails here before another vehicle is
    // made.
    if (item->Contents || !LoadVehicleEntry(reader, &vehicle)) return 0;
    item->SetContents(kItemTypeVehicle, vehicle);
  } else if (key == "VNAME:") {
    // Contents is cast according to ContentsKind, so the kind is tested first. VNAME: therefore
    // has to follow its V: line, the order WriteContinuation uses.
    auto* vehicle = item->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(item->Contents) : nullptr;
    if (!vehicle) return 0;
    delete[] vehicle->VName;
    vehicle->VName = QuotedText(Rest(reader));
  } else if (key == "SECCHECK") {
    item->ItemFlags |= CGItem::kSecCheck;
  }
  return 1;
}

// Must agree with WriteContinuation on what needs a line, since SaveContainerEntries ends the
// entry line on this answer. With a Def whose Charges is 10, a CurCharges of 10 needs none and 7
// does.
bool NeedsContinuation(const CGItem* item) {
  bool charges = item->CurCharges != 0 && (!item->Def || item->CurCharges != item->Def->Charges);
  return charges || item->ContentsKind == kItemTypeVehicle || (item->ItemFlags & CGItem::kSecCheck);
}

void WriteContinuation(FILE* file, const CGItem* item) {
  if (item->CurCharges != 0 && (!item->Def || item->CurCharges != item->Def->Charges))
    fprintf(file, "CHARGES: %d\n", item->CurCharges);
  if (item->ContentsKind == kItemTypeVehicle && item->Contents) {
    SaveVehicleEntry(file, static_cast<const CGVehicle*>(item->Contents));
    SaveVehicleName(file, static_cast<const CGVehicle*>(item->Contents));
  }
  if (item->ItemFlags & CGItem::kSecCheck) fprintf(file, "SECCHECK\n");
}

}  // namespace

// Stores into vehicle only on success, and the caller then owns the object. Missing trailing
// numbers count as 0, so "5 12" gives a vehicle at 0, 0 with CurHP 0.
int LoadVehicleEntry(CDataFileReader* reader, CGVehicle** vehicle) {
  if (!reader || !vehicle) return 0;
  const char* rest = reader->RestOfLine();
  const char* p = rest ? rest : "";
  int64_t n[5] = {0, 0, 0, 0, 0};
  if (ScanNumbers(&p, n, 5) < 1) return 0;
  uint16_t v[5];
  for (int i = 0; i < 5; ++i) v[i] = static_cast<uint16_t>(n[i]);
  if (v[1] == 0) {
    PrintMessage("ERROR: Must define type ID");
    return 0;
  }
  auto* made = new (std::nothrow) CGVehicle;
  if (!made) return 0;
  made->ObjID = v[0];
  made->DefID = v[1];
  // Coordinates survive the trip through 16 unsigned bits: -3 becomes 65533 and turns back into -3
  // here.
  made->X = static_cast<int16_t>(v[2]);
  made->Y = static_cast<int16_t>(v[3]);
  made->CurHP = v[4];
  *vehicle = made;
  return 1;
}

// The order of the five numbers is the one LoadVehicleEntry reads. Write errors are not looked at
// here; SaveContainerEntries checks the stream at its end.
int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  fprintf(file, "V: %d %d %d %d %d\n", vehicle->ObjID, vehicle->DefID, vehicle->X, vehicle->Y, vehicle->CurHP);
  return 1;
}

int SaveVehicleName(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  if (vehicle->VName) fprintf(file, "VNAME: \"%s\"\n", vehicle->VName);
  return 1;
}

// Expects the reader just behind the keyword of the block's first line and reads on through END.
// The caller's pointer is set only on success; on failure the partly filled container is deleted.
int LoadContainerEntries(CDataFileReader* reader, CIContainer** container) {
  if (!reader || !container) return 0;
  auto* made = new (std::nothrow) CIContainer;
  if (!made) {
    PrintMessage("ERROR (LoadContainerEntries): Could not create object");
    return 0;
  }
  if (!made->Create()) {
    PrintMessage("ERROR (LoadContainerEntries): Could not init object");
    delete made;
    return 0;
  }
  std::string rest = Rest(reader);
  reader->SkipLine();
  int weight = 0;
  if (sscanf(rest.c_str(), "%d", &weight) != 1) {
    PrintMessage("ERROR (LoadContainerEntries): Could not read weight");
    delete made;
    return 0;
  }
  made->Weight = weight;
  CGItem* last = nullptr;
  // For "40; 12 300 1" the weight is 40 and the entries start behind the semicolon. Without one
  // the container simply starts empty.
  size_t semicolon = rest.find(';');
  bool ok = semicolon == std::string::npos || ReadEntries(rest.substr(semicolon + 1), made, &last);
  while (ok) {
    const char* word = reader->NextKeyword();
    if (!word) break;  // the end of the file closes the block
    std::string key = word;
    if (key.empty()) continue;
    if (key == "END") {
      reader->SkipLine();
      break;
    }
    if (key == "INVEX:") {
      // This moves last to the newest item, so the continuation lines that follow apply to it.
      ok = ReadEntries(Rest(reader), made, &last);
    } else {
      ok = ReadContinuation(reader, key, last);
      if (!ok) PrintMessage("ERROR (LoadInventorySecEntries): Failed");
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

int SaveContainerEntries(FILE* file, const CIContainer* container) {
  if (!file || !container) return 0;
  fprintf(file, "INV: %d", container->Weight);
  // True while the current line can take another entry. A plain item 1, an item 2 with charges 7
  // and a plain item 3 give "INV: 40; 1 300 1; 2 301 1", "CHARGES: 7", "INVEX: 3 302 1" and "END",
  // each on its own line.
  bool lineOpen = true;
  if (container->Contents) {
    for (CVPLLNode* node = container->Contents->GetHead(); node; node = node->next) {
      auto* item = static_cast<const CGItem*>(node->item);
      if (!item) continue;
      if (!lineOpen) fprintf(file, "INVEX: ");
      else fprintf(file, "; ");
      fprintf(file, "%d %d %d", item->ObjID, item->DefID, item->Quantity);
      lineOpen = true;
      if (NeedsContinuation(item)) {
        fprintf(file, "\n");
        WriteContinuation(file, item);
        lineOpen = false;
      }
    }
  }
  if (lineOpen) fprintf(file, "\n");
  fprintf(file, "END\n");
  // The stream's error flag stays set once raised, so this one test covers the earlier writes too.
  return ferror(file) ? 0 : 1;
}
