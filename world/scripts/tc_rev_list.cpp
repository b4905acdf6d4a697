// The temporary-change reverse list and its playback over the shared sets.
#include "world/scripts/tc_rev_list.h"

#include <cstdarg>
#include <cstdio>

#include "data/definitions/object_defs.h"
#include "display/tile.h"
#include "display/tile_set.h"
#include "display/v_frame.h"
#include "display/v_tile.h"
#include "display/v_tile_set_file.h"
#include "framework/lists/b_array_set.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/media/sound_set.h"
#include "framework/media/wave_player.h"
#include "framework/text/messages.h"

namespace {

const char* KindName(uint8_t kind) {
  switch (kind) {
    case kTCFrame: return "frame";
    case kTCTile: return "tile";
    case kTCSound: return "sound";
    case kTCCreatureDef: return "creature def";
    case kTCNPCDef: return "NPC def";
    case kTCVFrame: return "vector frame";
    case kTCVTile: return "vector tile";
    default: return "object";
  }
}

// The pointer carries no type, so kind must be the one the object was saved under. An unknown kind
// frees nothing.
void FreeSaved(uint8_t kind, void* object) {
  if (!object) return;
  switch (kind) {
    case kTCFrame: delete[] static_cast<uint8_t*>(object); break;
    case kTCTile: delete static_cast<CTile*>(object); break;
    case kTCSound: FreeSound(static_cast<CWavePlayer*>(object)); break;
    case kTCCreatureDef: delete static_cast<CGCreatureDef*>(object); break;
    case kTCNPCDef: delete static_cast<CGNPCDef*>(object); break;
    case kTCVFrame: FreeVFrame(static_cast<CVPTList*>(object)); break;
    case kTCVTile: delete static_cast<CVTile*>(object); break;
    default: break;
  }
}

// The attribute lets the compiler check the arguments against the format string.
__attribute__((format(printf, 1, 2))) bool Fail(const char* format, ...);

// The result is false in every case, so a failing step can print its message and give up in one
// return statement. Text beyond 199 characters is cut.
bool Fail(const char* format, ...) {
  char text[200];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PrintMessage("ERROR (ProcessTCRevList): %s", text);
  return false;
}

// Puts a saved object back into a list of objects keyed by ID (sounds,
// vector frames and tiles): the current one is taken out and freed, and
// every slot that held it (an alias too) takes the saved one.
bool PutBackInIDList(CVPIList* set, TCRevEntry* e, const char* name) {
  const bool isSound = e->Kind == kTCSound;
  int32_t pos = -1;
  // A recorded slot counts only while it still holds this ID. If it does not, the entry fails;
  // there is no second search by ID, which could hit another object.
  if (e->Slot >= 0) {
    if (e->Slot < set->GetSize() && set->GetID(e->Slot) == e->ObjectID) pos = e->Slot;
  } else if (!set->GetPosByID(e->ObjectID, &pos)) {
    pos = -1;
  }
  if (pos < 0) return Fail("Could not find %s ID %d", name, e->ObjectID);
  void* current = set->Get(pos);
  // A sound replaced by silence holds no player: its slot takes the saved one back.
  if (!current && !isSound) return Fail("Could not get %s %d", name, e->ObjectID);
  if (current) {
    if (isSound) static_cast<CWavePlayer*>(current)->Stop();
    // Other slots may share the current object, and they must point to the saved one before the
    // current one is freed. If slots 2 and 5 hold the same player and slot 2 is undone, slot 5
    // gets the saved player too and keeps its own ID.
    for (int32_t i = 0; i < set->GetSize(); ++i) {
      if (i != pos && set->Get(i) == current) set->Set(i, set->GetID(i), e->SavedObject);
    }
    if (!set->Remove(pos)) return Fail("Could not remove %s %d", name, e->ObjectID);
    if (isSound) {
      if (!FreeSound(static_cast<CWavePlayer*>(current))) return Fail("Could not delete %s %d", name, e->ObjectID);
    } else {
      FreeSaved(e->Kind, current);
    }
  }
  if (!set->Set(pos, e->ObjectID, e->SavedObject)) return Fail("Could not replace %s %d", name, e->ObjectID);
  // Aliases of a sound replaced by silence hold nothing to find it by.
  for (int32_t alias : e->Aliases)
    if (!current && alias != pos && !set->Get(alias) && set->GetID(alias) != 0)
      set->Set(alias, set->GetID(alias), e->SavedObject);
  // The set owns the object now. Without this the playback would free it right after the undo.
  e->SavedObject = nullptr;
  return true;
}

// Removes the sound a change put into one slot (a silent one included): the
// player is stopped and freed, and the aliases that held it are emptied.
bool RemoveSoundSlot(CVPIList* set, int32_t slot, uint16_t id) {
  if (slot >= set->GetSize() || set->GetID(slot) != id) return true;  // gone already
  auto* player = static_cast<CWavePlayer*>(set->Get(slot));
  if (!player) {
    // A silent sound has no player to stop or free, so clearing the ID and the pointer is all
    // there is to undo.
    set->Set(slot, 0, nullptr);
    return true;
  }
  player->Stop();
  // Every slot holding the player is emptied before the player is freed, so none is left pointing
  // to freed memory.
  for (int32_t i = 0; i < set->GetSize(); ++i)
    if (set->Get(i) == player) set->Remove(i);
  FreeSound(player);
  return true;
}

// Undoes one entry whose set is there; false after the message of a failed step.
bool Undo(TCRevEntry* e, TCRevTargets* t) {
  const uint16_t id = e->ObjectID;
  const char* name = KindName(e->Kind);
  const bool remove = e->RevType == kTCRemove;
  switch (e->Kind) {
    case kTCFrame: {
      CBArraySet* set = t->FrameSet;
      int index = -1;
      // As with the other kinds, the slot must still be occupied and carry the ID; only an entry
      // without a slot is looked up by ID.
      if (e->Slot >= 0) {
        if (e->Slot < set->size && set->items[e->Slot] && set->ids[e->Slot] == id) index = e->Slot;
      } else if (!set->FindIndex(id, &index)) {
        index = -1;
      }
      // A frame that is already gone counts as a failure here, as does a tile, while an absent
      // sound in a recorded slot does not.
      if (remove) return index >= 0 && set->RemoveAt(index, 1) ? true : Fail("Could not delete frame %d", id);
      if (index < 0) return Fail("Could not find frame ID %d", id);
      // The changed frame has to leave the slot first; the saved one then goes in at the same
      // index, so the frame keeps its position.
      if (!set->RemoveAt(index, 1)) return Fail("Could not delete frame %d", id);
      if (!set->SetAt(index, id, static_cast<uint8_t*>(e->SavedObject))) return Fail("Could not replace frame %d", id);
      e->SavedObject = nullptr;
      return true;
    }
    case kTCTile: {
      CTileSet* set = t->TileSet;
      int index = -1;
      if (e->Slot >= 0) {
        if (e->Slot < set->capacity && set->items[e->Slot] && set->ids[e->Slot] == id) index = e->Slot;
      } else {
        // The scan stops at the first occupied slot with this ID, so the lowest one wins when
        // several share it.
        for (int i = 0; i < set->capacity && index < 0; ++i)
          if (set->items[i] && set->ids[i] == id) index = i;
      }
      if (remove) return index >= 0 && set->RemoveAt(index, 1) ? true : Fail("Could not delete tile %d", id);
      if (index < 0) return Fail("Could not find tile ID %d", id);
      if (!set->RemoveAt(index, 1)) return Fail("Could not delete tile %d", id);
      if (!set->SetAt(index, id, static_cast<CTile*>(e->SavedObject))) return Fail("Could not replace tile %d", id);
      e->SavedObject = nullptr;
      return true;
    }
    case kTCSound:
      if (remove) {
        if (e->Slot >= 0) return RemoveSoundSlot(t->SoundSet, e->Slot, id);
        // A looping sound must not play on from a freed buffer.
        if (CWavePlayer* playing = GetSoundByID(t->SoundSet, id)) playing->Stop();
        DeleteSoundByID(t->SoundSet, id);
        return true;
      }
      return PutBackInIDList(t->SoundSet, e, name);
    case kTCCreatureDef:
    case kTCNPCDef: {
      CVPList* defs = e->Kind == kTCCreatureDef ? t->CreatureDefs : t->NPCDefs;
      // Raised before the outcome is known, so the caller relinks its creatures even after a
      // failed step. Creatures hold plain pointers to definitions, and those may be freed below.
      t->DefsChanged = 1;
      if (remove) {
        if (e->Kind == kTCCreatureDef) {
          DeleteCreatureDefByID(defs, id);
        } else {
          DeleteNPCDefByID(defs, id);
        }
        return true;
      }
      // Definition IDs count from 1: ID 1 is list entry 0. ID 0 or one beyond the list size gives
      // null and fails the entry.
      void* current = id >= 1 && id <= defs->GetSize() ? defs->GetList()[id - 1] : nullptr;
      if (!current) return Fail("Could not get %s %d", name, id);
      // The old definition is deleted only after the saved one has taken its place. If Set fails,
      // the old one is not deleted and the saved one is freed by the playback.
      if (!defs->Set(id, e->SavedObject)) return Fail("Could not replace %s %d", name, id);
      e->SavedObject = nullptr;
      if (e->Kind == kTCCreatureDef) {
        delete static_cast<CGCreatureDef*>(current);
      } else {
        delete static_cast<CGNPCDef*>(current);
      }
      return true;
    }
    case kTCVFrame:
    case kTCVTile: {
      CVPIList* set = e->Kind == kTCVFrame ? t->VFrameSet : t->VTileSet;
      if (remove) {
        if (e->Slot >= 0) {
          // Only the object the change added goes; an absent one is no failure.
          void* added = set->GetID(e->Slot) == id ? set->Get(e->Slot) : nullptr;
          if (!added) return true;
          // The object was fetched before its slot is emptied, because it still has to be freed
          // with its kind's routine afterwards.
          set->Remove(e->Slot);
          if (e->Kind == kTCVFrame) {
            FreeVFrame(static_cast<CVPTList*>(added));
          } else {
            delete static_cast<CVTile*>(added);
          }
          return true;
        }
        // Without a recorded slot the ID alone decides which object goes.
        if (e->Kind == kTCVFrame) {
          RemoveVFrame(set, id);
        } else {
          RemoveVTile(set, id);
        }
        return true;
      }
      return PutBackInIDList(set, e, name);
    }
    default: return false;
  }
}

// Undo uses the set of an entry without checking it for null, so this test has to come first.
bool TargetPresent(uint8_t kind, const TCRevTargets* t) {
  switch (kind) {
    case kTCFrame: return t->FrameSet;
    case kTCTile: return t->TileSet;
    case kTCSound: return t->SoundSet;
    case kTCCreatureDef: return t->CreatureDefs;
    case kTCNPCDef: return t->NPCDefs;
    case kTCVFrame: return t->VFrameSet;
    case kTCVTile: return t->VTileSet;
    default: return true;
  }
}

const char* MissingMessage(uint8_t kind) {
  switch (kind) {
    case kTCFrame: return "frameset";
    case kTCTile: return "tileset";
    case kTCSound: return "soundset";
    case kTCCreatureDef: return "creature defs";
    case kTCNPCDef: return "NPC defs";
    case kTCVFrame: return "vector frameset";
    default: return "vector tileset";
  }
}

}  // namespace

