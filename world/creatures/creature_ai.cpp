// The creatures' own turns: what a creature does by its behaviour state, its
// steps by the map's move AI, wandering near its anchor, and the search for
// a target by line of sight.
#include <cstdint>
#include <cstdlib>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/terrain_info.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/creatures/power_rules.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"

namespace {

constexpr uint8_t kInvisible = 0x01;  // CrFlags2
// The values a creature's AIMode can take here. 9 is left out: combat.cpp uses it to mark the
// player character's own definition, and NPCTurn returns 0 for it.
enum : uint8_t {
  kInactive = 1,
  kStatic = 2,
  kHostile = 3,
  kFollow = 4,
  kWander = 5,
  kRetreat = 6,
  kEnraged = 7,
  kAttack = 8,
  kLeaving = 10,
  kCornered = 11,
  kMerchant = 12,
  kTest = 13,
};
enum : uint8_t { kAttacksPCs = 0x02, kAttacksAll = 0x04, kAlly = 0x08, kAttacksDefenders = 0x10 };

int Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

const char* NameOf(const CGCreature* c) { return c && c->Def && c->Def->Name ? c->Def->Name : ""; }

// The facing of a step (0 north, 1 east, 2 south, 3 west).
uint8_t StepFacing(int32_t dx, int32_t dy) {
  // The order of the tests settles the diagonals: both northern ones count as north, south-east
  // counts as east and south-west as south.
  if (dy < 0) return 0;
  if (dx > 0) return 1;
  if (dy > 0) return 2;
  return 3;
}

}  // namespace

// Terrain counts only while CheckObjectBlocks leaves empty set, so an object that clears it
// overrules the ground beneath. The party's own cell is blocked in any case.
int CGame::IsNPCMoveBlocked(uint16_t moveType, int32_t x, int32_t y) {
  uint8_t empty = 1;
  if (CheckObjectBlocks(&empty, x, y, moveType, 1, nullptr)) return 1;
  if (empty && IsCellTerrainBlocked(x, y, moveType, nullptr)) return 1;
  if (x == PartyX && y == PartyY) return 1;
  return 0;
}

