// The game's zoom-map encounter list of the current map: saved with the
// game and read back when a map is built; the records a fight leaves.
#include <new>

#include "data/characters/e_group.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/saves/save_dirs.h"
#include "framework/files/staged_files.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_linked_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

// Keeps the enemies left over from zoom-map fights, as records filed in ZMEncInfoList under
// ZMEncKey. GetZMEncInfo counts the creatures still in CreatureList by definition, StoreZMEncInfo
// files such a record, and TakeZMEncInfo removes it again for the next fight. ZMEncKey must hold
// the same value for storing and taking. Ownership moves with the record: storing gives it to the
// list, taking gives it to the caller.
int CGame::SaveZMEncList(CStagedFiles* staged, uint16_t map) {
  if (!ZMEncInfoList) return 1;
  char path[96];
  if (!GetZMEncSavePath(path, sizeof path, ScenarioNum, map)) return 0;
  return SaveZMEncListFile(staged ? staged->Stage(path) : path, ZMEncInfoList);
}

int CGame::ReloadZMEncList() {
  FreeZMEncList(ZMEncInfoList);
  ZMEncInfoList = LoadZMEncList(ScenarioNum, CurrentMapID());
  return 1;
}

// Null means either that no creature counted or that memory ran out; only the second prints a
// message. The caller owns the record and its spec list.
ZMEncInfo* CGame::GetZMEncInfo() {
  if (!CreatureList) return nullptr;
  auto* specs = new (std::nothrow) CVPList;
  if (!specs) {
    PrintMessage("ERROR (GetZMEncInfo): Could not create spec list");
    return nullptr;
  }
  if (!specs->Init(EncCount > 0 ? EncCount : 1)) {
    PrintMessage("ERROR (GetZMEncInfo): Could not init spec list");
    delete specs;
    return nullptr;
  }
  CSpecPair* previous = nullptr;
  int counted = 0;
  for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(pos));
    if (!c) continue;
    if ((c->TargetFlags & 0x08) || IsCreaturePeaceful(c) || (c->CrFlags2 & CGCreature::kPeaceful)) continue;
    // Neighbours in the list often share a definition, so the last pair is tried before searching
    // the whole list.
    CSpecPair* pair = previous && previous->id == c->DefID ? previous : FindSpec(specs, c->DefID);
    if (!pair) {
      pair = new (std::nothrow) CSpecPair;
      if (!pair) {
        PrintMessage("ERROR (GetZMEncInfo): Could not create spec object");
        FreeSpecList(specs);
        return nullptr;
      }
      pair->id = c->DefID;
      if (!specs->AddGrow(nullptr, pair, 1)) {
        PrintMessage("ERROR (GetZMEncInfo): Could not add spec object to list");
        delete pair;
        FreeSpecList(specs);
        return nullptr;
      }
    }
    // The count stops at INT16_MAX instead of wrapping to a negative amount.
    if (pair->amount < INT16_MAX) ++pair->amount;
    previous = pair;
    ++counted;
  }
  if (!counted) {
    FreeSpecList(specs);
    return nullptr;
  }
  auto* info = new (std::nothrow) ZMEncInfo;
  if (!info) {
    PrintMessage("ERROR (GetZMEncInfo): Could not create ZMEncInfo object");
    FreeSpecList(specs);
    return nullptr;
  }
  info->SpecList = specs;
  // Carries the size of the original fight along, so a resumed fight still measures its morale
  // against that and not against the survivors.
  info->ZMOrigTotal = ZMOrigTotal;
  return info;
}

// Takes over the record even on failure, where it is freed, so the caller must not touch it after
// a 0.
int CGame::StoreZMEncInfo(ZMEncInfo* record) {
  if (!record) return 1;
  if (!ZMEncInfoList) {
    ZMEncInfoList = new (std::nothrow) CVPILinkedList;
    if (!ZMEncInfoList) {
      PrintMessage("ERROR (StoreZMEncInfo): Could not create ZMEncInfo list");
      FreeZMEncInfo(record);
      return 0;
    }
  }
  if (!ZMEncInfoList->Add(ZMEncKey, record)) {
    PrintMessage("ERROR (StoreZMEncInfo): Could not add to ZMEncInfo list");
    FreeZMEncInfo(record);
    return 0;
  }
  return 1;
}

ZMEncInfo* CGame::TakeZMEncInfo(int32_t* total) {
  if (total) *total = 0;
  if (!ZMEncInfoList) return nullptr;
  auto* info = static_cast<ZMEncInfo*>(ZMEncInfoList->Remove(ZMEncKey));
  if (info && total && info->SpecList) {
    // Summed in 64 bits and capped at INT32_MAX. Amounts of 3 and 4 give a total of 7.
    int64_t sum = 0;
    void* const* items = static_cast<const CVPList*>(info->SpecList)->GetList();
    for (int32_t i = 0; i < info->SpecList->GetSize(); ++i)
      if (auto* p = static_cast<const CSpecPair*>(items[i])) sum += p->amount;
    *total = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
  }
  return info;
}
