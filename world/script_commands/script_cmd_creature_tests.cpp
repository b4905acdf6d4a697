// The scripts' tests of the current map's creatures and items: each jumps
// when its condition holds and changes nothing.
#include <cstring>
#include <vector>

#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/creatures/creature_attitude.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/map_object_args.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Compared with the definition's mode, not the creature's own, so a script that changes a
// creature's behaviour does not alter the answer to PC.
constexpr uint8_t kAIPC = 9;  // a definition's AI mode for a creature standing for a character

// Turns null into an empty word, which strcmp and %s can both take.
const char* Shown(const char* text) { return text ? text : ""; }

// The condition word without its "!", and whether it had one.
const char* Condition(const char* word, bool* negated) {
  // "!GONE" gives "GONE" with negated set. A missing argument or a bare "!" gives an empty word,
  // which matches no condition and ends in the caller's error message.
  word = Shown(word);
  *negated = word[0] == '!';
  return *negated ? word + 1 : word;
}

// The creature at a position of the list, or none; a position outside the
// list is reported by the list itself.
CGCreature* CreatureAt(const CGame& game, int32_t id) {
  const CVPList* list = game.CreatureList;
  if (!list) return nullptr;
  // Positions count from 1 and the array from 0. A position inside the list can still hold null,
  // which the tests treat as a creature that is gone.
  if (id >= 1 && id <= list->GetSize()) return static_cast<CGCreature*>(list->GetList()[id - 1]);
  return static_cast<CGCreature*>(list->Get(id));
}

}  // namespace

// Takes a condition, a creature ID and the ID to jump to. Apart from GONE, a condition is false
// for a missing creature, so its negated form is true: !PEACEFUL jumps when the creature no longer
// exists.
int CGame::ScriptCmdCheckCreature(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckCreature")) return ScriptCommandFail(engine);
  bool negated = false;
  const char* word = Condition(line->GetArg(0), &negated);
  const CGCreature* creature = CreatureAt(*this, ScriptArgU16(line, 1));
  bool holds;
  if (strcmp(word, "GONE") == 0) {
    holds = !creature;
  } else if (strcmp(word, "PEACEFUL") == 0) {
    holds = creature && IsCreaturePeaceful(creature);
  } else if (strcmp(word, "RETREAT") == 0) {
    holds = creature && IsCreatureRetreating(creature);
  } else {
    PrintMessage("SCRIPT ERROR (CheckCreature): Invalid type \"%s\"", word);
    return ScriptCommandFail(engine);
  }
  // Comparing the two flags applies the "!": the jump is made when the condition holds without
  // one, or fails with one.
  if (holds != negated) return ScriptJumpID(engine, ScriptArgU16(line, 2), "CheckCreature");
  return 1;
}

