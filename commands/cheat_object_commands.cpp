// The cheat commands on the object next to the party: a creature's
// statistics and state, killing, removing, befriending, angering, its hit
// points, removing an item, and the quick combat estimate of the active
// character against a creature.
#include "commands/cheat_object_commands.h"

#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/characters/power.h"
#include "data/characters/resistance_groups.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"

namespace {

// The word each action prints before the cell is asked for.
const char* const kActionWords[] = {"STATS -- ", "INFO -- ", "KILL -- ",  "REMOVE -- ", "BALANCE -- ",
                                    "ALLY -- ",  "HP -- ",   "ANGER -- ", "REMOVE -- "};
// The one action that works on an item instead of a creature. It is also the highest action
// number, so CheatObj's range check against it keeps the index inside kActionWords; a new action
// needs its word there too.
constexpr uint8_t kRemoveItem = 8;

// The state flags an ally and an enemy carry.
constexpr uint8_t kAllyFlags = 0x08 | 0x01, kEnemyFlags = 0x02 | 0x04;

// The estimate gives up after this many rounds: two sides that hardly hurt
// each other would otherwise never finish.
constexpr int32_t kMaxBalanceRounds = 1000000;

const char* Text(const char* text) { return text ? text : ""; }

}  // namespace

// The gap between the defender's AC and the attacker's AB is held to 2..100 and taken from 101. AC
// 15 against AB 5 leaves 10 and gives 91; AC 15 against AB 20 leaves -5, raised to 2, and gives
// 99. A missing creature or definition counts as 0.
int CalcHitChance(const CGCreature* attacker, const CGCreature* defender) {
  const int32_t ac = defender && defender->Def ? defender->Def->AC : 0;
  const int32_t ab = attacker && attacker->Def ? attacker->Def->AB : 0;
  int32_t d = ac - ab;
  if (d < 2) d = 2;
  if (d > 100) d = 100;
  return 101 - d;
}

// The average of the creature's damage roll is scaled by the chance as a percentage: an average of
// 7 at 91 gives 6.37. A negative result becomes 0, so a blow in the simulation cannot add hit
// points.
double CalcAverageDamage(const CGCreature* creature, int chance) {
  if (!creature || !creature->Def) return 0.0;
  const int16_t* damage = creature->Def->Damage;
  const int64_t average = DiceRollAverage(damage[0], damage[1], damage[2]);
  const double perRound = static_cast<double>(average * chance) * 0.01;
  return perRound < 0.0 ? 0.0 : perRound;
}

// Works in double so that fractions of a point add up over the rounds. With A at 10 doing 6 and B
// at 12 doing 3, the first round leaves 7 and 6, the second 4 and 0, and the count is 2. A side
// that falls to B's blow does not strike back in that round.
void SimulateCombatRounds(int32_t* hpA, int32_t* hpB, int32_t* rounds, float damageA, float damageB) {
  double a = *hpA, b = *hpB;
  int32_t count = 0;
  while (count < kMaxBalanceRounds) {
    a -= damageB;  // B strikes first
    ++count;
    if (a <= 0) break;
    b -= damageA;
    if (b <= 0) break;
  }
  *hpA = static_cast<int32_t>(a + 0.5);
  *hpB = static_cast<int32_t>(b + 0.5);
  *rounds = count;
}

