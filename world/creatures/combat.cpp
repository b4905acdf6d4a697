// Attacks of both sides: the percentile roll and its texts (DoAttack), the
// hit-point check after a blow (death, rewards, morale), the retreat of
// creatures that cannot reach a ranged party, and the player's attack on a
// cell.
#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

constexpr uint8_t kInvisible = 0x01;    // CrFlags2: no visible tile
constexpr uint8_t kSetMark = 0x01;      // TargetFlags
constexpr uint8_t kAllyOfParty = 0x08;  // TargetFlags
constexpr uint8_t kPlayerMode = 9;      // AI mode of the character's own definition
constexpr uint8_t kRetreat = 6, kEnraged = 7, kCornered = 11, kHostile = 3;

const char* NameOf(const CGCreature* c) { return c && c->Def && c->Def->Name ? c->Def->Name : ""; }

// Hit points drop by a damage without passing the 16-bit floor; a damage
// below 0 counts as 0.
void TakeHP(int16_t* hp, int32_t damage) {
  if (damage < 0) damage = 0;
  int32_t left = *hp - damage;
  if (left < INT16_MIN) left = INT16_MIN;
  *hp = static_cast<int16_t>(left);
}

// The hull is unsigned, so the damage is compared before it is subtracted: 12 points against a
// hull of 10 leave 0 instead of wrapping to a huge number.
void TakeHull(uint16_t* hull, int32_t damage) {
  if (damage < 0) damage = 0;
  *hull = damage >= *hull ? 0 : static_cast<uint16_t>(*hull - damage);
}

}  // namespace

