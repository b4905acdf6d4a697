// Anger, peace and reputation; the morale of the map's enemies (the group
// retreat); a creature leaving the map; and a creature's blow at the
// party's vehicle.
#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

enum : uint8_t { kSetMark = 0x01, kAttacksPCs = 0x02, kAlly = 0x08 };
// AIMode values, which must stay in step with the hostile modes that IsPeacefulAIMode lists.
enum : uint8_t { kRetreat = 6, kEnraged = 7, kAttack = 8, kCornered = 11 };

const char* NameOf(const CGCreature* c) { return c && c->Def && c->Def->Name ? c->Def->Name : ""; }

// The pointer must not be null; a creature without a definition counts as able to flee.
bool Fearless(const CGCreature* c) { return c->Def && (c->Def->CombatFlags & CGCreatureDef::kFearless); }

}  // namespace

void CGame::MakeCreatureHostile(CGCreature* c) {
  if (!c) return;
  // A creature already fleeing or enraged keeps its mode, so a repeated call changes nothing for
  // it. A cornered one goes from 11 to 7, and any other goes to 8.
  if (c->AIMode == kRetreat || c->AIMode == kEnraged) return;
  c->AIMode = c->AIMode == kCornered ? kEnraged : kAttack;
}

int CGame::AngerCreature(CGCreature* c) {
  if (!c) return 0;
  // This test must come before MakeCreatureHostile, which changes the mode it depends on.
  if (IsCreaturePeaceful(c)) {
    c->CrFlags2 |= CGCreature::kPeaceful;
    if (EncGroup != 0) ++EncGroup;  // a zoom-map fight is running
  }
  MakeCreatureHostile(c);
  // The marks are the creature's own from now on, so that a save keeps them.
  c->TargetFlags = static_cast<uint8_t>((c->TargetFlags | kSetMark | kAttacksPCs) & ~kAlly);
  return 1;
}

int CGame::AngerCreatureGroup(uint8_t group, uint8_t groupOnly) {
  if (!CreatureList) return 1;
  for (int32_t p = 1; p <= CreatureList->GetSize(); ++p) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(p));
    if (!c) continue;
    // Group 0 matches no creature by group, so with groupOnly at 0 such a call angers just the
    // defenders.
    if ((group != 0 && c->GroupID == group) || (!groupOnly && (c->CrFlags & CGCreature::kDefender))) AngerCreature(c);
  }
  return 1;
}

void CGame::ChangeReputation(uint8_t group, int32_t delta) {
  if (!MapGameData || (group != 0 && group == MapGameData->NoRepGroup)) return;
  // The sum is made in 32 bits and clamped before narrowing, so 32760 plus 20 gives 32767 and does
  // not wrap to a negative reputation.
  int32_t rep = MapGameData->PCRep + delta;
  if (rep < INT16_MIN) rep = INT16_MIN;
  if (rep > INT16_MAX) rep = INT16_MAX;
  MapGameData->PCRep = static_cast<int16_t>(rep);
}

int CGame::SetAttackType() {
  // A nonzero type on the map overrides the game-wide one.
  const uint8_t type = MapGameData && MapGameData->AIAttackType ? MapGameData->AIAttackType : AIAttackType;
  AttackStateOn = type == 2 ? 1 : 0;
  ZoomAttackOn = type == 3 ? 1 : 0;
  return 1;
}

void CGame::CountHostileCreatures(int32_t* count, uint8_t* allFearless) {
  int32_t n = 0;
  bool fearless = true;
  // Every position counts: an emptied slot (a creature gone) is passed over.
  for (int32_t p = 1; CreatureList && p <= CreatureList->GetSize(); ++p) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(p));
    if (!c || (c->TargetFlags & kAlly) || IsCreaturePeaceful(c)) continue;
    ++n;
    if (!Fearless(c)) fearless = false;
  }
  if (count) *count = n;
  // With no enemies the flag stays 1, and SetGroupRetreatThreshold then leaves MoraleThreshold as
  // it was.
  if (allFearless) *allFearless = fearless ? 1 : 0;
}

uint16_t CGame::CalcRetreatThreshold(int32_t count) {
  // Adding 0.99 before the cast rounds a fraction up: with GroupRetreat at 75 and 5 enemies, 1.25
  // becomes 2.24 and gives 2. At 100 the result is 0, which CheckGroupRetreat takes as no group
  // retreat.
  return static_cast<uint16_t>((100 - GroupRetreat) * count * 0.01 + 0.99);
}