// Asks for a direction, finds the object in that cell and acts on it. Returns 1 when the action is
// done or the direction is cancelled, 0 for an unknown action, an empty cell or an item that could
// not be taken out.
int CGame::CheatObj(uint8_t action) {
  if (action > kRemoveItem) return 0;
  PrintMessageNNL("%s", kActionWords[action]);
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  // In display mode 2 the key is turned into an offset relative to Facing; the other modes ask
  // through PromptDirection.
  if (DisplayMode == 2) {
    int fx = 0, fy = 0;
    GetKeyDirectionFP(&fx, &fy, &cancel, static_cast<uint32_t>(WaitInputKey()), Facing);
    dx = fx;
    dy = fy;
  } else {
    PromptDirection(&dx, &dy, &cancel, 1);
  }
  if (cancel) {
    PrintNewLine();
    return 1;
  }
  const int32_t x = PartyX + dx, y = PartyY + dy;
  // Tested before either lookup, because the offset can point past the edge when the party stands
  // at the border. Such a cell is treated like an empty one.
  const bool onMap = x >= 0 && y >= 0 && x < MapWidth && y < MapHeight;
  CGCreature* creature = nullptr;
  CGItem* item = nullptr;
  const char* name = nullptr;
  if (action == kRemoveItem) {
    item = onMap ? GetItemAt(x, y, 0) : nullptr;
    if (item) name = Text(item->Def ? item->Def->Name : nullptr);
  } else {
    creature = onMap ? GetCreatureAt(x, y, 0) : nullptr;
    if (creature) name = Text(creature->Def ? creature->Def->Name : nullptr);
  }
  // Text turns a missing definition or name into an empty string, so a null name can only mean
  // that nothing was found. Past this point the switch may use the creature, or the item for
  // kRemoveItem, without a null check.
  if (!name) {
    PrintMessage(" -- NOTHING!");
    return 0;
  }
  PrintMessage(" -- %s", name);
  switch (action) {
    case 0: DisplayCreatureStats(creature); break;
    case 1: {
      PrintMessage("ID: %d  DEF: %d  NPC: %d", creature->ObjID, creature->DefID, creature->NPCDefID);
      PrintMessageNNL("DISP: %s", Text(GetAIModeName(creature->AIMode)));
      if (creature->GroupID != 0) PrintMessageNNL("  GROUP: %d", creature->GroupID);
      PrintNewLine();
      if (creature->AIDist != 0)
        PrintMessage("AIDIST: %d  ANCHOR: %d %d", creature->AIDist, creature->AnchorX, creature->AnchorY);
      if (const CGNPCDef* npc = creature->NPCDef) {
        if (npc->Anchor != 0)
          PrintMessage("ANCHOR DIST: %d  POS: %d %d", npc->Anchor, creature->AnchorX, creature->AnchorY);
        if (npc->CConv != 0) PrintMessage("CCONV: %d", npc->CConv);
      }
      break;
    }
    case 2:
      // The death itself is left to CheckCreatureHP, the same check the HP command runs after its
      // change. Nothing reads the creature after that call.
      creature->CurHP = 0;
      CheckCreatureHP(creature, nullptr);
      break;
    case 3:
      RemoveCreature(creature);
      RedrawPending = 1;
      break;
    case 4: CheatCombatBalance(GetActiveCreature(), creature); break;
    // Swaps the enemy bits for the ally bits and keeps the rest: 0x16 becomes 0x19.
    case 5: creature->TargetFlags = static_cast<uint8_t>((creature->TargetFlags & ~kEnemyFlags) | kAllyFlags); break;
    case 6: {
      PrintMessageNNL("HP? ");
      int32_t hp = 0;
      if (InputInt(&hp)) creature->CurHP = static_cast<int16_t>(hp);
      CheckCreatureHP(creature, nullptr);
      break;
    }
    case 7: AngerCreature(creature); break;
    case kRemoveItem: {
      // Starts at -1, so the overlay cell is refreshed only if the removal reports a depth of 0.
      // The item's position and ID are needed by the steps below, and the map, the item list and
      // the script object must let go of it first, so the delete comes last.
      int depth = -1;
      if (!QMap || !QMap->RemoveTypeID(&depth, item->X, item->Y, kQMItem, item->ObjID, 1)) return 0;
      if (depth == 0) RefreshOverlayCell(item->X, item->Y);
      if (!ItemList || !ItemList->Set(item->ObjID, nullptr)) return 0;
      if (ScriptObject.Get<CGItem>(ScriptObjectKind::Item) == item) ScriptObject.Clear();
      delete item;
      RedrawPending = 1;
      break;
    }
    default: break;
  }
  return 1;
}