// Takes a creature to a neighbouring cell, or refuses with 0 so that the caller can try another.
// The checks run first (wind, map edge, blocking), and the creature's position changes only once
// all have passed. Then come the map lists, the picture, the delay and a move effect's script.
int CGame::NPCMove(CGCreature* c, int32_t x, int32_t y) {
  if (!c || !c->Def || !QMap) return 0;
  // A step of no length is refused, so callers may pass a zero direction without testing it first.
  if (x == c->X && y == c->Y) return 0;
  CGCreatureDef* def = c->Def;
  int32_t delay = 0;
  if (Wind && def->Wind) {
    const uint8_t facing = StepFacing(x - c->X, y - c->Y);
    // Sailing against the wind is refused outright; other headings may cost extra turns, added to
    // the delay further down.
    if (IsAgainstWind(def->Wind, facing)) return 0;
    delay = GetWindDelay(def->Wind, facing);
  }
  // Each axis beyond the edge is resolved by its own border: a diagonal step
  // off a corner wraps on both or is refused.
  bool refused = false;
  // Set when a retreating creature meets a border it cannot wrap across. NPCMove then returns 1
  // although the creature stays where it is, so its turn counts as used.
  bool handled = false;
  auto resolve = [&](int32_t* v, int32_t size, uint8_t lowSide, uint8_t highSide) {
    if (*v >= 0 && *v < size) return;
    CGMapBorder* border = GetSideBorder(*v < 0 ? lowSide : highSide);
    if (border && border->MoveMode == kMoveWrap) {
      *v = *v < 0 ? *v + size : *v - size;
      // One wrap is all a step gets: on a map 40 wide, -1 becomes 39, but a value still outside
      // after that is refused.
      if (*v < 0 || *v >= size) refused = true;
      return;
    }
    refused = true;
    if (border && c->AIMode == kRetreat) {
      if (AIRetreatType == 1) c->AIMode = kLeaving;
      handled = true;
    }
  };
  resolve(&x, MapWidth, 3, 1);
  // The second axis is looked at only if the first was accepted, so a refusal on x is final.
  if (!refused) resolve(&y, MapHeight, 0, 2);
  if (refused) return handled ? 1 : 0;

  const bool moveEffect = (def->CFlags & CGCreatureDef::kMoveEffect) != 0;
  // Move effects skip the test for the party's cell that IsNPCMoveBlocked makes. That lets them
  // step onto the party, which is what starts their script below.
  if (moveEffect) {
    if (IsCellTerrainBlocked(x, y, def->TCap, nullptr)) return 0;
    if (QMapCollisionMoveEffect(x, y)) return 0;
  } else {
    if (IsNPCMoveBlocked(def->TCap, x, y)) return 0;
    if (TriggerBlocksMove(x, y, def->TCap)) return 0;
    if (PartySplit && IsPMAtPos(x, y)) return 0;
  }
  const int32_t oldX = c->X, oldY = c->Y;
  int depth = -1;
  // The entry taken off the old cell is pushed onto the new one by its index. With index 0 the
  // creature had no entry there, and a new one is added. The removal needs the old position, so it
  // comes before X and Y change.
  const uint16_t index = QMap->RemoveTypeID(&depth, oldX, oldY, kQMCreature, c->ObjID, 0);
  if (index) {
    // Depth 0 means that the creature lay on top, so the old cell now has to show what was under
    // it.
    if (depth == 0) RefreshOverlayCell(oldX, oldY);
  }
  c->X = static_cast<int16_t>(x);
  c->Y = static_cast<int16_t>(y);
  if (index)
    QMap->PushEntry(x, y, index, nullptr);
  else
    QMap->Add(x, y, kQMCreature, c->ObjID);
  // An invisible creature moves in the lists but is not drawn.
  if (!(c->CrFlags2 & kInvisible)) {
    const uint16_t tile = GetVisibleObjTile(def->Tile, def->VTile);
    SetOverlayTileByView(x, y, tile, tile);
  }
  RedrawPending = 1;
  if (TerrainInfo) {
    // Slow ground: the larger of the cell's terrain and its top object's.
    uint8_t slow = TerrainInfo->GetCapability(def->TCap, GetTileTerrain(GetMapTile(x, y)));
    QMapEntry* below = QMap->GetTop(x, y, 0);
    // The mover has just been put on this cell, so the search for an object starts at the entry
    // below the top one.
    if (below && below->Next) {
      QMapEntry* object = QMap->GetEntry(below->Next, 0, 0);
      uint16_t tile = 0;
      if (object && GetObjectTileByMode(&tile, object->Kind, object->ID) && tile) {
        const uint8_t w = TerrainInfo->GetCapability(def->TCap, GetTileTerrain(tile));
        if (w > slow) slow = w;
      }
    }
    delay += slow;
  }
  // Delay is held in one byte, so the sum stops at 255: 250 + 10 gives 255 rather than wrapping
  // round to 4. NPCTurn works it off one turn at a time.
  if (delay > 0) c->Delay = static_cast<uint8_t>(c->Delay + delay > 255 ? 255 : c->Delay + delay);
  if (moveEffect && x == PartyX && y == PartyY) {
    RedrawAll();
    if (!def->RefID)
      PrintMessage("ERROR (NPCMove): Move effect undefined script");
    else if (!RunScriptByID(def->RefID, 0))
      PrintMessage("ERROR (NPCMove): Failed to run move effect script %d", def->RefID);
  }
  return 1;
}

// A random step that keeps near the anchor. The result is 2 on every path, since standing still is
// a proper turn too.
int CGame::NPCWander(CGCreature* c) {
  if (!c) return 2;
  int32_t range = c->AIDist;
  // The creature's own AIDist goes before the NPC's Anchor. If neither is above 0, it may wander
  // without limit.
  if (range <= 0 && c->NPCDef) range = c->NPCDef->Anchor;
  // Draws 1 to 4 name a direction and higher ones mean standing still: with AINoWanderFreq 4 there
  // are 8 equal draws, so half of the turns pass without an attempt.
  const int r = RandomInt(1, AINoWanderFreq + 4);
  if (r > 4) return 2;
  static const int kDX[5] = {0, 0, 1, 0, -1};
  static const int kDY[5] = {0, -1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    // Starts at the drawn direction and goes round the other three: a draw of 3 tries south, west,
    // north and east in turn.
    const int d = (r - 1 + i) % 4 + 1;
    const int32_t x = c->X + kDX[d], y = c->Y + kDY[d];
    if (range > 0 && (std::abs(x - c->AnchorX) > range || std::abs(y - c->AnchorY) > range)) continue;
    if (NPCMove(c, x, y)) return 2;
  }
  return 2;
}

