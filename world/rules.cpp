// The shared rule routines: dice, percentages, comparisons, directions and names.
#include "world/rules.h"

#include <cstdio>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

// The Def AIMode by which DisplayConditions tells a player character from other creatures when it
// picks its wording.
constexpr uint8_t kPCAIMode = 9;
// Holds the longest text GetSHMSGText can build: 15 characters, a number of up to 11, the bracket
// and the terminator.
char gSHMSGBuffer[64];

// Either pointer may be null, so a caller can ask for one axis alone.
void Step(int* dx, int* dy, int x, int y) {
  if (dx) *dx = x;
  if (dy) *dy = y;
}

}  // namespace

int PercentRoll(int chance) { return RandomInt(1, 100) <= chance ? 1 : 0; }

int DiceRollAverage(int count, int sides, int bonus) {
  // Counts a die as half its sides, rounded down but at least 1: 2 dice of 6 with bonus 1 give 2 *
  // 3 + 1 = 7, and 3 dice of 1 give 3.
  int half = sides / 2;
  return count * (half > 1 ? half : 1) + bonus;
}

// Takes lengths, not signed offsets, as no absolute value is formed here. For 4 and 10 it gives 4
// / 2 + 10 = 12.
int ApproxDistance(int a, int b) { return a <= b ? a / 2 + b : b / 2 + a; }

uint16_t CalcPercent(int part, int whole) {
  if (part < 0 || whole <= 0) return 0;
  // Going through int64_t keeps the conversion from double defined for large ratios; the cast to
  // 16 bits then wraps, so 1000 of 1 (100000) comes out as 34464.
  return static_cast<uint16_t>(static_cast<int64_t>(static_cast<double>(part) / whole * 100.0));
}

int CalcPercentOf(uint16_t value, int percent) {
  int result = static_cast<int>(value * percent * 0.01);
  // The floor of 1 holds for a zero value or percent too: 5 percent of 50 is 2.5 and gives 2, 5
  // percent of 0 gives 1.
  return result < 1 ? 1 : result;
}

int16_t CountSeriesSteps(int16_t limit, float factor) {
  if (limit < 0) return 0;
  int32_t total = 0;
  int16_t steps = 0;
  // Runs until the total passes the limit, not just reaches it. With limit 5 and factor 1 the
  // totals are 2, 5 and 9, so the result is 3.
  for (int i = 2; total <= limit; ++i) {
    uint8_t step = static_cast<uint8_t>(static_cast<int>(i * factor));
    // The minimum of 1 keeps the total growing when the product is below 1 or its byte wraps to 0,
    // as 256 does.
    total += step < 1 ? 1 : step;
    ++steps;
  }
  return steps;
}

int CompareOperatorCode(const char* op) {
  if (!op) return 0;
  // The position in this table is the code that CompareByOperatorCode switches on, so the two
  // orders must change together.
  static const char* const kOperators[] = {"==", "!=", ">", "<", ">=", "<="};
  for (int code = 0; code < 6; ++code)
    if (std::strcmp(op, kOperators[code]) == 0) return code;
  return -1;
}

int CompareByOperator(int value, const char* op, int lo, int hi) {
  // With lo 3 and hi 7, a value of 5 passes "==" as inside the range but fails ">=", which tests
  // against hi.
  return CompareByOperatorCode(value, CompareOperatorCode(op), lo, hi);
}

