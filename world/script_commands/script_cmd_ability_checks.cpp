// The scripts' percentile checks: AbilCheck on the active character's
// attributes and saves, CreatureAbilCheck on a creature's saves and power.
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// The roll kinds of the character's roll bonus.
constexpr int8_t kRollNone = 0;
constexpr int8_t kRollFort = 4;
constexpr int8_t kRollRef = 5;
constexpr int8_t kRollWill = 6;

// The index into a definition's saves (reflex, fortitude, will) of a save
// word "R", "F" or "W"; -1 for any other.
int SaveIndex(const char* word) {
  // The results follow the order of Saves, which differs from the order of the roll kinds above.
  if (std::strcmp(word, "R") == 0) return 0;
  if (std::strcmp(word, "F") == 0) return 1;
  if (std::strcmp(word, "W") == 0) return 2;
  return -1;
}

}  // namespace

// Adds a roll of 1 to 100, the ability's value and the roll bonus, and jumps when the sum reaches
// the target. A value of 40, a roll of 35 and a bonus of 5 make 80, which passes a target of 80
// but not 81.
int CGame::ScriptCmdAbilCheck(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "AbilCheck";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  bool silent = false, verbose = false;
  for (int i = 3; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-S"))
      silent = true;
    else if (ScriptArgIs(line, i, "-V"))
      verbose = true;
    else
      return ScriptInvalidOption(engine, kWord, line->GetArg(i));
  }
  const int roll = RandomInt(1, 100);
  const char* ability = line->GetArg(0);
  // Without an active character the value counts as 0 and the check is still rolled.
  const int16_t* at = ActivePC ? ActivePC->Attributes : nullptr;
  const CGCreatureDef* def = ActivePC && ActivePC->Creature ? ActivePC->Creature->Def : nullptr;
  static const char* const kAttributes[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};
  int base = 0;
  int8_t kind = kRollNone;
  bool known = false;
  for (int i = 0; i < 6; ++i) {
    if (std::strcmp(ability, kAttributes[i]) == 0) {
      base = at ? at[i] : 0;
      known = true;
    }
  }
  if (std::strcmp(ability, "PER") == 0) {
    // By the order of kAttributes these are WIS, INT and AGI. The division drops the remainder:
    // 50, 45 and 42 add up to 137 and give 45.
    base = at ? (at[4] + at[3] + at[1]) / 3 : 0;
    known = true;
    // This check stays quiet unless -V is given, and -S wins when both are.
    silent = silent || !verbose;
  } else if (std::strcmp(ability, "PILOT") == 0) {
    base = at ? (at[3] + at[1]) / 2 : 0;
    known = true;
  } else if (const int save = SaveIndex(ability); save >= 0) {
    // Translates a Saves index into its roll kind, so "R" with index 0 becomes kRollRef. The order
    // must match SaveIndex.
    static const int8_t kKinds[] = {kRollRef, kRollFort, kRollWill};
    base = def ? def->Saves[save] : 0;
    kind = kKinds[save];
    known = true;
  }
  if (!known) {
    PrintMessage("SCRIPT ERROR (AbilCheck): Invalid type \"%s\"", ability);
    return ScriptCommandFail(engine);
  }
  const int target = ScriptArgInt(line, 1);
  const int modified = base + roll + GetPCRollBonus(kind, ActivePC);
  DebugPrintNoPrefix("DBG (AbilCheck): Adj roll: %d (target: %d)", modified, target);
  if (Verbosity >= 3 && !silent) PrintMessage("Abil: %s  Roll: %d  Modified: %d", ability, roll, modified);
  if (modified < target) return 1;
  return ScriptJumpID(engine, ScriptArgU16(line, 2), kWord);
}

// Works like AbilCheck but adds no roll bonus: a save of 30 and a roll of 50 make 80, which passes
// a target of 80.
int CGame::ScriptCmdCreatureAbilCheck(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreatureAbilCheck";
  if (!CheckScriptArgs(line, 4, kWord)) return ScriptCommandFail(engine);
  // An ID of 0 means the script's current target and not an entry of the list.
  const uint16_t id = ScriptArgU16(line, 0);
  // A number beyond the list gets the list's own line too.
  CGCreature* creature =
      id == 0 ? ScriptTarget : (CreatureList ? static_cast<CGCreature*>(CreatureList->Get(id)) : nullptr);
  // The definition is needed too, since both the saves and the power are read from it.
  if (!creature || !creature->Def) {
    PrintMessage("SCRIPT ERROR (CreatureAbilCheck): Could not get creature %d", id);
    return ScriptCommandFail(engine);
  }
  const int roll = RandomInt(1, 100);
  const char* type = line->GetArg(1);
  int value = 0;
  if (const int save = SaveIndex(type); save >= 0) {
    value = creature->Def->Saves[save];
  } else if (std::strcmp(type, "POWER") == 0) {
    value = creature->Def->PLevel;
  } else {
    PrintMessage("SCRIPT ERROR (CreatureAbilCheck): Invalid type \"%s\"", type);
    return ScriptCommandFail(engine);
  }
  const int target = ScriptArgInt(line, 2);
  const int modified = roll + value;
  DebugPrintNoPrefix("DBG (CreatureAbilCheck): Adj roll: %d (target: %d)", modified, target);
  // Falling short is a normal outcome: the script simply goes on without the jump.
  if (modified < target) return 1;
  return ScriptJumpID(engine, ScriptArgU16(line, 3), kWord);
}
