// Empty stand-ins for records of later subsystems that the game object and the
// object records already own, so that their owners can delete them. Each line
// gives way to the real record's header when that record is written.
#pragma once

#include "data/container.h"
#include "data/map_game_data.h"
#include "data/treasure_ex_table.h"

// The current map's random-encounter table; lowering its count of placed
// encounters does nothing until the table is built.
class CGEncTable {
 public:
  void DecCount() {}
};
