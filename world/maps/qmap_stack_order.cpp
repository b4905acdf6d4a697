// The stack-order file of a map: the order of the objects of every stacked
// cell, written when the game is saved and put back when the map is built.
#include <cstdio>
#include <string>
#include <vector>

#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/files/staged_files.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

struct EntryLine {
  uint16_t kind;
  uint16_t id;
  uint8_t mark;
};

// The list's objects whose cell has them on top of a stack: their cells.
int SaveQMapStackList(FILE* file, CVPList* list, uint16_t kind, CQMap* q) {
  if (!file) {
    PrintMessage("ERROR (SaveQMapStackOrder): File handle cannot be NULL");
    return 0;
  }
  if (!list) {
    PrintMessage("ERROR (SaveQMapStackOrder): List cannot be NULL");
    return 0;
  }
  if (kind < 1 || kind > 4) {
    PrintMessage("ERROR (SaveQMapStackOrder): Invalid object type %d", kind);
    return 0;
  }
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    void* record = list->GetList()[pos - 1];
    if (!record) continue;
    int x = 0, y = 0;
    uint8_t state = 0;
    if (kind == kQMItem) {
      auto* i = static_cast<CGItem*>(record);
      x = i->X, y = i->Y, state = i->State;
    } else if (kind == kQMCreature) {
      auto* c = static_cast<CGCreature*>(record);
      if (c->CrFlags2 & CGCreature::kTempDef) continue;
      x = c->X, y = c->Y, state = c->State;
    } else if (kind == kQMVehicle) {
      auto* v = static_cast<CGVehicle*>(record);
      x = v->X, y = v->Y, state = v->State;
    } else {
      auto* l = static_cast<CGLocation*>(record);
      x = l->X, y = l->Y, state = l->State;
    }
    if (state == 1) continue;
    QMapEntry* top = q->GetTop(x, y, 0);
    if (!top || top->Kind != kind || top->ID != pos || top->Next == 0) continue;
    fprintf(file, "STACK: %d %d\n", x, y);
    for (uint16_t i = q->GetTopIndex(x, y); i; i = q->GetEntry(i, 0, 0)->Next) {
      QMapEntry* e = q->GetEntry(i, 0, 0);
      if (!e) break;
      fprintf(file, "E: %d %d %d\n", e->Kind, e->ID, e->Mark);
    }
  }
  return 1;
}

int LoadFailed() {
  PrintMessage("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
  return 0;
}

}  // namespace

int CGame::SaveQMapStackOrder() {
  if (!QMap) return 1;
  char path[64];
  if (!GetSaveQMStackPath(path, sizeof(path), ScenarioNum, CurrentMapID())) return 0;
  CStagedFiles staged;
  int empty = 0;
  if (!SaveQMapStackOrderFile(staged.Stage(path), &empty)) return 0;
  // A map without stacked cells keeps no file.
  if (empty) staged.StageRemoval(path);
  return staged.Commit();
}

int CGame::SaveQMapStackOrderFile(const char* path, int* empty) {
  if (empty) *empty = 0;
  FILE* file = CheckedFOpen(path, "wb");
  if (!file) {
    PrintMessage("ERROR (SaveQMapStackOrder): Could not open %s", path);
    return 0;
  }
  // After a failed build a missing list counts as empty.
  CVPList* lists[4] = {CreatureList, VehicleList, LocationList, ItemList};
  int ok = 1;
  for (uint16_t kind = 1; kind <= 4 && ok; ++kind)
    if (lists[kind - 1]) ok = SaveQMapStackList(file, lists[kind - 1], kind, QMap);
  long size = ftell(file);
  if (!CheckedFClose(file)) ok = 0;
  if (size == 0) {
    ADeleteFile(path);
    if (empty) *empty = 1;
  }
  return ok;
}

int CGame::LoadQMapStackOrder() {
  char path[64];
  if (!GetSaveQMStackPath(path, sizeof(path), ScenarioNum, CurrentMapID())) return 0;
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DebugPrint("Could not open %s", path);
    return 1;
  }
  if (!QMap) return LoadFailed();
  // A cell is read whole (its "STACK:" line and the "E:" lines after it)
  // before any of it is written back.
  bool haveCell = false;
  int cx = 0, cy = 0;
  std::vector<EntryLine> lines;
  auto rewrite = [&]() -> int {
    if (!haveCell) return lines.empty() ? 1 : 0;
    std::vector<uint16_t> stack;
    for (uint16_t i = QMap->GetTopIndex(cx, cy); i; i = QMap->GetEntry(i, 0, 0)->Next) {
      if (!QMap->GetEntry(i, 0, 0)) break;
      stack.push_back(i);
    }
    // The lines must name exactly the objects of the cell, each once;
    // anything else would put objects where they are not.
    if (lines.size() < stack.size()) return 0;
    std::vector<bool> used(stack.size(), false);
    for (size_t n = 0; n < stack.size(); ++n) {
      bool found = false;
      for (size_t s = 0; s < stack.size(); ++s) {
        QMapEntry* e = QMap->GetEntry(stack[s], 0, 0);
        if (!used[s] && e->Kind == lines[n].kind && e->ID == lines[n].id) {
          used[s] = true;
          found = true;
          break;
        }
      }
      if (!found) return 0;
    }
    for (size_t n = 0; n < stack.size(); ++n) {
      QMapEntry* e = QMap->GetEntry(stack[n], 0, 0);
      e->Kind = lines[n].kind;
      e->ID = lines[n].id;
      e->Mark = lines[n].mark;
    }
    uint16_t tile = 0;
    if (!GetObjectTileByMode(&tile, lines[0].kind, lines[0].id) || !SetOverlayTile(cx, cy, tile)) return 0;
    // More lines than entries: the cell is written, then the load fails.
    return lines.size() == stack.size() ? 1 : 0;
  };
  for (;;) {
    const char* word = reader.NextKeyword();
    if (!word) break;
    std::string key = word;
    const char* rest = reader.RestOfLine();
    std::string text = rest ? rest : "";
    reader.SkipLine();
    if (key == "STACK:") {
      if (!rewrite()) return LoadFailed();
      lines.clear();
      if (sscanf(text.c_str(), "%d %d", &cx, &cy) != 2 || QMap->GetTopIndex(cx, cy) == 0) return LoadFailed();
      haveCell = true;
    } else if (key == "E:") {
      unsigned short kind = 0, id = 0, mark = 0;
      if (sscanf(text.c_str(), "%hu %hu %hu", &kind, &id, &mark) != 3 || !haveCell) return LoadFailed();
      lines.push_back({kind, id, static_cast<uint8_t>(mark)});
    }
  }
  return rewrite() ? 1 : LoadFailed();
}