// Heads for the target and walks along obstacles. AIDir keeps the direction of a detour between
// turns (1 north, 2 east, 3 south, 4 west, 0 none). 2 means moved, 1 no way found and 0 an error.
// sx and sy are the wanted signs, adx and ady the distances.
int CGame::NPCMoveAI4(CGCreature* c, int32_t sx, int32_t sy, int32_t adx, int32_t ady) {
  if (!c) return 0;
  if (c->AIDir > 4) {
    PrintMessage("ERROR (NPCMoveAI4): Invalid alt dir %d", c->AIDir);
    return 0;
  }
  const int32_t x = c->X, y = c->Y;
  if (AIDiagonalNow && sx && sy && NPCMove(c, x + sx, y + sy)) {
    c->AIDir = 0;
    return 2;
  }
  auto vertical = [&]() {
    // During a detour the step straight back is barred: going north (1), a wish to go south is
    // ignored. Otherwise the creature would pace to and fro in front of the obstacle.
    if ((c->AIDir == 1 && sy > 0) || (c->AIDir == 3 && sy < 0) || sy == 0) return false;
    return NPCMove(c, x, y + sy) != 0;
  };
  auto horizontal = [&]() {
    if ((c->AIDir == 2 && sx < 0) || (c->AIDir == 4 && sx > 0) || sx == 0) return false;
    return NPCMove(c, x + sx, y) != 0;
  };
  const bool verticalFirst = RandomInt(0, 1) == 1;
  // A step towards the target on either axis ends the detour. Which axis goes first is drawn, so
  // the path is not always the same.
  if (verticalFirst ? vertical() : horizontal()) {
    c->AIDir = 0;
    return 2;
  }
  if (verticalFirst ? horizontal() : vertical()) {
    c->AIDir = 0;
    return 2;
  }
  static const int kDX[5] = {0, 0, 1, 0, -1};
  static const int kDY[5] = {0, -1, 0, 1, 0};
  if (c->AIDir) {
    // No step towards the target was possible, so the detour goes on in its direction until that
    // is blocked too.
    if (NPCMove(c, x + kDX[c->AIDir], y + kDY[c->AIDir])) return 2;
    c->AIDir = 0;
  } else {
    const int draw = RandomInt(0, 1);
    // A new detour runs across the longer axis. With adx 5 and ady 2 the choices are north and
    // south, and the draw only decides which is tried first; otherwise they are west and east.
    const uint8_t first = draw == 0 ? (adx > ady ? 1 : 4) : (adx > ady ? 3 : 2);
    const uint8_t second = draw == 0 ? (adx > ady ? 3 : 2) : (adx > ady ? 1 : 4);
    if (NPCMove(c, x + kDX[first], y + kDY[first])) {
      c->AIDir = first;
      return 2;
    }
    if (NPCMove(c, x + kDX[second], y + kDY[second])) {
      c->AIDir = second;
      return 2;
    }
  }
  // The last resort is a step back along the longer axis, away from the target.
  if (adx > ady ? NPCMove(c, x - sx, y) : NPCMove(c, x, y - sy)) return 2;
  return 1;
}

int CGame::NPCMoveAI6(CGCreature* c, int32_t sx, int32_t sy, int32_t adx, int32_t ady) {
  return NPCMoveAxes(c, sx, sy, adx, ady, 0);
}

int CGame::NPCMoveAI5(CGCreature* c, int32_t sx, int32_t sy, int32_t adx, int32_t ady) {
  return NPCMoveAxes(c, sx, sy, adx, ady, 1);
}

