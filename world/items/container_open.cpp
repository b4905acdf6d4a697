// Opening a container: its item script, its lock and its trap, in that
// order, before the get command or the container menu opens it.
#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "script/script_engine.h"
#include "world/game.h"

namespace {
// RefType decides how RefID2 is read: as the effect ID of a trap, as the item ID of the key, or as
// a script ID.
enum : uint8_t { kRefTrap = 1, kRefKey = 2, kRefScript = 3 };
}  // namespace

// Returns 0 on an error, 1 when the container stays shut or its item may be gone, and 2 when it
// may be opened. A script can also end the attempt with 4 (RESTART), 5 (ERROR or ABORT) or 6
// (END).
int CGame::PreprocessGetContainer(CGItem* item) {
  if (!item) return 0;
  CPCObject* pc = ActivePC;
  if (item->RefType == kRefScript) {
    // SFlag carries BParam only while the script runs, and is cleared before the first return that
    // follows.
    SFlag = item->BParam;
    const uint32_t changesBefore = mapChanges;
    CVPList* itemsBefore = ItemList;
    const int ran = RunScriptByID(item->RefID2, 5);
    SFlag = 0;
    if (!ran) {
      PrintMessage("ERROR (PreprocessGetContainer): Item script failed (%d)", item->RefID2);
      return 0;
    }
    // A script that left or loaded a map has freed the item with the old
    // list (counted, since a new list may take the old one's address).
    if (mapChanges != changesBefore || ItemList != itemsBefore) return 1;
    // Other results go on to the trap check. RefID2 is a script ID here, so a trap can then come
    // only from the definition's IEffect.
    switch (ScriptEngine.Result) {
      case CScriptEngine::ERROR:
      case CScriptEngine::ABORT: return 5;
      case CScriptEngine::INC: return 2;
      case CScriptEngine::RESTART: return 4;
      case CScriptEngine::END: return 6;
      default: break;
    }
  }
  uint8_t closed = 2;
  const bool locked = item->RefType == kRefKey && item->RefID2 != 0;
  if (locked) {
    PrintMessageNNL("Locked!  ");
    // The key is only counted, not taken. Having it returns 2 at once, so the definition's trap is
    // not sprung.
    if (pc && GetInvItemQty(pc->Inventory, item->RefID2) >= 1) {
      PrintMessage("Unlocked with %s", GetItemDefName(item->RefID2));
      PressAnyKey();
      return 2;
    }
    PrintMessage("No key will fit.");
    closed = 1;
  }
  // The item's own trap goes before the definition's IEffect. For a key item RefID2 names the key,
  // so only IEffect can supply a trap.
  const uint16_t trap = item->RefType == kRefTrap && item->RefID2 != 0 ? item->RefID2
                        : item->Def                                    ? item->Def->IEffect
                                                                       : 0;
  if (trap == 0) return closed;
  const int16_t hpBefore = pc && pc->Creature ? pc->Creature->CurHP : 0;
  if (locked) {
    PrintMessageNNL("Bypass lock? ");
    // Asked only when a locked container also has a trap. A yes goes on to the trap, and coming
    // through it opens the container without a key.
    if (!AskYesNo()) return 1;
  }
  CGEffect* effect = GetEffectByID(trap);
  if (!effect) {
    PrintMessage("ERROR (PreprocessGetContainer): Trap %d undefined", trap);
    return 0;
  }
  const uint8_t skill = pc && pc->Class ? pc->Class->Traps : 0;
  // A character without trap skill gets a try only by chance: with TrapUnskilled at 20, rolls of 1
  // to 20 allow it.
  const bool tries = skill != 0 || (TrapUnskilled != 0 && RandomInt(1, 100) <= TrapUnskilled);
  if (tries) {
    CGPower* power = effect->GetPower();
    if (!power) {
      PrintMessage("ERROR (PreprocessGetContainer): Power for trap %d undefined", trap);
      return 0;
    }
    const char* name = power->Name ? power->Name : "";
    const int roll = RandomInt(1, 100);
    DebugPrint("Find/disarm trap unmodified roll=%d", roll);
    bool disarmed = false;
    // A bare 100 disarms and a bare 1 fails, whatever the bonuses; only rolls between them are
    // compared with the power's Save.
    if (roll == 100) {
      DebugPrint("Find/disarm trap critical success (roll=%d)", roll);
      PrintMessage("%s found and disarmed! (critical success)", name);
      disarmed = true;
    } else if (roll == 1) {
      DebugPrint("Find/disarm trap critical failure (roll=%d)", roll);
    } else {
      const int level = pc ? pc->Level : 0;
      // For example, roll 40, skill 5 at level 3, Attributes[3] of 30 and Attributes[1] of 20 give
      // 40 + 20 + 3 + 4 = 67 before GetPCRollBonus; a Save of 67 or less is then beaten.
      const int modified = roll + GetPCRollBonus(0, pc) + skill * (level + 1) +
                           (pc ? pc->Attributes[3] / 10 + pc->Attributes[1] / 5 : 0);
      if (Verbosity >= 3) PrintMessage("Find/disarm trap roll: %d  Modified: %d", roll, modified);
      DebugPrint("Find/disarm trap roll=%d (%d)", modified, power->Save);
      if (modified >= power->Save) {
        PrintMessage("%s found and disarmed!", name);
        disarmed = true;
      }
    }
    if (disarmed) {
      PlaySoundEffect(8, 0);
      PressAnyKey();
      return 2;
    }
  }
  // Noted before the effect runs, so that an encounter started by the trap can be told from one
  // already under way.
  const bool fighting = EncGroup != 0;
  const int fired = DoEffectObj(effect, pc ? pc->Creature : nullptr);
  if (fired == 0) {
    PrintMessage("ERROR (PreprocessGetContainer): Effect %d failed", trap);
    return 0;
  }
  if (pc && pc->Creature && pc->Creature->CurHP != hpBefore) {
    UpdateSBField(1, pc->Creature->CurHP);
    // A character brought below 1 hit point opens nothing.
    if (pc->Creature->CurHP < 1) return 1;
  }
  // With kTrapMulti only a result of 3 keeps the container shut; without it, a newly started
  // encounter does.
  if (effect->Flags & CGEffect::kTrapMulti) {
    if (fired == 3) return 1;
  } else if (!fighting && EncGroup != 0) {
    return 1;
  }
  PressAnyKey();
  return 2;
}