// The words between the creature and the final tag are alternatives: they are tried from left to
// right and the first that comes out true jumps. RETREAT !MET jumps for a creature that is
// retreating or has not been met.
int CGame::ScriptCmdCheckCreatureEx(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckCreatureEx")) return ScriptCommandFail(engine);
  const CGCreature* creature;
  if (ScriptArgIs(line, 0, "TARGET")) {
    creature = GetCreatureAt(ScriptObjectX, ScriptObjectY, 1);
  } else if (const uint16_t id = ScriptArgU16(line, 0)) {
    creature = CreatureAt(*this, id);
  } else {
    // ID 0 stands for the script's current creature. When there is none, that is no error here:
    // the creature counts as gone.
    creature = ScriptTarget;
  }
  const int tag = line->ArgCount - 1;
  // Null when the creature is missing or has no definition. FEARLESS, PC and TYPE look only at
  // this, so they are false in both cases.
  const CGCreatureDef* def = creature ? creature->Def : nullptr;
  for (int i = 1; i < tag; ++i) {
    bool negated = false;
    const char* word = Condition(line->GetArg(i), &negated);
    bool holds;
    if (strcmp(word, "GONE") == 0) {
      holds = !creature;
    } else if (strcmp(word, "PEACEFUL") == 0) {
      holds = creature && IsCreaturePeaceful(creature);
    } else if (strcmp(word, "ENEMY") == 0) {
      holds = creature && !IsCreatureNonHostile(creature);
    } else if (strcmp(word, "RETREAT") == 0) {
      holds = creature && IsCreatureRetreating(creature);
    } else if (strcmp(word, "FEARLESS") == 0) {
      holds = def && (def->CombatFlags & CGCreatureDef::kFearless);
    } else if (strcmp(word, "MET") == 0) {
      holds = creature && (creature->CrFlags2 & CGCreature::kMet);
    } else if (strcmp(word, "PC") == 0) {
      holds = def && def->AIMode == kAIPC;
    } else if (strcmp(word, "DEFID") == 0 || strcmp(word, "TYPE") == 0) {
      // The two words share the reading of a value, and their first letters tell them apart.
      const bool defID = word[0] == 'D';
      // The value has to lie before the tag. For "5 DEFID TAG" the tag is at index 2 and i is 1,
      // so this fails rather than reading the tag as a number.
      if (i + 1 >= tag) {
        PrintScriptArgUnderrun("CheckCreatureEx", defID ? "DEFID" : "TYPE");
        return ScriptCommandFail(engine);
      }
      // Moves i past the value, so the loop does not take it for the next condition.
      const int32_t value = ScriptArgInt(line, ++i);
      if (defID)
        holds = creature && creature->DefID == static_cast<uint16_t>(value);
      else
        holds = def && (def->CType[0] == static_cast<uint8_t>(value) || def->CType[1] == static_cast<uint8_t>(value));
    } else {
      PrintMessage("SCRIPT ERROR (CheckCreatureEx): Invalid condition: %s", word);
      return ScriptCommandFail(engine);
    }
    // Leaves at the first match, so the words after it are neither tested nor checked for
    // spelling.
    if (holds != negated) return ScriptJumpTag(engine, line->GetArg(tag), "CheckCreatureEx");
  }
  return 1;
}

// Tries every word on one creature before going on to the next ID, and jumps at the first match,
// so the command asks whether any creature in the range meets any of the words.
int CGame::ScriptCmdCheckCreatures(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckCreatures")) return ScriptCommandFail(engine);
  const MapObjectIDRange range = ParseMapObjectIDRange(line->GetArg(0));
  const int tag = line->ArgCount - 1;
  // The words are read once for the whole range; a word that is no
  // condition fails only when a creature comes to it.
  enum class Test : uint8_t { kEnemy, kAttackingPC, kRetreat, kSkipGone, kInvalid };
  // The word is kept next to its parsed test only so that the error message can show it.
  struct Check {
    Test test;
    bool negated;
    const char* word;
  };
  std::vector<Check> conditions;
  conditions.reserve(static_cast<size_t>(tag > 1 ? tag - 1 : 0));
  for (int i = 1; i < tag; ++i) {
    bool negated = false;
    const char* word = Condition(line->GetArg(i), &negated);
    const Test test = strcmp(word, "ENEMY") == 0         ? Test::kEnemy
                      : strcmp(word, "ATTACKINGPC") == 0 ? Test::kAttackingPC
                      : strcmp(word, "RETREAT") == 0     ? Test::kRetreat
                      : strcmp(word, "SKIPGONE") == 0    ? Test::kSkipGone
                                                         : Test::kInvalid;
    conditions.push_back({test, negated, word});
  }
  // A range whose first ID is above its last gives no turns, and the command goes on without a
  // jump.
  for (uint32_t id = range.First; id <= range.Last; ++id) {
    const CGCreature* creature = CreatureAt(*this, static_cast<int32_t>(id));
    for (const Check& c : conditions) {
      bool holds = false;
      switch (c.test) {
        // The null test has to come first, because the function takes the creature by reference.
        case Test::kEnemy: holds = creature && !IsNonHostileCreature(*creature, AttackStateOn); break;
        case Test::kAttackingPC:
          // The same as ENEMY, less the creatures that are retreating.
          holds = creature && !IsNonHostileCreature(*creature, AttackStateOn) && !IsCreatureRetreating(creature);
          break;
        case Test::kRetreat: holds = IsCreatureRetreating(creature); break;
        case Test::kSkipGone: break;
        case Test::kInvalid:
          PrintMessage("SCRIPT ERROR (CheckCreatures): Invalid condition: %s", c.word);
          return ScriptCommandFail(engine);
      }
      // Ends the words for this ID only. Its place matters: SKIPGONE !ENEMY passes over a missing
      // creature, while !ENEMY SKIPGONE has already jumped for it. For a creature that exists, the
      // plain word is false and the next one is tried.
      if (c.test == Test::kSkipGone && !creature) break;
      if (holds != c.negated) return ScriptJumpTag(engine, line->GetArg(tag), "CheckCreatures");
    }
  }
  return 1;
}