// The common part of move AI 5 and 6, which differ only in terrainStops. Here AIDir is no compass
// direction: it names the axis to try first next turn, 1 for vertical and 2 for horizontal.
int CGame::NPCMoveAxes(CGCreature* c, int32_t sx, int32_t sy, int32_t adx, int32_t ady, uint8_t terrainStops) {
  if (!c || !c->Def) return 0;
  const int32_t x = c->X, y = c->Y;
  bool terrainBlocked = false;
  auto tryMove = [&](int32_t tx, int32_t ty) {
    // A zero step leaves before the terrain test, so the creature's own cell cannot count as
    // blocking terrain.
    if (tx == x && ty == y) return false;
    if (NPCMove(c, tx, ty)) return true;
    if (terrainStops && tx >= 0 && ty >= 0 && tx < MapWidth && ty < MapHeight &&
        IsCellTerrainBlocked(tx, ty, c->Def->TCap, nullptr))
      terrainBlocked = true;
    return false;
  };
  if (AIDiagonalNow && sx && sy && tryMove(x + sx, y + sy)) return 2;
  bool verticalFirst;
  if (c->AIDir) {
    verticalFirst = c->AIDir == 1;
    // The axis kept from a sidestep holds for one turn only; after that the order is drawn again.
    c->AIDir = 0;
  } else {
    verticalFirst = RandomInt(0, 1) == 1;
  }
  if (verticalFirst ? tryMove(x, y + sy) : tryMove(x + sx, y)) return 2;
  if (verticalFirst ? tryMove(x + sx, y) : tryMove(x, y + sy)) return 2;
  // With terrainStops set, a creature held up by terrain waits instead of sidling along it. Allies
  // of the party go on to the sidestep all the same.
  if (terrainStops && terrainBlocked && !(c->TargetFlags & kAlly)) return 1;
  const int draw = RandomInt(0, 1);
  int32_t fx, fy, ox, oy;
  // The sidestep goes across the longer axis, to a drawn side first and then to the other. With
  // adx 2 and ady 6 it is a step west or east.
  if (adx <= ady) {
    fx = x + (draw == 1 ? 1 : -1), fy = y;
    ox = x + (draw == 1 ? -1 : 1), oy = y;
  } else {
    fx = x, fy = y + (draw == 1 ? 1 : -1);
    ox = x, oy = y + (draw == 1 ? -1 : 1);
  }
  if (NPCMove(c, fx, fy) || NPCMove(c, ox, oy)) {
    // After a sidestep the longer axis is tried first next turn, to see whether the way is now
    // clear.
    c->AIDir = adx <= ady ? 1 : 2;
    return 2;
  }
  return 1;
}

// Looks for a target of c on a single cell, which may lie past an edge that wraps. *isParty tells
// the caller whether the creature returned is one of the player's side.
CGCreature* CGame::FindLOSTargetAt(CGCreature* c, int32_t x, int32_t y, uint8_t* isParty) {
  if (!c) return nullptr;
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) {
    const bool wrapX = x < 0 || x >= MapWidth;
    const bool wrapY = y < 0 || y >= MapHeight;
    if (wrapX) {
      CGMapBorder* b = GetSideBorder(x < 0 ? 3 : 1);
      if (!b || b->MoveMode != kMoveWrap) return nullptr;
      x = x < 0 ? x + MapWidth : x - MapWidth;
    }
    if (wrapY) {
      CGMapBorder* b = GetSideBorder(y < 0 ? 0 : 2);
      if (!b || b->MoveMode != kMoveWrap) return nullptr;
      y = y < 0 ? y + MapHeight : y - MapHeight;
    }
    // A cell more than one map size away is still outside after the wrap and holds no target.
    if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return nullptr;
  }
  const uint8_t f = c->TargetFlags;
  const bool seeksParty = (f & (kAttacksPCs | kAttacksAll)) != 0;
  // An empty cell holds no target (the party's own cell and split members aside).
  if (QMap && QMap->GetTopIndex(x, y) == 0 && !(seeksParty && (PartySplit || (x == PartyX && y == PartyY))))
    return nullptr;
  if (seeksParty) {
    if (x == PartyX && y == PartyY) {
      if (isParty) *isParty = 1;
      return GetActiveCreature();
    }
    if (PartySplit) {
      CPCObject* member = GetPMAtPos(x, y);
      if (member && member->Creature) {
        if (isParty) *isParty = 1;
        // Ties the definition to this member, so that DoAttack uses the member's own vehicle and
        // bonuses instead of the active character's.
        if (member->Creature->Def) member->Creature->Def->PCObject = member;
        return member->Creature;
      }
    }
  }
  CGCreature* other = GetCreatureAt(x, y, 0);
  if (!other || other == c) return nullptr;
  const uint8_t o = other->TargetFlags;
  const bool otherDefender = other->CrFlags & CGCreature::kDefender;
  const bool selfDefender = c->CrFlags & CGCreature::kDefender;
  // First, whom c is out to attack. Group 0 is left out of the group test because it would make
  // every creature without a group a target.
  bool match = ((f & kAttacksAll) && !(o & kAttacksAll)) || ((f & kAttacksDefenders) && otherDefender) ||
               ((f & kAttacksPCs) && (o & kAlly)) || (c->TargetGroup != 0 && c->TargetGroup == other->GroupID);
  // Being peaceful cancels only this first test; the one below can still make the creature a
  // target.
  if (match && IsCreaturePeaceful(other)) match = false;
  if (!match)
    match = (o & kAttacksAll) || (selfDefender && (o & kAttacksDefenders)) || ((f & kAlly) && (o & kAttacksPCs));
  if (!match) return nullptr;
  if (isParty) *isParty = 0;
  return other;
}

