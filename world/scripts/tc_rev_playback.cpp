// The game's side of the temporary-change reverse list: recording a change,
// playing the list back at a map build and when the game ends, and linking
// the creatures to the definitions the playback put back.
#include <new>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/mv_display.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/map_buffer.h"
#include "world/maps/q_map.h"
#include "world/scripts/tc_rev_list.h"

int CGame::CreateTCRevList() {
  if (TCRevList) return 1;
  auto* list = new (std::nothrow) CVPList;
  if (!list || !list->Init(10)) {
    delete list;
    PrintMessage("ERROR (CreateTCRevList): Could not create list");
    return 0;
  }
  TCRevList = list;
  return 1;
}

int CGame::AddTCRevEntry(uint8_t kind, uint16_t objectID, uint8_t revType, void* savedObject, int32_t slot) {
  if (!CreateTCRevList()) return 0;
  auto* entry = new (std::nothrow) TCRevEntry;
  if (!entry) return 0;
  entry->Kind = kind;
  entry->ObjectID = objectID;
  entry->RevType = revType;
  entry->Slot = slot;
  if (!TCRevList->AddGrow(nullptr, entry, 10)) {
    delete entry;  // the saved object stays with the caller
    return 0;
  }
  entry->SavedObject = savedObject;
  return 1;
}

TCRevEntry* CGame::RecordScriptTCRev(const char* word, uint8_t kind, uint16_t objectID, int32_t slot,
                                     void* savedObject) {
  auto fail = [&](const char* what) {
    PrintMessage("SCRIPT ERROR (%s): %s", word, what);
    if (savedObject) {
      // The entry that would have owned it frees it with its kind's routine.
      TCRevEntry discard;
      discard.Kind = kind;
      discard.SavedObject = savedObject;
    }
    return nullptr;
  };
  if (!CreateTCRevList()) return fail("Could not initialize reverse list");
  auto* entry = new (std::nothrow) TCRevEntry;
  if (!entry) return fail("Could not create reversal record");
  entry->Kind = kind;
  entry->ObjectID = objectID;
  entry->RevType = savedObject ? kTCPutBack : kTCRemove;
  entry->Slot = slot;
  if (!TCRevList->AddGrow(nullptr, entry, 10)) {
    delete entry;
    return fail("Could not add reverse record to list");
  }
  entry->SavedObject = savedObject;
  return entry;
}

void CGame::DropDisplayedSetObjects() {
  if (OHDisplay) OHDisplay->DropScreenCells();
  if (VMDisplay) VMDisplay->DropScreenCells();
  if (FPDisplay) FPDisplay->DropViewArrays();
  RedrawPending = 1;
}

namespace {

// Links every creature of a list to the definitions now at its IDs; one whose
// creature definition is gone leaves the list (and, through `unplace`, its cell).
template <typename Unplace>
void RelinkCreatures(CVPList* creatures, CVPList* creatureDefs, CVPList* npcDefs, Unplace unplace) {
  if (!creatures) return;
  void** slots = creatures->GetList();
  for (int32_t i = 0; i < creatures->GetSize(); ++i) {
    auto* c = static_cast<CGCreature*>(slots[i]);
    if (!c) continue;
    if (!(c->CrFlags2 & CGCreature::kOwnsDef)) {
      c->Def = c->DefID >= 1 && creatureDefs && c->DefID <= creatureDefs->GetSize()
                   ? static_cast<CGCreatureDef*>(creatureDefs->GetList()[c->DefID - 1])
                   : nullptr;
    }
    c->NPCDef = c->NPCDefID >= 1 && npcDefs && c->NPCDefID <= npcDefs->GetSize()
                    ? static_cast<CGNPCDef*>(npcDefs->GetList()[c->NPCDefID - 1])
                    : nullptr;
    if (c->Def) continue;
    PrintMessage("ERROR (VerifyCreatureList): Creature %d has no definition %d; removed", c->ObjID, c->DefID);
    unplace(c);
    delete c;
    slots[i] = nullptr;
  }
}

}  // namespace

void CGame::RelinkCreatureDefs() {
  RelinkCreatures(CreatureList, CreatureDefs, NPCDefs, [this](CGCreature* c) {
    if (c->State != 1) RemoveObjectFromMap(c->X, c->Y, kQMCreature, c->ObjID);
    if (ScriptTarget == c) ScriptTarget = nullptr;
  });
  for (int32_t pos = 0; MapBuffers && pos < MapBuffers->GetSize(); ++pos) {
    auto* buffer = static_cast<CMapBuffer*>(MapBuffers->Get(pos));
    if (!buffer) continue;
    RelinkCreatures(buffer->Creatures, CreatureDefs, NPCDefs, [this, buffer](CGCreature* c) {
      if (ScriptTarget == c) ScriptTarget = nullptr;
      int depth = -1;
      if (buffer->QMap && c->State != 1) buffer->QMap->RemoveTypeID(&depth, c->X, c->Y, kQMCreature, c->ObjID, 1);
    });
  }
}

int CGame::CGProcessTCRevList() {
  if (!TCRevList) return 1;
  TCRevTargets targets;
  targets.TileSet = OHTileSet;
  targets.FrameSet = OHDisplay ? OHDisplay->GetFrameSet() : nullptr;
  if (!targets.FrameSet) {
    PrintMessage("ERROR (CGProcessTCRevList): Could not get frameset");
    return 0;
  }
  targets.SoundSet = SoundSet;
  targets.CreatureDefs = CreatureDefs;
  targets.NPCDefs = NPCDefs;
  if (FPDisplay) {
    targets.VFrameSet = FPDisplay->GetVFrameSet();
    if (!targets.VFrameSet) {
      PrintMessage("ERROR (CGProcessTCRevList): Could not get vector frameset");
      return 0;
    }
    targets.VTileSet = FPTileSet;
  }
  const int result = ProcessTCRevList(TCRevList, &targets);
  if (targets.DefsChanged) RelinkCreatureDefs();
  // The displays find tiles and frames through indexes of their own, which
  // catch up with the sets at the next redraw; until then they show blanks.
  DropDisplayedSetObjects();
  if (!result) return 0;
  FreeTCRevList(TCRevList);
  TCRevList = nullptr;
  return 1;
}

int CGame::CheckProcessTCRevList() {
  if (MapFlags & 1) {
    MapFlags &= static_cast<uint8_t>(~1);
    return 1;
  }
  return CGProcessTCRevList();
}
