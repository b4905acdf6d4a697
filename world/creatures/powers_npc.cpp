// Powers on creatures, theft from a character, and powers over a circle of
// cells.
#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/creatures/power_rules.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/scripts/circle_iterator.h"
#include "world/view/fx_def.h"

namespace {

// Each format takes the roll first and the save second, the order DoPowerNPC passes them in. The
// default text serves HP transfer, the one other type that rolls a save there.
const char* NPCSaveDebugText(uint16_t type) {
  switch (type) {
    case kPowerLParalyze: return "Immoblize movement save=%d (%d)";
    case kPowerAParalyze: return "Immobilize attacks save=%d (%d)";
    case kPowerDamage: return "Damage save=%d (%d)";
    case kPowerPoison: return "Poison save=%d (%d)";
    case kPowerSleep: return "Sleep save=%d (%d)";
    case kPowerStun: return "Stun save=%d (%d)";
    default: return "Transfer HP save=%d (%d)";
  }
}

int DiceOf(const CGPower* power) {
  return DiceRoll(static_cast<int16_t>(power->Damage[0]), static_cast<int16_t>(power->Damage[1]),
                  static_cast<int16_t>(power->Damage[2]));
}

}  // namespace

// Returns 0 for an error and 1 once the power is dealt with, which includes being resisted, evaded
// or having nothing to do. DoAreaPowerCircle breaks off its walk on a 0, so an evaded power must
// not return one.
int CGame::DoPowerNPC(CGPower* power, CGCreature* target, CGCreature* user, uint8_t* modifiers) {
  if (!power) {
    PrintMessage("ERROR (DoPowerNPC): No power defined");
    return 0;
  }
  DebugPrint("Power: %s", PowerName(power));
  if (!target) return 0;
  // Resistance comes before the save and ends the power outright. It needs a definition with a
  // resistance group and a power with a non-zero RID; without them the power goes straight on to
  // the save.
  if (target->Def && target->Def->Resistance && power->RID) {
    ResGroupEntry* entry = FindResGroupEntry(ResistanceGroups, target->Def->Resistance, power->RID);
    if (entry && RollResGroupEntry(entry)) {
      PrintMessage("%s resisted by %s", PowerName(power), CreatureName(target));
      PlaySoundEffect(8, 0);
      return 1;
    }
  }
  uint8_t save = power->Save;
  uint8_t duration = static_cast<uint8_t>(power->Duration & 0xFF);
  // The first modifier shifts the save and the second the duration. Both sums are cut to eight
  // bits, so 250 plus 10 becomes 4. A roll at or above the save evades, so a higher save makes the
  // power harder to evade.
  if (modifiers) {
    save = static_cast<uint8_t>(save + modifiers[0]);
    duration = static_cast<uint8_t>(duration + modifiers[1]);
  }
  const uint16_t type = power->PowerType;
  switch (type) {
    case kPowerTheft:
    case kPowerDarkness:
    case kPowerHealSelf:
    case kPowerSleepEx:
    case kPowerPenalty: PrintMessage("ERROR (DoPowerNPC): Undefined power %d", type); return 0;
    default:
      // The types named above are refused whatever their number; of the rest, those from 1 to 15
      // pass. A type in that range without a case further down merely shows its tile effect.
      if (type < 1 || type > 15) {
        PrintMessage("ERROR (DoPowerNPC): Undefined power %d", type);
        return 0;
      }
  }
  bool saved = false;
  // Sleep rolls even when its save is 0, and then any valid roll evades it. The other types listed
  // skip the roll at 0 and cannot be evaded.
  const bool rolls = type == kPowerSleep ||
                     (save != 0 && (type == kPowerLParalyze || type == kPowerAParalyze || type == kPowerDamage ||
                                    type == kPowerPoison || type == kPowerStun || type == kPowerTransferHP));
  if (rolls) {
    const int32_t roll = GetPowerSave(power, PowerSaveKind(type), target, nullptr);
    // A roll below 1 is a failed roll, not a low one, so it is passed on as an error.
    if (roll < 1) return 0;
    DebugPrint(NPCSaveDebugText(type), roll, save);
    // With a save of 12, a roll of 12 evades and 11 does not. A damage power with a non-zero IDLow
    // goes on despite the evasion, with saved set, to deal its reduced damage.
    if (roll >= save) {
      saved = true;
      if (!(type == kPowerDamage && power->IDLow != 0)) {
        PrintMessage("%s evaded by %s!", PowerName(power), CreatureName(target));
        PlaySoundEffect(8, 0);
        return 1;
      }
    }
  }
  // After the save: a creature already poisoned or asleep takes no more.
  if ((type == kPowerPoison && target->Cond3) || (type == kPowerSleep && target->Cond4)) return 1;
  const int32_t tx = target->X, ty = target->Y;
  switch (type) {
    case kPowerLParalyze:
      // The new duration replaces what is left of the old one, so a shorter power cuts a longer
      // one short. Stun, below, keeps the longer of the two.
      target->Cond2 = duration;
      PrintMessage("%s movement immobilized!", CreatureName(target));
      break;
    case kPowerAParalyze:
      target->Cond1 = duration;
      PrintMessage("%s attacks immobilized!", CreatureName(target));
      break;
    case kPowerDamage: {
      int32_t damage = DiceOf(power);
      if (saved) {
        PrintMessage("%s partially evaded by %s! (%d%% damage)", PowerName(power), CreatureName(target), power->IDLow);
        PlaySoundEffect(8, 0);
        // For damage powers IDLow is the percentage that remains after an evasion. A roll of 15 at
        // 50 gives 7.5, cut to 7; a roll of 1 gives 0 and is raised to 1.
        damage = static_cast<int32_t>(damage * power->IDLow * 0.01);
        if (damage < 1) damage = 1;
      }
      target->CurHP = SaturateHP(target->CurHP - damage);
      PrintMessage("%s causes %d damage to %s!", PowerName(power), damage, CreatureName(target));
      break;
    }
    case kPowerPoison:
      // Cond3 holds the ID of the effect, not a duration. Any non-zero value makes the check above
      // turn away a second poison; Cond4 does the same for sleep.
      target->Cond3 = power->EffectID;
      target->Poison = 0;
      PrintMessage("%s has been poisoned!", CreatureName(target));
      break;
    case kPowerSleep:
      target->Cond4 = power->EffectID;
      target->Sleep[0] = 0;
      // The save is stored with its modifier already added, not as it stands in the power.
      target->Sleep[1] = save;
      break;
    case kPowerStun:
      // A stun can lengthen the delay but not shorten it: a creature with 5 left that is stunned
      // for 3 keeps 5.
      if (duration > target->Delay) target->Delay = duration;
      PrintMessage("%s has been stunned!", CreatureName(target));
      break;
    case kPowerTransferHP: {
      // With no user, no definition for it or no HP missing, nothing is drained from the target,
      // and the power still counts as done.
      if (!user || !user->Def || user->CurHP >= user->Def->HP) return 1;
      int32_t amount = DiceOf(power);
      if (amount < 0) amount = 0;
      // The amount is capped at what the user lacks, before either side changes. A user at 18 of
      // 20 HP with a roll of 6 gains 2, and the target loses 2 as well.
      if (user->CurHP + amount > user->Def->HP) amount = user->Def->HP - user->CurHP;
      target->CurHP = SaturateHP(target->CurHP - amount);
      user->CurHP = SaturateHP(user->CurHP + amount);
      PrintMessage("%s transfers %d HP from %s to %s!", PowerName(power), amount, CreatureName(target),
                   CreatureName(user));
      ShowPartyFX(power->FX[0], power->FX[1]);
      return 1;
    }
    case kPowerScript: {
      // The script gets the target first and the user second, and the user may be null. The array
      // is local to this case, so the script object is cleared before returning. The script's own
      // result is not passed on.
      CGCreature* pair[2] = {target, user};
      ScriptObject.Set(ScriptObjectKind::PowerPair, pair);
      RunLoadedScript(power->GetScript(), 8, 0);
      ScriptObject.Clear();
      return 1;
    }
    // Mode 2 has the centre treated as a creature, so the referenced power comes back through this
    // method for it.
    case kPowerCircle: return DoAreaPowerCircle(2, power, target, user, modifiers) ? 1 : 0;
    case kPowerTest: PrintMessage("POWER_TEST"); return 1;
    default: break;
  }
  ShowTileFX(power->FX[0], power->FX[1], tx, ty);
  return 1;
}

