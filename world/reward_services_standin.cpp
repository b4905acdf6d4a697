// Stand-in for boarding a vehicle, as treasure and stores call it: the
// active character takes the vehicle when on foot. It goes when boarding is
// built.
#include "data/pc_object.h"
#include "world/game.h"

int CGame::BoardVehicle(CGVehicle* vehicle) {
  if (!vehicle || !ActivePC || ActivePC->Vehicle) return 0;
  ActivePC->Vehicle = vehicle;
  return 1;
}