const char* GetDirName(int facing) {
  static const char* const kNames[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  return facing >= 0 && facing <= 3 ? kNames[facing] : "NONE";
}

const char* GetBlockName(int state) {
  if (state == 1) return "UNBLOCKED";
  if (state == 2) return "BLOCKED";
  return "NONE";
}

// The order of the tests settles diagonals: (1, -1) gives 0, (1, 1) gives 1 and (-1, 1) gives 2. y
// grows southwards.
uint8_t DeltaToFacing(int dx, int dy) {
  if (dy < 0) return 0;
  if (dx > 0) return 1;
  if (dy > 0) return 2;
  if (dx < 0) return 3;
  return 255;
}

int IsCreatureRetreating(const CGCreature* creature) {
  if (!creature) return 0;
  return creature->AIMode == 6 || creature->AIMode == 10 || creature->AIMode == 11;
}

uint16_t GetStdSoundID(const char* name) {
  static const struct {
    const char* name;
    uint16_t id;
  } kSounds[] = {{"INVALID", 1}, {"STEP", 2}, {"PCMISS", 4}, {"PCHIT", 5}, {"NPCMISS", 6}, {"NPCHIT", 7}, {"BLIP", 8}};
  if (!name) return 0;
  // The match is exact, including case, and no name here maps to 3.
  for (const auto& sound : kSounds)
    if (std::strcmp(name, sound.name) == 0) return sound.id;
  return 0;
}

const char* GetSHMSGText(int number) {
  if (number == 1) return "No effect";
  std::snprintf(gSHMSGBuffer, sizeof gSHMSGBuffer, "[Invalid SHMSG %d]", number);
  return gSHMSGBuffer;
}

void DisplayConditions(const CGCreature* creature, const CPCObject* character) {
  if (!creature) return;
  // Death hides the other conditions, so this test comes first.
  if (creature->CurHP < 1) {
    PrintMessage(" DEAD ");
    return;
  }
  bool printed = false;
  // A creature without a Def gets the creature wording.
  const bool pc = creature->Def && creature->Def->AIMode == kPCAIMode;
  if (creature->Delay) {
    PrintMessage(" DELAYED ");
    printed = true;
  }
  if (creature->Cond1) {
    PrintMessageNNL("%s", pc ? " ARMS PARALYZED " : " ATTACKS IMMOBILIZED ");
    printed = true;
  }
  if (creature->Cond2) {
    PrintMessageNNL("%s", pc ? " LEGS PARALYZED " : " MOVEMENT IMMOBILIZED ");
    printed = true;
  }
  if (creature->Cond4) {
    PrintMessageNNL(" ASLEEP ");
    printed = true;
  }
  if (creature->Cond3) {
    PrintMessageNNL(" POISONED ");
    printed = true;
  }
  if (character) {
    if (FindNegativePointCM(character->PointCMs)) {
      PrintMessageNNL(" MOD- ");
      printed = true;
    }
    // Waiting ends the report here, before the GOOD test and the closing PrintNewLine.
    if (character->PCFlags & kPCWaiting) {
      PrintMessage(" WAITING ");
      return;
    }
  }
  if (!printed) PrintMessageNNL(" GOOD");
  PrintNewLine();
}

// Sets cancel but does not clear it, so the caller must zero it first. An unknown key leaves dx
// and dy untouched.
int GetKeyDirection(int* dx, int* dy, uint8_t* cancel, uint32_t key) {
  switch (key) {
    case win::VK_SPACE:
      PrintMessageNNL("HERE");
      Step(dx, dy, 0, 0);
      break;
    case win::VK_LEFT:
      PrintMessageNNL("WEST");
      Step(dx, dy, -1, 0);
      break;
    case win::VK_UP:
      PrintMessageNNL("NORTH");
      Step(dx, dy, 0, -1);
      break;
    case win::VK_RIGHT:
      PrintMessageNNL("EAST");
      Step(dx, dy, 1, 0);
      break;
    case win::VK_DOWN:
      PrintMessageNNL("SOUTH");
      Step(dx, dy, 0, 1);
      break;
    default:
      PrintMessageNNL("NOTHING!");
      if (cancel) *cancel = 1;
      break;
  }
  return 1;
}

int GetKeyDirectionFP(int* dx, int* dy, uint8_t* cancel, uint32_t key, uint8_t facing) {
  // Quarter turns clockwise from the facing; LEFT is therefore 3.
  int turn = 0;
  switch (key) {
    case win::VK_SPACE:
      PrintMessageNNL("HERE");
      Step(dx, dy, 0, 0);
      return 1;
    case win::VK_LEFT:
      PrintMessageNNL("LEFT");
      turn = 3;
      break;
    case win::VK_UP:
      PrintMessageNNL("AHEAD");
      turn = 0;
      break;
    case win::VK_RIGHT:
      PrintMessageNNL("RIGHT");
      turn = 1;
      break;
    case win::VK_DOWN:
      PrintMessageNNL("BEHIND");
      turn = 2;
      break;
    default:
      PrintMessageNNL("NOTHING!");
      if (cancel) *cancel = 1;
      return 1;
  }
  // Indexed by facing in the order GetDirName uses: north, east, south, west.
  static const int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  // The remainder keeps the index within the table for any facing byte. Facing west (3) and
  // pressing RIGHT gives 4 % 4 = 0, a step north.
  const int direction = (facing + turn) % 4;
  Step(dx, dy, kSteps[direction][0], kSteps[direction][1]);
  return 1;
}