// Searches outward ring by ring, so a target in a nearer ring wins over one further out. Despite
// the name no sight is tested here; NPCTurn calls CheckLOS where it matters.
CGCreature* CGame::FindLOSTarget(CGCreature* c, uint8_t* isParty) {
  if (isParty) *isParty = 0;
  if (!c) return nullptr;
  int32_t dist = EncRange;
  // For a hostile creature its own AIDist can narrow the encounter range but not widen it.
  if (c->AIMode == kHostile && c->AIDist > 0 && c->AIDist < dist) dist = c->AIDist;
  if (dist < 1) return nullptr;
  const int32_t x = c->X, y = c->Y;
  const bool seeksParty = (c->TargetFlags & (kAttacksPCs | kAttacksAll)) != 0;
  // A cell of the map that holds nothing and is not the party's is passed
  // over without the full look.
  auto passOver = [&](int32_t cx, int32_t cy) {
    // Cells off the map are not passed over, because FindLOSTargetAt may wrap them to the far
    // side.
    if (!QMap || cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight) return false;
    if (QMap->GetTopIndex(cx, cy) != 0) return false;
    return !(seeksParty && (PartySplit || (cx == PartyX && cy == PartyY)));
  };
  for (int32_t r = 1; r <= dist; ++r) {
    const int32_t straight[4][2] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
    for (const auto& cell : straight) {
      if (passOver(cell[0], cell[1])) continue;
      if (CGCreature* t = FindLOSTargetAt(c, cell[0], cell[1], isParty)) return t;
    }
    // The ring, side by side, each side's middle cell (a straight one) skipped.
    const int32_t start[4][2] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
    const int32_t step[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int side = 0; side < 4; ++side) {
      // Each side stops one cell short of the next corner, so no corner is visited twice. For r =
      // 1 that makes 4 * 2 = 8 cells, and without the 4 straight ones just the diagonals remain.
      for (int32_t i = 0; i < 2 * r; ++i) {
        if (i == r) continue;
        const int32_t cx = start[side][0] + step[side][0] * i, cy = start[side][1] + step[side][1] * i;
        if (passOver(cx, cy)) continue;
        if (CGCreature* t = FindLOSTargetAt(c, cx, cy, isParty)) return t;
      }
    }
  }
  return nullptr;
}

