// Powers on player characters: resisting them, the save, and what each of
// the fifteen power types does.
#include <cstring>
#include <string>

#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "world/creatures/power_rules.h"
#include "world/game.h"
#include "world/rules.h"

// Applies a power to a creature, usually a player character, and holds the small helpers for
// texts, limits and save kinds. DoPower first tries the resistances, then the save, and only then
// the case of the power's type, so a resisted power rolls no save and changes nothing on the
// target. DoPowerPM repeats this for each living party member. Both work on CGame's shared state,
// above all ActivePC, which is switched for a while where a called routine needs another
// character.
std::string FormatPowerMessage(const char* text, int32_t value) {
  // The data's text is no format: only its first "%d" takes the value and
  // "%%" gives "%"; every other "%" stays as it stands.
  std::string out;
  bool used = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && !used) {
      out += std::to_string(value);
      used = true;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// 40000 becomes 32767 and -40000 becomes -32768, where a plain cast could change the sign.
int16_t SaturateHP(int32_t value) {
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}

uint8_t PowerSaveKind(uint16_t type) {
  switch (type) {
    case kPowerDamage:
    case kPowerPoison: return 1;  // Fortitude
    case kPowerTheft: return 2;   // Reflex
    default: return 3;            // Will
  }
}

const char* PowerName(const CGPower* power) { return power && power->Name ? power->Name : ""; }

const char* CreatureName(const CGCreature* creature) {
  const char* name = creature ? creature->GetName() : nullptr;
  return name ? name : "";
}

namespace {

// Each text must hold exactly two "%d", since DoPower passes the roll and then the value needed.
const char* SaveDebugText(uint16_t type) {
  switch (type) {
    case kPowerLParalyze: return "Immobilize movement save=%d (%d)";
    case kPowerAParalyze: return "Immobilize attacks save=%d (%d)";
    case kPowerDamage: return "Damage save=%d (%d)";
    case kPowerPoison: return "Poison save=%d (%d)";
    case kPowerSleep:
    case kPowerSleepEx: return "Sleep save=%d (%d)";
    case kPowerStun: return "Stun save=%d (%d)";
    case kPowerTransferHP: return "Take HP save=%d (%d)";
    default: return "Apply penalty save=%d (%d)";
  }
}

// The types whose messages do not say who is hit, so DoPower prints the target's name before them
// when there is a party.
bool NamesTarget(uint16_t type) {
  switch (type) {
    case kPowerLParalyze:
    case kPowerAParalyze:
    case kPowerTheft:
    case kPowerDamage:
    case kPowerPoison:
    case kPowerSleep:
    case kPowerStun:
    case kPowerTransferHP:
    case kPowerPenalty: return true;
    default: return false;
  }
}

// These types roll a save only if the power's Save is not 0. The two sleep types are missing
// because DoPower rolls for them in any case.
bool SavedWhenSet(uint16_t type) {
  switch (type) {
    case kPowerLParalyze:
    case kPowerAParalyze:
    case kPowerDamage:
    case kPowerPoison:
    case kPowerStun:
    case kPowerTransferHP:
    case kPowerPenalty: return true;
    default: return false;
  }
}

}  // namespace

// Returns 0 on failure, 2 if resisted, 3 if the power took hold after a failed save or put the
// target to sleep, and 4 if the target was already affected. 1 covers the rest, an evaded power
// included. A null quiet counts as not quiet.
int CGame::DoPower(CGPower* power, CGCreature* user, CGCreature* target, uint8_t* quiet) {
  if (!power) return 1;
  if (!target && ActivePC) target = ActivePC->Creature;
  if (!target) return 0;
  CPCObject* character = ActivePC;
  // Inventory, resistances and bonuses should be those of the target's own character. A target
  // without one leaves the active character in use.
  if (target->AIMode == 9 && target->Def && target->Def->PCObject) character = target->Def->PCObject;
  const int32_t px = PartySplit ? target->X : PartyX;
  const int32_t py = PartySplit ? target->Y : PartyY;
  DebugPrint("Power: %s", PowerName(power));
  if (RedrawPending && !RedrawAll()) return 0;

  // Resisting by item.
  if (power->ResItem && character && character->Inventory) {
    // The count is read as signed, and 0 or less means one piece: 0xFFFF is -1 and so takes 1.
    const int32_t count = static_cast<int16_t>(power->ResItem2) > 0 ? static_cast<int16_t>(power->ResItem2) : 1;
    CGItem* item = RecordAt<CGItem>(character->Inventory->Items, power->ResItem);
    if (item && item->Quantity >= count) {
      // SubInvItemQty and GiveInvItem take no character, so the target's is made active around
      // them.
      CPCObject* active = ActivePC;
      ActivePC = character;
      SubInvItemQty(item, count);
      PrintMessageNNL("%s resisted by %s", PowerName(power), item->Def && item->Def->Name ? item->Def->Name : "");
      if (PartyList)
        PrintMessage(" (%s)", CreatureName(target));
      else
        PrintNewLine();
      ShowTileFX(power->RIFX[0], power->RIFX[1], px, py);
      if (power->ResRepItem) GiveInvItem(power->ResRepItem, count);
      ActivePC = active;
      return 2;
    }
  }
  // Resisting by a resistance entry.
  if (character && character->Resistances && power->RID &&
      CheckChargeResistance(power->RID, PowerName(power), character)) {
    ShowTileFX(power->RIFX[0], power->RIFX[1], px, py);
    return 2;
  }

  uint16_t type = power->PowerType;
  // Plain sleep plays out turns inside this call, which would hold up the other members of a split
  // party. The other form only marks the target.
  if (type == kPowerSleep && PartySplit) type = kPowerSleepEx;
  if (type < 1 || type > 15) {
    PrintMessage("ERROR (DoPower): Undefined power %d", type);
    return 0;
  }
  if (PartyList && (!quiet || !*quiet) && NamesTarget(type)) PrintMessage("%s:", CreatureName(target));

  int result = 1;
  bool saved = false;
  const bool poisoned = target->Cond3 != 0;
  if ((SavedWhenSet(type) && power->Save != 0) || type == kPowerSleep || type == kPowerSleepEx) {
    const int32_t roll = GetPowerSave(power, PowerSaveKind(type), target, character);
    if (roll < 1) return 0;
    DebugPrint(SaveDebugText(type), roll, power->Save);
    // Reaching Save is enough: with Save 60, a roll of 60 evades and 59 does not.
    if (roll >= power->Save) {
      saved = true;
      if (type == kPowerPoison && poisoned) return 4;
      // A damage power with IDLow set goes on after a save, because IDLow is the percentage of the
      // damage that still gets through.
      if (!(type == kPowerDamage && power->IDLow != 0)) {
        PrintMessage("%s evaded!", PowerName(power));
        PlaySoundEffect(8, 0);
        return 1;
      }
    } else {
      result = 3;
    }
  }

  // The save is rolled first; a poisoned target without DOSAVE then takes
  // nothing more.
  if (type == kPowerPoison && poisoned && !(power->PowerFlags & kPowerDoSave)) return 4;
  const uint8_t duration = static_cast<uint8_t>(power->Duration & 0xFF);
  switch (type) {
    case kPowerLParalyze:
      target->Cond2 = duration;
      PrintMessage("Legs paralyzed!");
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    case kPowerAParalyze:
      target->Cond1 = duration;
      PrintMessage("Arms paralyzed!");
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    case kPowerTheft: return DoPowerTheft(power, user, target) ? 1 : 0;
    case kPowerDarkness:
      // Acts only on a dark map while a light is burning; otherwise the power passes without a
      // message.
      if (MapGameData && MapGameData->Dark && LightPoints > 0) {
        LightPoints = 0;
        SetDisplayDarkness(1);
        RedrawPending = 1;
        PrintMessage("It is dark!");
        ShowTileFX(power->FX[0], power->FX[1], px, py);
      }
      return 1;
    case kPowerDamage: {
      int32_t damage = DiceRoll(static_cast<int16_t>(power->Damage[0]), static_cast<int16_t>(power->Damage[1]),
                                static_cast<int16_t>(power->Damage[2]));
      if (saved) {
        PrintMessage("%s partially evaded! (%d%% damage)", PowerName(power), power->IDLow);
        PlaySoundEffect(8, 0);
        // 15 damage at 50 percent is 7.5, cut to 7. A partly evaded hit still does at least 1.
        damage = static_cast<int32_t>(damage * power->IDLow * 0.01);
        if (damage < 1) damage = 1;
      }
      CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
      // The active character's vehicle takes the whole hit while it has hit points. At 5 left, a
      // hit of 12 brings it to 0 and the other 7 do not reach the target.
      if (vehicle && vehicle->CurHP > 0) {
        vehicle->CurHP = static_cast<uint16_t>(damage >= vehicle->CurHP ? 0 : vehicle->CurHP - damage);
      } else {
        const int32_t left = target->CurHP - damage;
        target->CurHP = static_cast<int16_t>(left < 0 ? 0 : left);
      }
      if (power->PMessage)
        PrintMessage("%s", FormatPowerMessage(power->PMessage, damage).c_str());
      else
        PrintMessage("%s causes %d damage!", PowerName(power), damage);
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    }
    case kPowerPoison:
      if (poisoned) {
        result = 4;
        break;
      }
      // Cond3 holds the ID of the poison's effect, not a duration; any value but 0 counts as
      // poisoned.
      target->Cond3 = power->EffectID;
      target->Poison = 0;
      if (power->PMessage)
        PrintMessage("%s", power->PMessage);
      else
        PrintMessage("Poison!");
      if (power->IDLow || power->IDHigh) ShowTileFX(power->IDLow, power->IDHigh, px, py);
      break;
    case kPowerSleep: {
      if (target->Cond4) return 1;
      target->Cond4 = power->EffectID;
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      // The target sleeps through whole turns here, at most 64, with a new Will save after each.
      // The end of the game, quitting or death also stops the loop, and Cond4 is cleared on the
      // way out.
      for (int pass = 0; pass < 64; ++pass) {
        PrintMessage("You are asleep!");
        EndOfTurn();
        if (!GameInPlay) break;
        ASleep(250);
        if (AIsQuitting() || target->CurHP <= 0) break;
        const int32_t roll = GetPowerSave(power, 3, target, character);
        if (roll < 1) return 0;
        if (roll >= power->Save) {
          PrintMessage("You wake up!");
          break;
        }
        if (!CheckRunTurnScript()) {
          target->Cond4 = 0;
          return 0;
        }
      }
      target->Cond4 = 0;
      return 3;
    }
    case kPowerSleepEx:
      if (target->Cond4) return 1;
      target->Cond4 = power->EffectID;
      // Sleep[1] keeps the save needed to wake, as the power is no longer at hand once this call
      // returns at once.
      target->Sleep[0] = 0;
      target->Sleep[1] = power->Save;
      if (character) character->PCFlags |= kPCSleepEx;
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      return 3;
    case kPowerStun:
      // The active character's stun is counted in DelayTurns, other creatures' in their own Delay.
      // The longer one stands and they do not add up: 3 turns left and a new stun of 2 stay 3.
      if (ActivePC && target == ActivePC->Creature) {
        if (duration > DelayTurns) DelayTurns = duration;
      } else if (duration > target->Delay) {
        target->Delay = duration;
      }
      PrintMessage("Stunned!");
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    case kPowerHealSelf: {
      if (!user) {
        PrintMessage("ERROR (DoPower/HEALSELF): No user defined");
        return 0;
      }
      const int32_t max = user->Def ? user->Def->HP : user->CurHP;
      if (user->CurHP >= max) return 1;
      int32_t heal = DiceRoll(static_cast<int16_t>(power->Damage[0]), static_cast<int16_t>(power->Damage[1]),
                              static_cast<int16_t>(power->Damage[2]));
      if (heal < 0) heal = 0;
      // At 18 of 20 hit points a roll of 5 heals 2, and the message shows the 2.
      if (user->CurHP + heal > max) heal = max - user->CurHP;
      user->CurHP = SaturateHP(user->CurHP + heal);
      PrintMessage("%s heals %d damage!", CreatureName(user), heal);
      if (power->FX[0]) ShowTileFX(power->FX[0], power->FX[1], user->X, user->Y);
      return 1;
    }
    case kPowerTransferHP: {
      if (!user) {
        PrintMessage("ERROR (DoPower/TRANSFERHP): No user defined");
        return 0;
      }
      const int32_t max = user->Def ? user->Def->HP : user->CurHP;
      // A user with full hit points takes nothing, so the target loses nothing either.
      if (user->CurHP >= max) break;
      int32_t amount = DiceRoll(static_cast<int16_t>(power->Damage[0]), static_cast<int16_t>(power->Damage[1]),
                                static_cast<int16_t>(power->Damage[2]));
      if (amount < 0) amount = 0;
      // Limited before either side changes, so that the target loses just what the user gains.
      if (user->CurHP + amount > max) amount = max - user->CurHP;
      target->CurHP = SaturateHP(target->CurHP - amount);
      user->CurHP = SaturateHP(user->CurHP + amount);
      PrintMessage("%s transfers %d HP to %s!", PowerName(power), amount, CreatureName(user));
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    }
    case kPowerPenalty: {
      if (!character || !CheckCreatePointCMList(&character->PointCMs)) return 0;
      const uint8_t kind = power->IDHigh ? static_cast<uint8_t>(power->IDHigh) : 1;
      // The penalty is a negative number of points: Duration 10 at PLevel 3 gives -30. It is held
      // at the 16-bit minimum before it is narrowed.
      const int32_t points = -static_cast<int32_t>(power->Duration) * power->PLevel;
      const int r = AddReplacePointCM(character->PointCMs, kind, power->IDLow,
                                      static_cast<int16_t>(points < INT16_MIN ? INT16_MIN : points), power->PLevel);
      if (r == 0) {
        PrintMessage("ERROR (DoPower/PENALTY): Could not add new point counter mod");
        return 0;
      }
      // Result 3 of AddReplacePointCM skips the message and the effect display. The return value
      // still tells a failed save, 3, from none rolled, 4.
      if (r == 3) return result == 3 ? 3 : 4;
      if (power->PMessage)
        PrintMessage("%s", power->PMessage);
      else
        PrintMessage("%s!", PowerName(power));
      ShowTileFX(power->FX[0], power->FX[1], px, py);
      break;
    }
    case kPowerScript: {
      // The script gets target and user through this local array, so ScriptObject has to be
      // cleared before the array goes out of scope.
      CGCreature* pair[2] = {target, user};
      ScriptObject.Set(ScriptObjectKind::PowerPair, pair);
      CPCObject* active = ActivePC;
      const bool swap = character && character != ActivePC;
      // The script runs with the target's character as the active one, and the former one is
      // swapped back afterwards.
      if (swap) SwapActivePM(character);
      RunLoadedScript(power->GetScript(), 8, 0);
      if (swap) SwapActivePM(active);
      ScriptObject.Clear();
      return 1;
    }
    case kPowerCircle: return DoAreaPowerCircle(1, power, target, user, nullptr) ? 1 : 0;
    case kPowerTest: PrintMessage("POWER_TEST"); return 1;
    default: break;
  }
  return result;
}

// A failure for one member does not stop the others; it only turns the common result to 0.
int CGame::DoPowerPM(CGPower* power, CGCreature* user) {
  int result = 1;
  const int32_t size = PartyList ? PartyList->GetSize() : 0;
  for (int32_t pos = 1; pos <= size; ++pos) {
    CPCObject* member = GetLivePM(pos);
    if (!member || !member->Creature) continue;
    if (CGCreatureDef* def = member->Creature->Def) {
      // DoPower finds the character through this link, so it is set just before the call. The
      // definition is marked as not owning the member.
      def->PCObject = member;
      def->DefFlags &= static_cast<uint8_t>(~CGCreatureDef::kOwnsPCObject);
    }
    if (!DoPower(power, user, member->Creature, nullptr)) result = 0;
  }
  return result;
}