int CGame::DisplayCreatureStats(CGCreature* creature) {
  if (!creature) return 1;
  const CGCreatureDef* def = creature->Def;
  const char* defName = Text(def ? def->Name : nullptr);
  if (creature->NPCDef && creature->NPCDef->Name)
    PrintMessage("NAME: %s (%s)", creature->NPCDef->Name, defName);
  else
    PrintMessage("NAME: %s", defName);
  PrintMessageNNL("Condition:");
  DisplayConditions(creature, nullptr);
  if (creature->Delay != 0) PrintMessage("Delay: %d", creature->Delay);
  // Everything further down reads the definition, so a creature without one stops here and shows 0
  // as its maximum.
  if (!def) {
    PrintMessage("HP: %d/%d", creature->CurHP, 0);
    PrintNewLine();
    return 1;
  }
  PrintMessage("HP: %d/%d", creature->CurHP, def->HP);
  PrintMessage("AC: %d  Attack: %d (%dd%d+%d)", def->AC, def->AB, def->Damage[0], def->Damage[1], def->Damage[2]);
  if (def->Range != 0 || def->AttackDelay != 0) PrintMessage("Range: %d  Delay: %d", def->Range, def->AttackDelay);
  PrintMessage("Saves: %d %d %d", def->Saves[0], def->Saves[1], def->Saves[2]);
  if (def->Resistance != 0) {
    PrintMessage("Resistance: %d", def->Resistance);
    PrintResGroup(ResistanceGroups, def->Resistance);
  }
  // AREffect and EPower are numbers looked up through GetEffectPower, and one without a power
  // prints nothing. Power is a direct pointer, so a creature with both Power and EPower can get
  // two lines for special powers.
  if (def->AREffect != 0) {
    if (const CGPower* power = GetEffectPower(def->AREffect))
      PrintMessage("Attack result power: %s", Text(power->Name));
  }
  if (def->Power) PrintMessage("Special power: %s", Text(def->Power->Name));
  if (def->EPower != 0) {
    if (const CGPower* power = GetEffectPower(def->EPower)) PrintMessage("Special power: %s", Text(power->Name));
  }
  PrintNewLine();
  return 1;
}

// CheatObj passes the active character as a and the chosen creature as b, so the creature has the
// first blow in the estimate.
int CGame::CheatCombatBalance(CGCreature* a, CGCreature* b) {
  if (!a || !b) return 1;
  const char* nameA = Text(a->Def ? a->Def->Name : nullptr);
  const char* nameB = Text(b->Def ? b->Def->Name : nullptr);
  PrintMessage("*** Combat Balance ***");
  const int hitA = CalcHitChance(a, b);
  PrintMessage("Chance for %s to hit per round: %d%%", nameA, hitA);
  const int hitB = CalcHitChance(b, a);
  PrintMessage("Chance for %s to hit per round: %d%%", nameB, hitB);
  PrintNewLine();
  const double damageA = CalcAverageDamage(a, hitA);
  PrintMessage("Average damage for %s per round: %f", nameA, damageA);
  const double damageB = CalcAverageDamage(b, hitB);
  PrintMessage("Average damage for %s per round: %f", nameB, damageB);
  PrintNewLine();
  // The simulation runs on copies, so neither side is hurt and CurHP can still be printed as the
  // value before the fight.
  int32_t hpA = a->CurHP, hpB = b->CurHP, rounds = 0;
  SimulateCombatRounds(&hpA, &hpB, &rounds, static_cast<float>(damageA), static_cast<float>(damageB));
  PrintMessage("Average combat results:");
  PrintMessage("Rounds: %d", rounds);
  PrintMessage("HP for %s: %d -> %d", nameA, a->CurHP, hpA);
  PrintMessage("HP for %s: %d -> %d", nameB, b->CurHP, hpB);
  PrintNewLine();
  return 1;
}