// Takes one unit of an item whose ID lies in the power's ranges. The character robbed is the
// active one, unless the target has AIMode 9 and its definition points to a character. Evading,
// having no inventory and holding nothing suitable all return 1; 0 is kept for a faulty power or a
// failed roll.
int CGame::DoPowerTheft(CGPower* power, CGCreature* thief, CGCreature* target) {
  CPCObject* character = ActivePC;
  if (target && target->AIMode == 9 && target->Def && target->Def->PCObject) character = target->Def->PCObject;
  if (!character || !character->Inventory || !character->Inventory->Items) return 1;
  if (!power) {
    PrintMessage("ERROR (DoPowerTheft): No power defined");
    return 0;
  }
  // The ranges are stored as pairs of low and high ID, both inclusive. With no pairs, IDLow to
  // IDHigh serves as the one range.
  const uint16_t* ranges = power->GetIDRangePairs();
  const int32_t rangeCount = ranges ? power->IDRangeCount : 0;
  // A single range whose low end lies above its high end holds no ID.
  if (rangeCount == 0 && (power->IDLow == 0 || power->IDLow > power->IDHigh)) {
    PrintMessage("ERROR (DoPowerTheft): No range defined");
    return 0;
  }
  CGCreature* victim = character->Creature ? character->Creature : target;
  if (power->Save && victim) {
    const int32_t roll = GetPowerSave(power, 2, victim, character);
    if (roll < 1) return 0;
    DebugPrint("Theft save=%d (%d)", roll, power->Save);
    if (roll >= power->Save) {
      PrintMessage("%s evaded!", PowerName(power));
      PlaySoundEffect(8, 0);
      return 1;
    }
  }
  // Counts the IDs in a pair: 5 to 8 holds 4, and a reversed pair holds 0 and is passed over
  // everywhere below.
  auto sizeOf = [&](int32_t r) -> int32_t {
    const int32_t lo = ranges[2 * r], hi = ranges[2 * r + 1];
    return hi >= lo ? hi - lo + 1 : 0;
  };
  int32_t n = 0;
  int32_t range = 0;  // the range the current ID lies in
  int32_t id = 0;
  if (rangeCount == 0) {
    n = power->IDHigh - power->IDLow + 1;
    id = power->IDLow == power->IDHigh ? power->IDLow : RandomInt(power->IDLow, power->IDHigh);
  } else {
    for (int32_t r = 0; r < rangeCount; ++r) n += sizeOf(r);
    if (n == 0) {
      PrintMessage("ERROR (DoPowerTheft): List size 0");
      return 0;
    }
    int32_t k = RandomInt(1, n);
    // The k-th ID counting through the ranges; never past the last one.
    for (range = 0; range < rangeCount; ++range) {
      if (k <= sizeOf(range)) break;
      k -= sizeOf(range);
    }
    // With ranges 10 to 12 and 20 to 21, n is 5. A k of 4 is past the first range's 3 IDs, becomes
    // 1, and gives 20 + 1 - 1 = 20.
    id = ranges[2 * range] + k - 1;
    if (id == 0) {
      PrintMessage("ERROR (DoPowerTheft): Invalid ID 0");
      return 0;
    }
  }
  CGItem* taken = nullptr;
  // Starts at the random ID and steps through the others, wrapping at the end. Since n tries visit
  // every candidate position once, the theft comes up empty only if the character holds none of
  // them.
  for (int32_t tries = 0; tries < n && !taken; ++tries) {
    CGItem* item = RecordAt<CGItem>(character->Inventory->Items, id);
    if (item && item->Quantity >= 1) {
      taken = item;
      break;
    }
    if (rangeCount == 0) {
      id = id >= power->IDHigh ? power->IDLow : id + 1;
    } else if (id >= ranges[2 * range + 1]) {
      // Empty ranges are skipped. The loop must end because n is above 0, so at least one range
      // holds an ID, if only the current one.
      do {
        range = (range + 1) % rangeCount;
      } while (sizeOf(range) == 0);
      id = ranges[2 * range];
    } else {
      ++id;
    }
  }
  if (!taken) return 1;
  // ActivePC points to the robbed character only while the item is removed, then goes back, so
  // robbing another member does not change who is active.
  CPCObject* active = ActivePC;
  ActivePC = character;
  DecInvItem(taken);
  ActivePC = active;
  const char* itemName = taken->Def && taken->Def->Name ? taken->Def->Name : "";
  if (thief) {
    const char* thiefName = thief->Def && thief->Def->Name ? thief->Def->Name : "";
    // At level 1 the message hides which item went, and below 1 nothing is printed. Without a
    // thief the item is named at any level.
    if (Verbosity == 1)
      PrintMessage("A %s stole something!", thiefName);
    else if (Verbosity >= 2)
      PrintMessage("%s stole %s!", thiefName, itemName);
  } else {
    PrintMessage("%s was stolen!", itemName);
  }
  // In a split party the effect appears at the target's cell, otherwise at the party's.
  const int32_t px = PartySplit && target ? target->X : PartyX;
  const int32_t py = PartySplit && target ? target->Y : PartyY;
  ShowTileFX(power->FX[0], power->FX[1], px, py);
  return 1;
}

