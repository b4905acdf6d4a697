// Moving an arrival off a blocked cell (the collision shifts), the passable
// neighbour of a cell, and what a mover's collision does to the object it
// runs into.
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// Finds a free cell near a blocked one and settles what a mover does to the object it hits. A
// collision type selects two directions from kPairs, and their sums and opposites give the order
// in which the eight neighbours are tried. For a border crossing the type is first turned to suit
// the side crossed.
struct Vec {
  int32_t x, y;
};
constexpr Vec kN{0, -1}, kE{1, 0}, kS{0, 1}, kW{-1, 0};
// The vector pairs (a, b) of collision types 1-8.
constexpr Vec kPairs[8][2] = {{kN, kE}, {kE, kS}, {kS, kW}, {kW, kN}, {kN, kW}, {kE, kN}, {kS, kE}, {kW, kS}};

}  // namespace

// The result is 1 even when no neighbour is free, with x and y unchanged, so 1 does not promise a
// passable cell.
int CGame::CollisionShift(int32_t* x, int32_t* y, uint8_t type) {
  if (!x || !y) {
    PrintMessage("ERROR (CollisionShift): Position parameters are required");
    return 0;
  }
  if (type > 8) {
    PrintMessage("ERROR (CollisionShift): Invalid type %d", type);
    return 0;
  }
  if (type == 0) return 1;
  const Vec a = kPairs[type - 1][0], b = kPairs[type - 1][1];
  // Type 1 pairs north with east, so the order is south, west, east, south-west, south-east,
  // north, north-west, north-east.
  const Vec candidates[8] = {
      {-a.x, -a.y},
      {-b.x, -b.y},
      {b.x, b.y},
      {-b.x - a.x, -b.y - a.y},
      {-a.x + b.x, -a.y + b.y},
      {a.x, a.y},
      {-b.x + a.x, -b.y + a.y},
      {b.x + a.x, b.y + a.y},
  };
  const uint16_t moveType = GetPartyMoveType();
  for (const Vec& c : candidates) {
    const int32_t cx = *x + c.x, cy = *y + c.y;
    if (cx < 0 || cy < 0 || cx >= MapWidth || cy >= MapHeight) continue;
    if (!IsMoveBlocked(moveType, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 1;
}

int CGame::BorderCollisionShift(int32_t* x, int32_t* y, uint8_t type, uint8_t side) {
  if (side >= 6) {
    PrintMessage("ERROR (BorderCollisionShift): Invalid border %d", side);
    return 0;
  }
  if (type > 8) {
    PrintMessage("ERROR (BorderCollisionShift): Invalid type %d", type);
    return 0;
  }
  if (side >= 4 || type == 0) return 1;
  // Types 1-4 and 5-8 each turn within their own group, one place per side: with side 1, type 1
  // becomes 2, type 4 becomes 1 and type 5 becomes 6.
  if (type <= 4)
    type = static_cast<uint8_t>((type + side - 1) % 4 + 1);
  else
    type = static_cast<uint8_t>((type + side - 5) % 4 + 5);
  return CollisionShift(x, y, type);
}

int CGame::FindAdjacentPassableCell(int32_t x, int32_t y, uint16_t moveType, uint16_t* tile, uint16_t* terrain) {
  const Vec steps[4] = {kN, kE, kS, kW};
  for (const Vec& s : steps) {
    const uint16_t t = GetMapTileEx(x + s.x, y + s.y);
    // Tile 0 offers no ground and is passed over. Only terrain is tested here, not objects on the
    // cell.
    if (t == 0) continue;
    const uint16_t ground = GetTileTerrain(t);
    if (IsTerrainBlocked(ground, moveType)) continue;
    if (tile) *tile = t;
    if (terrain) *terrain = ground;
    return 1;
  }
  return 0;
}

// Gives 1 when a creature, location or item is on top, and 0 for an empty cell, a destroyed
// vehicle or an error.
int CGame::QMapCollisionMoveEffect(int32_t x, int32_t y) {
  QMapEntry* top = QMap ? QMap->GetTop(x, y, 0) : nullptr;
  if (!top) return 0;
  switch (top->Kind) {
    case kQMCreature:
    case kQMLocation:
    case kQMItem: return 1;
    case kQMVehicle: {
      const uint16_t id = top->ID;
      auto* vehicle = VehicleList && id >= 1 && id <= VehicleList->GetSize()
                          ? static_cast<CGVehicle*>(VehicleList->Get(id))
                          : nullptr;
      if (!vehicle) {
        PrintMessage("ERROR (QMapCollisionMoveEffect): Could not get vehicle object at %d %d", x, y);
        return 0;
      }
      ShowHitFXAt(x, y);
      PrintMessage("%s has been destroyed!", vehicle->GetName() ? vehicle->GetName() : "");
      // The slot is emptied before the delete, so the list keeps no pointer to a freed vehicle.
      VehicleList->Set(id, nullptr);
      RemoveTopObjectAt(x, y);
      delete vehicle;
      return 0;
    }
    default: PrintMessage("ERROR (QMapCollisionMoveEffect): Invalid object type %d", top->Kind); return 0;
  }
}