// Rolls one attack, prints it and takes the damage off. It returns 1 for a hit and a miss alike,
// and 0 only when a creature or its definition is missing. Death is not handled here: callers
// follow up with CheckCreatureHP.
int CGame::DoAttack(CGCreature* attacker, CGCreature* target) {
  if (!attacker || !target || !attacker->Def || !target->Def) return 0;
  CGCreatureDef* ad = attacker->Def;
  CGCreatureDef* td = target->Def;
  const bool byPC = ad->AIMode == kPlayerMode;
  // When the attacker is itself a player character, onPC stays false whatever the target is, so at
  // most one of the two flags is set.
  const bool onPC = !byPC && td->AIMode == kPlayerMode;
  const bool invisible = (target->CrFlags2 & kInvisible) != 0;
  // With a split party, FindLOSTargetAt notes the member on the definition, so the right member's
  // vehicle and bonuses are used; otherwise the active character stands in.
  CPCObject* targetPC = onPC ? (td->PCObject ? td->PCObject : ActivePC) : nullptr;
  int32_t ac = td->AC;
  int32_t bonus = 0;
  if (byPC) {
    bonus = GetPCRollBonus(3, ActivePC);
  } else if (onPC) {
    // A VehicleAC of 0 or more replaces the creature's AC altogether, and the roll bonus is then
    // left out. A negative one means the character's own AC counts.
    if (targetPC && targetPC->VehicleAC >= 0)
      ac = targetPC->VehicleAC;
    else
      ac += GetPCRollBonus(2, targetPC);
  }
  const uint8_t v = Verbosity;
  // A roll of 100 hits and a roll of 1 misses whatever the AC. Between them the sum decides: a
  // roll of 60 with AB 15 and a bonus of 5 makes 80, which hits AC 80 but not 81.
  const int roll = RandomInt(1, 100);
  int32_t modified = 0;
  int32_t damage = 0;
  bool hit = false;
  bool critical = false;
  if (roll == 100) {
    hit = critical = true;
    // A critical hit rolls no dice but takes twice the highest result: 2 dice of 6 sides plus 3
    // give 2 * (12 + 3) = 30.
    damage = 2 * (ad->Damage[0] * ad->Damage[1] + ad->Damage[2]);
  } else if (roll != 1) {
    modified = roll + ad->AB + bonus;
    hit = modified >= ac;
    if (hit) damage = DiceRoll(ad->Damage[0], ad->Damage[1], ad->Damage[2]);
  } else {
    critical = true;
  }
  if (hit) {
    if (v == 1) {
      PrintMessage("HIT!!!");
    } else if (v == 4) {
      if (byPC) PrintMessage("%s", NameOf(target));
      PrintMessageNNL("%s", critical ? "CRITICAL HIT!" : "HIT!");
    } else if (v == 2 || v == 3) {
      PrintMessageNNL("%s", critical ? "CRITICAL HIT!!!" : "HIT!!!");
    }
    if (damage > 0) ShowHitFX(target);
  } else {
    if (v == 1) {
      PrintMessage("MISS");
    } else if (v == 4) {
      // Against an invisible target the text is the same as for an empty cell and names nobody, so
      // a miss does not give the creature away.
      if (byPC && invisible) {
        PrintMessage("NOTHING!");
      } else {
        if (byPC) PrintMessage("%s", NameOf(target));
        PrintMessage("%s", critical ? "CRITICAL MISS!" : "MISS!");
      }
    } else if (v == 2 || v == 3) {
      const char* text = critical ? "CRITICAL MISS!!!" : "MISS";
      if (onPC) {
        if (PartySplit)
          PrintMessage("%s (%s)", text, NameOf(target));
        else
          PrintMessage("%s", text);
      } else if (invisible) {
        PrintMessage("MISS");
      } else {
        PrintMessage("%s (%s)", text, NameOf(target));
      }
    }
    PlaySoundEffect(MissSound, 0);
  }
  if (v == 3 || v == 4) {
    if (hit) {
      // The hit text above was printed without a line end; this closes the line. At verbosity 2 it
      // stays open until the hit points are printed below.
      if (v == 3 && !onPC)
        PrintMessage(" (%s)", NameOf(target));
      else
        PrintNewLine();
    }
    // The character sees its roll whether it hit or missed.
    if (byPC && !invisible) PrintMessage("Roll: %d  Modified: %d", roll, critical ? 0 : modified);
  }
  if (!hit) return 1;

  CGVehicle* vehicle = onPC && targetPC ? targetPC->Vehicle : nullptr;
  // While the hull has points it takes the whole blow, and what is left over is lost: damage 12 on
  // a hull of 5 leaves the hull at 0 and the character unhurt.
  if (vehicle && vehicle->CurHP > 0) {
    TakeHull(&vehicle->CurHP, damage);
    if (v == 2) {
      if (vehicle->CurHP > 0)
        PrintMessage(" (HP:%d)", vehicle->CurHP);
      else
        PrintNewLine();
    } else if (v == 3 || v == 4) {
      PrintMessage("Damage: %d  HP: %d/%d", damage < 0 ? 0 : damage, vehicle->CurHP,
                   vehicle->Def ? vehicle->Def->HP : 0);
    }
  } else {
    TakeHP(&target->CurHP, damage);
    if (onPC) {
      if (v == 2) {
        if (target->CurHP > 0) {
          if (PartySplit)
            PrintMessage(" (D:%d %s)", damage, NameOf(target));
          else
            PrintMessage(" (D:%d)", damage);
        } else {
          PrintNewLine();
        }
      } else if (v == 3 || v == 4) {
        if (v == 3 && PartySplit)
          PrintMessageNNL("%s: Damage: %d", NameOf(target), damage);
        else
          PrintMessageNNL("Damage: %d", damage);
        if (target->CurHP > 0)
          PrintMessage("  HP: %d/%d", target->CurHP, td->HP);
        else
          PrintNewLine();
      }
    } else {
      // The health of a target other than the player's side is shown as a percentage, not in
      // points.
      const uint16_t percent = CalcPercent(target->CurHP, td->HP);
      if (v == 2)
        PrintMessage(" (%d%% %s)", percent, NameOf(target));
      else if (v == 3 || v == 4)
        PrintMessage("Damage: %d  HP: %d%%", damage, percent);
    }
  }
  // The attack's effect strikes only a target that still has hit points. A blow taken by a vehicle
  // leaves target->CurHP as it was, so it can set off the effect too.
  if (target->CurHP > 0 && ad->AREffect) {
    const int ok = onPC ? DoEffect(ad->AREffect, attacker, target, 1) : DoEffectNPC(ad->AREffect, target, attacker, 0);
    if (!ok) PrintMessage("ERROR (DoAttack): Effect %d failed", ad->AREffect);
  }
  return 1;
}