int CGame::IsCounterToward(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Picks the cell diagonally next to (x2, y2) on the side of (x1, y1). From (12, 11) towards (10,
  // 10) that is (11, 11). Equal coordinates fall on the higher side.
  const int32_t x = x1 < x2 ? x2 - 1 : x2 + 1;
  const int32_t y = y1 < y2 ? y2 - 1 : y2 + 1;
  if (x < 0 || y < 0 || x >= MapWidth || y >= MapHeight) return 0;
  CGEffect* effect = GetCellEffect(x, y);
  return effect && effect->Type == kEffectCounter ? 1 : 0;
}

// The power a creature may use on its turn: its own, or that of its effect
// (a CIRCLE power stands for the power of the effect it names).
CGPower* CGame::GetCreaturePower(CGCreature* c) {
  if (!c || !c->Def) return nullptr;
  CGPower* power = c->Def->Power;
  if (!power && c->Def->EPower) power = GetEffectPower(c->Def->EPower);
  // Only one step is followed. If the named effect yields no power, the CIRCLE power itself is
  // kept.
  if (power && power->PowerType == kPowerCircle && power->EffectID) {
    CGPower* inner = GetEffectPower(power->EffectID);
    if (inner) power = inner;
  }
  return power;
}

// Plays one creature's turn: choose a target, settle the mode, use a power or attack, and
// otherwise move. 2 ends the turn normally, whether or not anything was done. 1 is returned when
// the map changed, a zoom fight began or play ended, and 0 on an error.
int CGame::NPCTurn(CGCreature* c) {
  if (!c || !c->Def) return 0;
  if (c->Cond4) return 2;
  // A delay of 3 costs three whole turns, one for each count.
  if (c->Delay > 0) {
    --c->Delay;
    return 2;
  }
  // Remembered so that a change of map made by a power or a script can be noticed. Once the
  // numbers differ, the turn ends without touching c or the target again.
  const uint32_t map = mapChanges;
  CGCreatureDef* def = c->Def;
  bool seeks = false, retreatMode = false, attackMode = false;
  switch (c->AIMode) {
    case kInactive:
    case kStatic: return 2;
    case kWander: return NPCWander(c);
    // Being cornered lasts until the next turn, when flight is tried once more; if that finds no
    // way either, the end of this method sets the mode again.
    case kCornered:
      c->AIMode = kRetreat;
      retreatMode = true;
      break;
    case kRetreat: retreatMode = true; break;
    case kEnraged:
    case kAttack: attackMode = true; break;
    case kHostile: seeks = true; break;
    case kFollow:
    case kMerchant:
    case kTest: break;
    default: return 0;
  }
  CGCreature* target = nullptr;
  uint8_t isParty = 1;
  if (AttackStateOn && (seeks || retreatMode || attackMode)) {
    target = FindLOSTarget(c, &isParty);
    if (!target) {
      // With nobody in range, creatures that attack the party still head for it, while the others
      // end their turn.
      if (!(c->TargetFlags & (kAttacksPCs | kAttacksAll))) return 2;
      target = GetActiveCreature();
      isParty = 1;
    }
  } else {
    target = GetActiveCreature();
    isParty = 1;
  }
  int32_t tx = target ? target->X : PartyX, ty = target ? target->Y : PartyY;
  // For the active character the party's position counts, not the one kept on its creature.
  if (isParty && target == GetActiveCreature()) tx = PartyX, ty = PartyY;

  if (c->AIMode == kMerchant) {
    // A merchant attends to the party only within 2 cells of its anchor, and wanders otherwise.
    if (std::abs(tx - c->AnchorX) > 2 || std::abs(ty - c->AnchorY) > 2) return NPCWander(c);
    const int32_t mdx = std::abs(tx - c->X), mdy = std::abs(ty - c->Y);
    // In a straight line and at most 2 cells away the merchant is well placed, with room for a
    // counter between them.
    if ((mdx <= 2 && mdy == 0) || (mdy <= 2 && mdx == 0)) return 2;
    const bool counter = IsCounterToward(tx, ty, c->X, c->Y) != 0;
    // The party is across the counter but one row off. Keeping ty makes the merchant slide along:
    // at its anchor (10, 10) with the party at (12, 11) it heads for (10, 11), where the test
    // above holds it.
    if (mdx == 2 && mdy == 1 && counter) {
      tx = c->AnchorX;
    } else if (mdy == 2 && mdx == 1 && counter) {
      ty = c->AnchorY;
    } else {
      tx = c->AnchorX;
      ty = c->AnchorY;
    }
  }
  int32_t dx = tx - c->X, dy = ty - c->Y;
  int32_t sx = Sign(dx), sy = Sign(dy);
  CGMapBorder* east = GetSideBorder(1);
  CGMapBorder* west = GetSideBorder(3);
  CGMapBorder* south = GetSideBorder(2);
  CGMapBorder* north = GetSideBorder(0);
  // Across a wrapping edge the shorter way round is taken: on a map 40 wide, from x 2 to x 38, dx
  // is 36 and becomes -4, so the step goes west. The other three cases mirror this.
  if (dx >= MapWidth / 2 && dx != 0 && east && east->MoveMode == kMoveWrap) {
    sx = -1;
    dx -= MapWidth;
  } else if (dx <= -(MapWidth / 2) && dx != 0 && west && west->MoveMode == kMoveWrap) {
    sx = 1;
    dx += MapWidth;
  }
  if (dy >= MapHeight / 2 && dy != 0 && south && south->MoveMode == kMoveWrap) {
    sy = -1;
    dy -= MapHeight;
  } else if (dy <= -(MapHeight / 2) && dy != 0 && north && north->MoveMode == kMoveWrap) {
    sy = 1;
    dy += MapHeight;
  }
  const int32_t adx = std::abs(dx), ady = std::abs(dy);
  if (c->AIMode == kMerchant && adx == 0 && ady == 0) return 2;

  if (seeks) {
    if (c->AIDist > 0) {
      // A hostile creature waits until the target is within AIDist on both axes. With AIDist 0
      // there is no such limit, and the group is not roused either.
      if (adx > c->AIDist || ady > c->AIDist) return 2;
      if (c->CrFlags & CGCreature::kAgroLOS) {
        uint8_t los = 1;
        CheckLOS(&los, c->X, c->Y, tx, ty);
        if (los == 2) return 2;
      }
      if (c->GroupID) AngerCreatureGroup(c->GroupID, 1);
    }
    // Kept on the creature, so from the next turn on it attacks without these distance and sight
    // tests.
    c->AIMode = kAttack;
    attackMode = true;
  }
  // The condition that stops the player in AttackAt stops creatures too, but only from attacking:
  // the move further down still takes place.
  if (attackMode && c->Cond1 > 0) attackMode = false;
  bool rolledPower = false;
  if (retreatMode) {
    // Flight uses the same move code with the direction turned round.
    sx = -sx;
    sy = -sy;
    if (AIRetreatType == 0) {
      // Under retreat type 0 flight lasts two turns: the count goes to 1, then to 2, and the
      // creature turns enraged. It still steps away on that second turn.
      if (c->Retreat < 2) ++c->Retreat;
      if (c->Retreat >= 2) {
        c->Retreat = 0;
        c->AIMode = kEnraged;
      }
    }
  } else if (attackMode && target) {
    CGPower* power = GetCreaturePower(c);
    if (power && !ZoomAttackOn && power->RollChance()) {
      rolledPower = true;
      bool usable = true;
      if (power->PowerType == kPowerHealSelf && c->CurHP >= def->HP) usable = false;
      // Theft, darkness and penalty powers are kept for the player's side.
      if (!isParty &&
          (power->PowerType == kPowerTheft || power->PowerType == kPowerDarkness || power->PowerType == kPowerPenalty))
        usable = false;
      // A power range of 0 means no limit.
      if (usable && power->Range && power->Range < ApproxDistance(adx, ady)) usable = false;
      if (usable && power->CheckLOS) {
        uint8_t los = 1;
        CheckLOS(&los, c->X, c->Y, tx, ty);
        if (los == 2) usable = false;
      }
      if (usable) {
        PrintMessage("%s uses a power!", NameOf(c));
        if (power->RangeFX) AnimateMissile(c->X, c->Y, tx, ty, power->RangeFX);
        // A healing power is turned on the user itself and so takes the DoPower branch, even when
        // the target is another creature.
        CGCreature* on = power->PowerType == kPowerHealSelf ? c : target;
        if (on != c && !isParty) {
          DoPowerNPC(power, on, c, nullptr);
          // Tested before on and c are read again.
          if (mapChanges != map) return 1;
          if (on->AIMode == kHostile && (c->TargetFlags & kAlly)) AngerCreatureGroup(on->GroupID, 1);
          MakeCreatureHostile(on);
          const int r = CheckCreatureHP(on, c);
          if (r != 2) return r;
        } else {
          DoPower(power, c, on, nullptr);
          if (mapChanges != map) return 1;
        }
        return GameInPlay ? 2 : 1;
      }
    }
    // In zoom mode the creature's own flag allows shooting; outside it the map's setting does. A
    // range above 1 is needed in both cases.
    const bool ranged = def->Range > 1 && ((ZoomAttackOn && (def->CombatFlags & CGCreatureDef::kZoomRanged)) ||
                                           (!ZoomAttackOn && MapGameData && MapGameData->RangedAttack));
    bool inReach = false;
    if (ranged) {
      uint8_t los = 1;
      // Sight is checked only once the distance fits; a los of 2 means that the view is blocked.
      if (ApproxDistance(adx, ady) <= def->Range) {
        CheckLOS(&los, c->X, c->Y, tx, ty);
        inReach = los != 2;
      }
    } else {
      // In close combat the target must be on a neighbouring cell. A diagonal one counts only
      // where diagonal moves are on, and the creature's own cell does not count.
      inReach = adx <= 1 && ady <= 1 && (AIDiagonalNow || adx == 0 || ady == 0) && (adx + ady > 0);
    }
    if (inReach) {
      // With zoom attacks on, a close attack opens the zoom map and no blow is rolled here.
      if (ZoomAttackOn && !ranged) {
        if (Verbosity == 4)
          PrintMessage("%s attacks you!", NameOf(c));
        else if (Verbosity >= 2)
          PrintMessage("%s ATTACKS", NameOf(c));
        if (DelayTurns && MapGameData) MapGameData->Flags |= CMapGameData::kDoTriggers;
        EnterZoomMap(c->X, c->Y, c, 2);
        if (CGCreature* self = GetActiveCreature()) {
          self->X = static_cast<int16_t>(PartyX);
          self->Y = static_cast<int16_t>(PartyY);
        }
        MapEntryTurn = 0;
        return 1;
      }
      const bool onParty = isParty && !PartySplit;
      if (Verbosity == 4) {
        if (onParty)
          PrintMessage("%s attacks you!", NameOf(c));
        else
          PrintMessage("%s attacks %s!", NameOf(c), NameOf(target));
      } else if (Verbosity >= 2) {
        if (onParty)
          PrintMessageNNL("%s ATTACKS--", NameOf(c));
        else
          PrintMessageNNL("%s ATTACKS %s--", NameOf(c), NameOf(target));
      }
      if (ranged) AnimateMissile(c->X, c->Y, tx, ty, def->RangeFX);
      MissSound = 6;
      HitSound = 7;
      const uint8_t verbosity = Verbosity;
      // Verbosity 1 is silenced for the length of this blow and then put back, so its short HIT
      // and MISS texts do not appear for creatures.
      if (verbosity == 1) Verbosity = 0;
      DoAttack(c, target);
      Verbosity = verbosity;
      if (!isParty) {
        if (target->AIMode == kHostile && (c->TargetFlags & kAlly)) AngerCreatureGroup(target->GroupID, 1);
        MakeCreatureHostile(target);
        // Only targets outside the player's side are checked for death here. c is passed as the
        // attacker, so that an ally's kill can be credited to the party.
        const int r = CheckCreatureHP(target, c);
        if (r != 2) return r;
      }
      // The attack delay is set, not added, so it replaces what was left of an earlier one.
      if (def->AttackDelay) c->Delay = def->AttackDelay;
      return GameInPlay ? 2 : 1;
    }
  }
  // The move: towards the target, away from it, or after the party.
  if (c->Cond2 > 0 || def->TCap == 1) return 2;
  const int32_t x = c->X, y = c->Y;
  bool moved = false;
  // Types 2 and 3 draw which axis goes first, and 3 adds a sidestep; types 4 to 6 have their own
  // methods. The rest try the diagonal, then horizontal, then vertical, always in that order.
  switch (AIMoveTypeNow) {
    case 2:
    case 3: {
      if (AIDiagonalNow && sx && sy && NPCMove(c, x + sx, y + sy)) {
        moved = true;
        break;
      }
      const bool vertical = RandomInt(0, 1) == 1;
      if ((vertical ? (sy && NPCMove(c, x, y + sy)) : (sx && NPCMove(c, x + sx, y))) ||
          (vertical ? (sx && NPCMove(c, x + sx, y)) : (sy && NPCMove(c, x, y + sy)))) {
        moved = true;
        break;
      }
      if (AIMoveTypeNow == 3) {
        const int draw = RandomInt(0, 1);
        // The sidestep runs across the longer axis: with adx 5 and ady 1 it tries y - 1 and y + 1,
        // in drawn order.
        const int32_t ax = adx > ady ? x : (draw == 0 ? x - 1 : x + 1);
        const int32_t ay = adx > ady ? (draw == 0 ? y - 1 : y + 1) : y;
        const int32_t bx = adx > ady ? x : (draw == 0 ? x + 1 : x - 1);
        const int32_t by = adx > ady ? (draw == 0 ? y + 1 : y - 1) : y;
        moved = NPCMove(c, ax, ay) || NPCMove(c, bx, by);
      }
      break;
    }
    case 4:
    case 5:
    case 6: {
      const int r = AIMoveTypeNow == 4   ? NPCMoveAI4(c, sx, sy, adx, ady)
                    : AIMoveTypeNow == 5 ? NPCMoveAI5(c, sx, sy, adx, ady)
                                         : NPCMoveAI6(c, sx, sy, adx, ady);
      if (r == 0) return 0;
      moved = r == 2;
      break;
    }
    default:
      moved = (AIDiagonalNow && sx && sy && NPCMove(c, x + sx, y + sy)) || (sx && NPCMove(c, x + sx, y)) ||
              (sy && NPCMove(c, x, y + sy));
      break;
  }
  // A move effect's script may have changed the map during NPCMove, so this comes before c is used
  // again.
  if (mapChanges != map) return 1;
  if (moved) return 2;
  // Reached only when no step succeeded, so a vehicle on the map is attacked only by a creature
  // that is stuck.
  if (MapGameData && MapGameData->AIAttackMapVehicle && (!retreatMode || rolledPower)) AttackMapVehicle(c, sx, sy);
  // Under retreat type 1 a creature that finds no way to flee is marked as cornered, a mode
  // CheckCreatureHP leaves alone.
  if (retreatMode && AIRetreatType == 1 && c->AIMode == kRetreat) c->AIMode = kCornered;
  return 2;
}