int CGame::SetGroupRetreatThreshold() {
  int32_t count = 0;
  uint8_t fearless = 1;
  CountHostileCreatures(&count, &fearless);
  if (!fearless) MoraleThreshold = CalcRetreatThreshold(count);
  return 1;
}

void CGame::CheckGroupRetreat() {
  if (!(AIFlags & kAIDoGroupRetreat) || MoraleThreshold == 0 || RetreatedCount < MoraleThreshold) return;
  for (int32_t p = 1; CreatureList && p <= CreatureList->GetSize(); ++p) {
    auto* c = static_cast<CGCreature*>(CreatureList->Get(p));
    // Fearless creatures count toward the threshold but never flee with the group.
    if (!c || (c->TargetFlags & kAlly) || IsCreaturePeaceful(c) || Fearless(c)) continue;
    c->AIMode = kRetreat;
  }
}

int CGame::CreatureLeavesMap(CGCreature* c) {
  if (!c) return 0;
  PrintMessage("%s retreated!", NameOf(c));
  PlaySoundEffect(8, 0);
  // Decided once, ahead of the kill handling and the removal, so that the experience and the
  // retreat tally rest on the same answer.
  const bool hostile = !IsCreatureNonHostile(c);
  if (hostile) ApplyKillXP(c);
  CheckKillResult(c);
  if (hostile) ++RetreatedCount;
  // RemoveCreature deletes the creature, so nothing below may use the pointer.
  if (!RemoveCreature(c)) return 0;
  const int zoom = ZoomAttackResult(0);
  // Any result but 2 goes straight back to the caller, without the morale check or the redraw.
  if (zoom != 2) return zoom;
  CheckGroupRetreat();
  RedrawPending = 1;
  return 2;
}

void CGame::AttackMapVehicle(CGCreature* c, int32_t sx, int32_t sy) {
  if (!c || !c->Def || !ZMVehicle || ZMVehicle->CurHP == 0 || (c->TargetFlags & kAlly)) return;
  const int32_t x = c->X, y = c->Y;
  const uint16_t move = c->Def->TCap;
  int32_t vx = 0, vy = 0;
  bool found = false;
  auto blocked = [&](int32_t cx, int32_t cy) {
    // Cells off the map count as open, so they are never picked as the struck cell.
    if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight) return false;
    return IsCellTerrainBlocked(cx, cy, move, nullptr) != 0;
  };
  // The diagonal cell is tried first, then the horizontal and the vertical one; if none is
  // blocked, no blow falls. The chosen cell only places the hit effect, as the damage goes to
  // ZMVehicle.
  if (AIDiagonalNow && sx && sy && blocked(x + sx, y + sy)) {
    vx = x + sx, vy = y + sy, found = true;
  } else if (sx && blocked(x + sx, y)) {
    vx = x + sx, vy = y, found = true;
  } else if (sy && blocked(x, y + sy)) {
    vx = x, vy = y + sy, found = true;
  }
  if (!found) return;
  const char* vehicle = ZMVehicle->GetName() ? ZMVehicle->GetName() : "";
  if (Verbosity == 4)
    PrintMessage("%s attacks %s!", NameOf(c), vehicle);
  else if (Verbosity == 2 || Verbosity == 3)
    PrintMessageNNL("%s ATTACKS %s", NameOf(c), vehicle);
  HitSound = 7;
  ShowHitFXAt(vx, vy);
  int32_t damage = DiceRoll(c->Def->Damage[0], c->Def->Damage[1], c->Def->Damage[2]);
  if (damage < 0) damage = 0;
  // Comparing first keeps the unsigned hit points from wrapping: 5 points less 8 damage gives 0.
  ZMVehicle->CurHP = damage >= ZMVehicle->CurHP ? 0 : static_cast<uint16_t>(ZMVehicle->CurHP - damage);
  if (Verbosity == 2) {
    if (ZMVehicle->CurHP > 0)
      PrintMessage(" (HP:%d)", ZMVehicle->CurHP);
    else
      PrintNewLine();
  } else if (Verbosity == 3 || Verbosity == 4) {
    if (Verbosity == 3) PrintNewLine();
    PrintMessageNNL("Damage: %d", damage);
    if (ZMVehicle->CurHP > 0)
      PrintMessage("  HP: %d/%d", ZMVehicle->CurHP, ZMVehicle->Def ? ZMVehicle->Def->HP : 0);
    else
      PrintNewLine();
  }
}