TCRevEntry::~TCRevEntry() { FreeSaved(Kind, SavedObject); }

// Playback runs from the newest entry to the oldest because several may concern one object. If A
// was replaced by B and B by C, the entries saved A and then B; going backwards puts B back and
// then A, while going forwards would end with B. One failed entry does not stop the rest; it only
// turns the result to 0.
int ProcessTCRevList(CVPList* list, TCRevTargets* targets) {
  if (!list) {
    PrintMessage("ERROR (ProcessTCRevList): Missing list parameter");
    return 0;
  }
  // Stands in for a null targets parameter: every set in it is null, so entries of known kinds are
  // reported and kept.
  TCRevTargets none;
  TCRevTargets* t = targets ? targets : &none;
  int result = 1;
  void** slots = list->GetList();
  for (int32_t i = list->GetSize() - 1; i >= 0; --i) {
    auto* e = static_cast<TCRevEntry*>(slots[i]);
    // An earlier playback leaves null in the slots it finished and does not shorten the list, so a
    // repeated run passes over them.
    if (!e) continue;
    if (e->Kind >= kTCFrame && e->Kind <= kTCVTile && !TargetPresent(e->Kind, t)) {
      PrintMessage("ERROR (ProcessTCRevList): Missing %s param", MissingMessage(e->Kind));
      result = 0;
      continue;  // kept for the next playback
    }
    if (e->Kind < kTCFrame || e->Kind > kTCVTile) {
      PrintMessage("ERROR (ProcessTCRevList): Unsupported type %d for ID %d", e->Kind, e->ObjectID);
      result = 0;
    } else if (e->RevType != kTCRemove && e->RevType != kTCPutBack) {
      PrintMessage("ERROR (ProcessTCRevList): Unsupported reverse type %d for %s %d", e->RevType, KindName(e->Kind),
                   e->ObjectID);
      result = 0;
    } else if (!Undo(e, t)) {
      result = 0;
    }
    // Done or failed, the entry goes; a saved object not put back goes with it.
    FreeSaved(e->Kind, e->SavedObject);
    // The destructor of the entry frees SavedObject as well; clearing it here keeps the object
    // from being freed twice.
    e->SavedObject = nullptr;
    delete e;
    // The list may outlive this call when the result is 0, so the slot must not keep the deleted
    // entry.
    slots[i] = nullptr;
  }
  return result;
}

// Nothing is undone here: entries still in the list are dropped and their changes stay in the
// sets. Slots emptied by a playback are null, which delete accepts.
void FreeTCRevList(CVPList* list) {
  if (!list) return;
  void** slots = list->GetList();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    delete static_cast<TCRevEntry*>(slots[i]);
    slots[i] = nullptr;
  }
  delete list;
}
