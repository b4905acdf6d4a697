// Empty stand-ins for records of later subsystems that the game object and the
// object records already own, so that their owners can delete them. Each line
// gives way to the real record's header when that record is written.
#pragma once

#include "data/map_game_data.h"
#include "data/treasure_ex_table.h"
#include "world/i_container.h"
#include "world/q_map.h"

class CPCObject {};          // a player character
class CGEncTable {};         // the current map's random-encounter table