// Settles what follows from a creature's hit points after a blow. 2 means that play goes on as
// usual; NPCTurn hands any other result straight back to its own caller. A null attacker stands
// for the player.
int CGame::CheckCreatureHP(CGCreature* creature, CGCreature* attacker) {
  if (!creature) return 0;
  CGCreatureDef* def = creature->Def;
  const int32_t maxHP = def ? def->HP : 0;
  // The point of flight is a quarter or a half of the full hit points, rounded down: with 30
  // points it is 7 for retreat type 1 and 15 otherwise.
  const int32_t threshold = AIRetreatType == 1 ? maxHP / 4 : maxHP / 2;
  const bool rangedRetreat = MapGameData && MapGameData->RangedRetreat;
  if (creature->CurHP <= 0) {
    const bool byPlayer = !attacker || attacker->AIMode == kPlayerMode;
    // A kill by an ally of the party brings the same treasure and experience as the player's own.
    const bool forPlayer = attacker && (attacker->TargetFlags & kAllyOfParty);
    if (Verbosity == 1) {
      if (byPlayer) PrintMessageNNL("KILLED");
    } else if (Verbosity >= 2) {
      PrintMessage("%s KILLED!", NameOf(creature));
    }
    if (byPlayer || forPlayer) {
      // Rewards are given before the removal because they read the creature, which does not
      // outlive RemoveDefeatedCreature.
      GiveKillTreasure(creature);
      if (!VehicleFireOn && def) ApplyKillXP(creature);
      CheckKillResult(creature);
    }
    // The attitude must also be asked while the creature exists. Peaceful and other non-hostile
    // creatures do not raise the count.
    const bool counted = !IsCreatureNonHostile(creature);
    if (counted) ++RetreatedCount;
    CGVehicle* left = nullptr;
    if (!RemoveDefeatedCreature(creature, &left)) return 0;
    // The creature is gone: nothing below reads it.
    const int zoom = ZoomAttackResult(0);
    if (zoom != 2) return zoom;
    CheckGroupRetreat();
    RedrawPending = 1;
    if (rangedRetreat) CheckRangedRetreat();
    return 2;
  }
  if (creature->CurHP <= threshold) {
    const uint8_t m = creature->AIMode;
    const bool fearless = def && (def->CombatFlags & CGCreatureDef::kFearless);
    // Creatures that are enraged or cornered keep their mode; otherwise each further blow would
    // send them back to fleeing.
    if (m != kRetreat && m != kEnraged && m != kCornered && !fearless) {
      creature->AIMode = kRetreat;
      creature->TargetFlags |= kSetMark;
    }
  }
  if (rangedRetreat && creature->CurHP < maxHP) CheckRangedRetreat();
  return 2;
}

// Sends the creatures into retreat when the player can shoot and none of them can answer. The
// first loop only looks: a single creature with a range above 1, or one whose terrain capability
// lets it enter the party's cell, ends the call with nothing changed. Only then does the second
// loop set the modes.
void CGame::CheckRangedRetreat() {
  CGCreature* pcCreature = GetActiveCreature();
  if (!pcCreature || !pcCreature->Def || pcCreature->Def->Range < 2 || !CreatureList) return;
  for (int32_t p = 1; p <= CreatureList->GetSize(); ++p) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(p));
    if (!c || !c->Def) continue;
    if (c->Def->Range > 1) return;
    if (!IsCellTerrainBlocked(PartyX, PartyY, c->Def->TCap, nullptr)) return;
  }
  DebugPrint("Setting all creatures to retreat due to range");
  for (int32_t p = 1; p <= CreatureList->GetSize(); ++p) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(p));
    if (c) c->AIMode = kRetreat;
  }
}

int CGame::AttackInDirection() {
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  PromptDirection(&dx, &dy, &cancel, 1);
  // A direction of 0, 0 counts as cancelled, so the party cannot attack its own cell.
  if (cancel || (dx == 0 && dy == 0)) {
    CMDPrompt();
    return 1;
  }
  return AttackAt(PartyX + dx, PartyY + dy, 0);
}

// Move effects and NPCs barred from combat come back as null, so to the callers an attack on them
// is the same as one on an empty cell.
CGCreature* CGame::FindAttackTarget(int32_t x, int32_t y) {
  CGCreature* c = GetCreatureAt(x, y, 1);
  if (!c || !c->Def) return nullptr;
  if (c->Def->CFlags & CGCreatureDef::kMoveEffect) return nullptr;
  if (c->NPCDef && (c->NPCDef->NPCFlags & CGNPCDef::kNoCombat)) return nullptr;
  return c;
}

