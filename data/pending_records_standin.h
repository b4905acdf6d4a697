// Empty stand-ins for records of later subsystems that the game object and the
// object records already own, so that their owners can delete them. Each line
// gives way to the real record's header when that record is written.
#pragma once

class CQMap {};              // the object stacks of the current map's cells
class CMapGameData {};       // the rules and state of the current map
class CGEncTable {};         // the current map's random-encounter table
class CGTreasureExTable {};  // the treasure table held by a container item