// Tests one condition on one item. The number of values depends on the condition, so each branch
// that needs them checks the argument count again before reading.
int CGame::ScriptCmdCheckMapItemEx(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckMapItemEx")) return ScriptCommandFail(engine);
  const CGItem* item = ItemList ? static_cast<const CGItem*>(ItemList->Get(ScriptArgU16(line, 0))) : nullptr;
  bool negated = false;
  const char* word = Condition(line->GetArg(1), &negated);
  bool holds;
  if (strcmp(word, "GONE") == 0) {
    // An item can be gone in two ways: no record in the list, or a record whose State is 1.
    holds = !item || item->State == 1;
  } else if (strcmp(word, "POS") == 0) {
    if (!CheckScriptArgs(line, 5, "CheckMapItemEx", "POS")) return ScriptCommandFail(engine);
    // An item off the map is at no cell, either way round.
    if (item && item->State == 1) return 1;
    // -1 matches any coordinate on its axis: POS -1 7 holds for an item anywhere in row 7.
    const int16_t x = static_cast<int16_t>(ScriptArgInt(line, 2)), y = static_cast<int16_t>(ScriptArgInt(line, 3));
    holds = item && (x == -1 || x == item->X) && (y == -1 || y == item->Y);
  } else if (strcmp(word, "DEFID") == 0) {
    if (!CheckScriptArgs(line, 4, "CheckMapItemEx", "DEFID")) return ScriptCommandFail(engine);
    holds = item && item->DefID == ScriptArgU16(line, 2);
  } else {
    PrintMessage("SCRIPT ERROR (CheckMapItemEx): Invalid condition \"%s\"", word);
    return ScriptCommandFail(engine);
  }
  // The jump ID is read from the end of the line, so it is found whether the condition took no,
  // one or two values.
  if (holds != negated) return ScriptJumpID(engine, ScriptArgU16(line, line->ArgCount - 1), "CheckMapItemEx");
  return 1;
}

// Jumps when the creature is not peaceful. The ID is read as 8 bits, and 0 means the script's
// current creature.
int CGame::ScriptCmdCheckCombat(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 2, "CheckCombat")) return ScriptCommandFail(engine);
  const uint8_t id = ScriptArgU8(line, 0);
  const CGCreature* creature;
  if (id == 0) {
    creature = ScriptTarget;
    if (!creature) {
      PrintMessage("SCRIPT ERROR (CheckCombat): Current creature undefined");
      return ScriptCommandFail(engine);
    }
  } else {
    creature = CreatureAt(*this, id);
    // A listed creature that is gone counts as not fighting, so the script goes on, whereas a
    // missing current creature above is an error.
    if (!creature) return 1;
  }
  if (!IsCreaturePeaceful(creature)) return ScriptJumpID(engine, ScriptArgU16(line, 1), "CheckCombat");
  return 1;
}