void CGame::AngerAttackedCreature(CGCreature* c) {
  if (!c) return;
  // The attitude is tested before any call that angers, since it decides the reputation loss: only
  // an attack on a non-hostile creature costs the 100 points.
  if (IsCreatureNonHostile(c)) {
    AngerCreatureGroup(c->GroupID, 0);
    ChangeReputation(c->GroupID, -100);
  } else if (AIFlags & kAIAttackersDefended) {
    AngerCreatureGroup(c->GroupID, 0);
  } else if (c->AIMode == kHostile) {
    AngerCreatureGroup(c->GroupID, 1);
  }
  // Runs in every case, so the creature struck is angered even when none of the branches above
  // applied to its group.
  AngerCreature(c);
}

CGCreature* CGame::GetAttackTargetAt(int32_t x, int32_t y, uint8_t quiet) {
  CGCreature* c = FindAttackTarget(x, y);
  if (!c) {
    if (!quiet) {
      PrintMessage("--MISS");
      PlaySoundEffect(MissSound, 0);
    }
    return nullptr;
  }
  AngerAttackedCreature(c);
  return c;
}

// The player's attack on a cell. 1 comes back when no blow was struck here, because something
// prevented it or the fight moved to the zoom map; 2 when the attack missed for want of a target.
// Otherwise the result is that of CheckCreatureHP.
int CGame::AttackAt(int32_t x, int32_t y, uint8_t ranged) {
  CGCreature* self = GetActiveCreature();
  if (self && self->Cond1 > 0) {
    PrintMessage(" -- NOTHING!");
    if (Verbosity >= 2) PrintMessage("Can't attack (arms paralyzed)");
    PlaySoundEffect(1, 0);
    CMDPrompt();
    return 1;
  }
  if (!ZoomAttackOn && ActivePC && ActivePC->WeaponAmmoType) {
    if (ActivePC->AmmoType != ActivePC->WeaponAmmoType) {
      PrintMessage(" -- NOTHING!");
      PrintMessage("Ammo not readied!");
      CMDPrompt();
      return 1;
    }
    CGItem* ammo = ActivePC->Ammo ? GetInvItemObj(ActivePC->Ammo) : nullptr;
    if (!ammo || ammo->Quantity < 1) {
      PrintMessage(" -- NOTHING!");
      PrintMessage("Out of ammo!");
      CMDPrompt();
      return 1;
    }
    // The ammunition is spent before the target is looked up, so a shot at an empty cell costs a
    // piece as well.
    DecInvItem(ammo);
  }
  CGCreature* target = FindAttackTarget(x, y);
  if (!target) {
    if (ranged) AnimateMissile(PartyX, PartyY, x, y, self && self->Def ? self->Def->RangeFX : 0);
    PrintMessage("%s", Verbosity == 4 ? " -- NOTHING!" : "--MISS");
    PlaySoundEffect(MissSound, 0);
    return 2;
  }
  AngerAttackedCreature(target);
  // With zoom attacks on, no blow is rolled here: the target is angered and the fight goes on in
  // the zoom map. That is also why the ammunition check above was passed over.
  if (ZoomAttackOn) {
    if (Verbosity == 1)
      PrintNewLine();
    else if (Verbosity == 4)
      PrintMessage(" -- %s", NameOf(target));
    else if (Verbosity >= 2)
      PrintMessage("--%s", NameOf(target));
    EnterZoomMap(x, y, target, 1);
    MapEntryTurn = 0;
    CheckRunTurnScript();
    ResumeCreatureTurns();
    return 1;
  }
  // Leaves the line open for the hit or miss text of DoAttack.
  PrintMessageNNL("%s", Verbosity == 4 ? " -- " : "--");
  if (ranged) AnimateMissile(PartyX, PartyY, x, y, self && self->Def ? self->Def->RangeFX : 0);
  if (!self) return 0;
  DoAttack(self, target);
  // The null attacker marks a kill as the player's, which brings the rewards.
  return CheckCreatureHP(target, nullptr);
}