// Applies the power referenced by IDLow to the centre first and then to the cells around it. The
// outer power supplies the radius, colour, side filter and sight check; the referenced one
// supplies the effect. Mode 1 treats the centre as a character, any other mode as a creature.
int CGame::DoAreaPowerCircle(uint8_t mode, CGPower* power, CGCreature* centre, CGCreature* user, uint8_t* modifiers) {
  if (!power || !centre) return 0;
  CGPower* ref = GetEffectPower(power->IDLow);
  if (!ref) {
    PrintMessage("ERROR (DoAreaPowerCircle): Undefined referenced power %d", power->IDLow);
    return 0;
  }
  const int radius = power->IDHigh & 0xFF;
  // FX values 1 to 5 pick a row of the table, so 1 is red; higher values keep the colour FXDef
  // starts with, and 0 draws no circle. The drawing comes first, and if it fails no one is
  // affected.
  if (power->FX[0]) {
    FXDef fx;
    fx.Mode = 1;
    fx.Kind = 5;
    static const uint8_t kColours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {63, 63, 63}};
    if (power->FX[0] <= 5) {
      fx.Red = kColours[power->FX[0] - 1][0];
      fx.Green = kColours[power->FX[0] - 1][1];
      fx.Blue = kColours[power->FX[0] - 1][2];
    }
    fx.Value = power->FX[1];
    if (!FXCircleIteratorStdFX(centre->X, centre->Y, radius, 0, &fx)) return 0;
  }
  CCircleIterator it;
  it.Init(1, radius);
  it.SetOrigin(static_cast<uint16_t>(centre->X), static_cast<uint16_t>(centre->Y));
  // With the flag set and a user known, those on the user's own side are spared. Without a user
  // the filter is off and everyone in the circle is affected.
  const bool filter = (power->PowerFlags & kPowerFlag1) && user;
  const bool friendlyUser = filter && IsCreatureNonHostile(user);
  const bool unsplit = PartyList && !PartySplit;
  // The map is watched: once a power inside the circle changed it, the
  // creatures and cells of this walk are gone.
  CVPList* creatures = CreatureList;
  CGMap* map = MapObject;
  auto mapChanged = [&] { return CreatureList != creatures || MapObject != map; };

  // Characters take sleep under another type, one that DoPowerNPC refuses. The type is changed in
  // the referenced power itself, so it must be put back after the call. An unsplit party is
  // affected through DoPowerPM without naming a creature, and the modifiers do not reach
  // characters.
  auto onCharacter = [&](CGCreature* creature) -> int {
    if (filter && friendlyUser) return 1;
    const uint16_t savedType = ref->PowerType;
    if (savedType == kPowerSleep) ref->PowerType = kPowerSleepEx;
    const int r = unsplit ? DoPowerPM(ref, user) : DoPower(ref, user, creature, nullptr);
    ref->PowerType = savedType;
    return r;
  };
  auto onCreature = [&](CGCreature* creature) -> int {
    // A non-hostile user spares non-hostile creatures, and a hostile user spares hostile ones.
    if (filter && friendlyUser == (IsCreatureNonHostile(creature) != 0)) return 1;
    return DoPowerNPC(ref, creature, user, modifiers);
  };
  auto fail = [&](int32_t x, int32_t y) {
    PrintMessage("ERROR (DoAreaPowerCircle): Effect %d failed for pos %d %d", ref->EffectID, x, y);
    return 0;
  };

  // The position is copied before the first effect, and the walk uses these copies and does not
  // touch the centre again.
  const int32_t cx = centre->X, cy = centre->Y;
  if (!(mode == 1 ? onCharacter(centre) : onCreature(centre))) return fail(cx, cy);
  if (mapChanged()) return 1;
  // The iterator answers 1 for a cell and 3 at the end; anything else is an error. The walk stops
  // after 256 steps at most and still counts as a success.
  for (int step = 0; step < 256; ++step) {
    int32_t x = 0, y = 0;
    const int next = it.Next(&x, &y);
    if (next == 3) return 1;
    if (next != 1) {
      PrintMessage("ERROR (DoAreaPowerCircle): Error in iterator");
      return 0;
    }
    if (ResolveBorderCellXY(&x, &y, nullptr) != 0) continue;
    // Sight is not checked while the iterator's radius is below 2, so a wall does not shield those
    // cells.
    if (power->CheckLOS && it.GetRadius() >= 2) {
      uint8_t los = 1;
      CheckLOS(&los, cx, cy, x, y);
      if (los != 1) continue;
    }
    int r = 1;
    // A creature found on the cell takes precedence. Only then is a split party searched for a
    // member, or an unsplit one compared with its single cell, where the active character's
    // creature stands for the party.
    if (CGCreature* creature = GetCreatureAt(x, y, 0)) {
      r = onCreature(creature);
    } else if (PartySplit) {
      CPCObject* member = GetPMAtPos(x, y);
      if (!member || !member->Creature) continue;
      // The definition is linked to this member because that is where DoPowerTheft looks up the
      // character behind a target.
      if (member->Creature->Def) member->Creature->Def->PCObject = member;
      r = onCharacter(member->Creature);
    } else if (x == PartyX && y == PartyY && ActivePC && ActivePC->Creature) {
      r = onCharacter(ActivePC->Creature);
    } else {
      continue;
    }
    // One failure ends the walk; cells already affected stay so.
    if (!r) return fail(x, y);
    if (mapChanged()) return 1;
  }
  return 1;
}
