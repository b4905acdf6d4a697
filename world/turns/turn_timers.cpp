// The timers of a turn: food and eating, light, the wind, and the status
// counters of a creature (paralysis, poison, sleep).
#include <climits>

#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// Advances the per-turn counters, which live in fields of the game or the creature and so carry
// over between calls. The food and light timers count up to a rate, then feed the party or the
// active character, or drain light points; the wind changes by chance. The status routine takes
// one creature per call and handles poison before sleep, because the sleep part can return early.
constexpr uint16_t kItemTypeFood = 2;
constexpr uint8_t kAIModePC = 9;
constexpr uint8_t kWindCalm = 5;
constexpr uint8_t kSleepTurnsMax = 64;
constexpr uint8_t kSaveWill = 3;

// Hit points after a loss: held within the field's range, never wrapped.
int16_t LoseHP(int16_t hp, int32_t loss) {
  // Subtracts in 64 bits so that no loss can overflow: -32000 less 1000 gives -33000 and is held
  // at -32768. A negative loss raises the points, held at 32767.
  const int64_t left = static_cast<int64_t>(hp) - loss;
  if (left < INT16_MIN) return INT16_MIN;
  if (left > INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(left);
}

bool HasParty(const CGame& game) { return game.PartyList && game.PartyList->GetSize() > 0; }

// The character a creature stands for: the active one's, or the one its
// definition points to.
CPCObject* CharacterOf(CGame& game, CGCreature* creature) {
  // The active character is tried first, so its creature is matched even without a definition. The
  // result may be null.
  if (game.ActivePC && game.ActivePC->Creature == creature) return game.ActivePC;
  return creature->Def ? creature->Def->PCObject : nullptr;
}

}  // namespace

void CGame::UpdateFoodTimer() {
  // A rate of 0 switches hunger off.
  if (FoodRate == 0) return;
  ++FoodTimer;
  // With a rate of 3, two calls only count and the third resets the timer and eats.
  if (FoodTimer < FoodRate) return;
  FoodTimer = 0;
  if (PartyList)
    PartyEat();
  else
    PCEat(ActivePC);
}

void CGame::PCEat(CPCObject* character) {
  if (!character || !character->Creature) return;
  CGItem* food = character->Inventory ? character->Inventory->FindByType(kItemTypeFood) : nullptr;
  // An item whose quantity has run down to 0 counts as no food.
  if (food && food->Quantity > 0) {
    if (character == ActivePC)
      DecInvItemNoRes(food);
    else
      --food->Quantity;
    return;
  }
  CGCreature* creature = character->Creature;
  if (NoFoodDamage > 0) {
    const int32_t maxHP = creature->Def ? creature->Def->HP : 0;
    // A percentage of the definition's hit points, cut to a whole number and at least 1: 30 points
    // at 5 percent lose 1, and so do 10 points, where 0.5 is cut to 0.
    int32_t damage = static_cast<int32_t>(maxHP * NoFoodDamage * 0.01);
    if (damage < 1) damage = 1;
    creature->CurHP = LoseHP(creature->CurHP, damage);
    PrintMessage("Starvation damage: %d", damage);
  } else {
    creature->CurHP = 0;
  }
}

void CGame::UpdateLightTimer() {
  if (LightPoints >= 1) {
    // With LightRate 0 the light drains on each call; otherwise a LightRateNow of 0 holds it.
    if (LightRate != 0) {
      if (LightRateNow == 0) return;
      ++LightTimer;
      if (LightTimer < LightRateNow) return;
      LightTimer = 0;
    }
    // 3 points less 5 are held at 0. The map goes dark only on the next call, which then takes the
    // branch below.
    const int left = LightPoints - LightAmount;
    LightPoints = static_cast<int16_t>(left < 0 ? 0 : left);
    if (Darkness) PrintMessage("IT'S DARK!");
  } else if (MapGameData && MapGameData->Dark) {
    if (DelayTurns == 0) PrintMessage("IT'S DARK!");
    SetDisplayDarkness(1);
    RedrawPending = 1;
  }
}

void CGame::UpdateWind() {
  if (WindTimer > 0) {
    --WindTimer;
    return;
  }
  // Makes the next call only count down, so a change is tried every other call.
  WindTimer = 1;
  // A roll of 26 or more keeps the present wind.
  if (RandomInt(1, 100) >= 26) return;
  Wind = RandomInt(1, 100) <= WindCalm ? kWindCalm : static_cast<uint8_t>(RandomInt(1, 4));
}

void CGame::UpdateStatusTimers(CGCreature* creature) {
  if (!creature) return;
  const bool isPC = creature->Def && creature->Def->AIMode == kAIModePC;
  CPCObject* character = isPC ? CharacterOf(*this, creature) : nullptr;
  if (creature->Cond1 > 0) --creature->Cond1;
  if (creature->Cond2 > 0) --creature->Cond2;

  if (creature->Cond3 != 0) {
    bool damage = true;
    if (PoisonRate != 0) {
      // A base rate of 0 stops poison damage for player characters too, although they count
      // against PoisonPCRate.
      if (PoisonBaseRate == 0) {
        damage = false;
      } else {
        ++creature->Poison;
        const uint8_t rate = isPC ? PoisonPCRate : PoisonBaseRate;
        damage = creature->Poison >= rate;
        if (damage) creature->Poison = 0;
      }
    }
    CGPower* power = damage ? GetEffectPower(creature->Cond3) : nullptr;
    if (power) {
      const int32_t hurt = DiceRoll(static_cast<int16_t>(power->Damage[0]), static_cast<int16_t>(power->Damage[1]),
                                    static_cast<int16_t>(power->Damage[2])) *
                           PoisonDamageMult;
      creature->CurHP = LoseHP(creature->CurHP, hurt);
      if (isPC && !HasParty(*this))
        PrintMessage("Poison damage: %d", hurt);
      else
        PrintMessage("%s takes poison damage: %d", creature->GetName() ? creature->GetName() : "", hurt);
      if (isPC) ShowPartyFX(power->FX[0], power->FX[1]);
    }
  }

  if (creature->Cond4 != 0) {
    if (isPC && !(character && (character->PCFlags & kPCSleepEx))) return;
    CGPower* power = GetEffectPower(creature->Cond4);
    if (!power) return;
    const char* name = creature->GetName() ? creature->GetName() : "";
    if (!isPC)
      PrintMessage("%s is asleep!", name);
    else if (!HasParty(*this))
      PrintMessage("You are asleep!");
    else if (!PartySplit)
      PrintMessage("%s is asleep!", name);
    // Sleep[0] counts the turns slept and Sleep[1] is the value to reach: at 15, a save of 12
    // sleeps on and 15 wakes. After 64 failed saves the creature wakes without a roll.
    if (creature->Sleep[0] < kSleepTurnsMax) {
      const int32_t save = GetPowerSave(power, kSaveWill, creature, isPC ? character : nullptr);
      DebugPrint("Sleep save=%d (%d)", save, creature->Sleep[1]);
      if (save < creature->Sleep[1]) {
        ++creature->Sleep[0];
        return;
      }
    }
    if (isPC && !HasParty(*this))
      PrintMessage("You wake up!");
    else
      PrintMessage("%s wakes up!", name);
    // Cleared together, so that a later sleep starts its count from 0.
    creature->Cond4 = 0;
    creature->Sleep[0] = 0;
    creature->Sleep[1] = 0;
    if (character) character->PCFlags &= ~static_cast<uint32_t>(kPCSleepEx);
  }
}
