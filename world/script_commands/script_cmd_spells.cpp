// The scripts' complex spells: teaching them to the active character after
// the tests of its class, what it knows and its spell points (GiveCSpells,
// GiveCSpellsEx), and comparing a spell's cost (CheckSPCost). The giving
// commands can leave their result code in the script flag: 0 nothing given,
// 1 given, 2 not allowed to the class, 3 known already, 4 too dear.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/characters/c_spell_list.h"
#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "framework/lists/word_array.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

const CGCSpell* SpellByID(const CGCSpellList* list, uint16_t id) {
  if (!list || id < 1 || id > list->GetSize()) return nullptr;
  return static_cast<const CGCSpell*>(list->Get(id));
}

// Appends the spell to the character's known spells, the list made on first use.
bool LearnSpell(CPCObject* pc, uint16_t id) {
  if (!pc) return false;
  if (!pc->Spells) pc->Spells = new (std::nothrow) CWordArray;
  return pc->Spells && pc->Spells->Add(id);
}

// What the giving commands carry to their end: the jump and the result code.
struct GiveOutcome {
  bool verified = true;
  uint8_t code = 0;
  const char* tag = nullptr;
  bool negate = false;
  bool resultFlag = false;
};

// A -TAG value: a leading "!" turns the jump's condition round.
void ReadTag(GiveOutcome* outcome, const char* text) {
  outcome->negate = text[0] == '!';
  outcome->tag = outcome->negate ? text + 1 : text;
}

}  // namespace

int CGame::ScriptSpellVerified(uint16_t spellID, uint8_t* code) {
  const CPCObject* pc = ActivePC;
  if (!pc || !pc->Class || !pc->Class->IsSpellAllowed(spellID)) {
    *code = 2;
    return 0;
  }
  if (pc->Spells && pc->Spells->Contains(spellID)) {
    *code = 3;
    return 0;
  }
  const CGCSpell* spell = SpellByID(CSpells, spellID);
  if (!spell) return 0;
  if (spell->SPCost > pc->SPMax) {
    *code = 4;
    return 0;
  }
  return 1;
}

namespace {

// The common end: the jump when the outcome asks for it, then the flag.
int EndGive(CGame* game, CScriptEngine* engine, const GiveOutcome& outcome, const char* word) {
  if (outcome.tag && outcome.verified != outcome.negate && !ScriptJumpTag(engine, outcome.tag, word)) return 0;
  if (outcome.resultFlag) game->SFlag = outcome.code;
  return 1;
}

}  // namespace

int CGame::ScriptCmdGiveCSpells(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "GiveCSpells";
  GiveOutcome outcome;
  uint16_t id = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (strcmp(option, "-ID") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      id = ScriptArgU16(line, ++i);
    } else if (strcmp(option, "-TAG") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      ReadTag(&outcome, line->GetArg(++i));
    } else if (strcmp(option, "-VERIFY") == 0 || strcmp(option, "-GIVE") == 0) {
      const bool give = option[1] == 'G';
      if (id == 0) {
        PrintMessage("SCRIPT ERROR (GiveCSpells %s): ID undefined", option);
        return ScriptCommandFail(engine);
      }
      if (!give) {
        // A failed test ends the options: those written after it are not run.
        if (!ScriptSpellVerified(id, &outcome.code)) {
          outcome.verified = false;
          break;
        }
      } else {
        if (!LearnSpell(ActivePC, id)) {
          PrintMessage("SCRIPT ERROR (GiveCSpells -GIVE): Could not append new spell to list");
          return ScriptCommandFail(engine);
        }
        outcome.code = 1;
      }
    } else if (strcmp(option, "-RESULTFLAG") == 0) {
      outcome.resultFlag = true;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  return EndGive(this, engine, outcome, kWord);
}

int CGame::ScriptCmdGiveCSpellsEx(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "GiveCSpellsEx";
  GiveOutcome outcome;
  bool verify = true, give = true;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-VERIFY") == 0) {
      give = false;
    } else if (strcmp(arg, "-GIVE") == 0) {
      verify = false;
    } else if (strcmp(arg, "-TAG") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, arg)) return ScriptCommandFail(engine);
      ReadTag(&outcome, line->GetArg(++i));
    } else if (strcmp(arg, "-RESULTFLAG") == 0) {
      outcome.resultFlag = true;
    } else if (arg[0] == '-') {
      return ScriptInvalidOption(engine, kWord, arg);
    } else {
      const uint16_t id = ScriptArgU16(line, i);
      if (id == 0) {
        PrintMessage("SCRIPT ERROR (GiveCSpellsEx): ID undefined");
        return ScriptCommandFail(engine);
      }
      // A failed test ends the arguments: those written after it are not run.
      if (verify && !ScriptSpellVerified(id, &outcome.code)) {
        outcome.verified = false;
        break;
      }
      if (give) {
        if (!LearnSpell(ActivePC, id)) {
          PrintMessage("SCRIPT ERROR (GiveCSpellsEx): Could not append new spell to list");
          return ScriptCommandFail(engine);
        }
        outcome.code = 1;
      }
    }
  }
  return EndGive(this, engine, outcome, kWord);
}

int CGame::ScriptCmdCheckSPCost(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckSPCost";
  if (!CheckScriptArgs(line, 4, kWord)) return ScriptCommandFail(engine);
  const CGCSpell* spell = SpellByID(CSpells, ScriptArgU16(line, 0));
  if (!spell) return 1;
  // Held at 16 bits rather than wrapped, so that a dear spell never looks cheap.
  int64_t cost = spell->SPCost;
  for (int i = 4; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-MULT")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    if (!CheckScriptArgs(line, i + 2, kWord, "-MULT")) return ScriptCommandFail(engine);
    cost = std::min<int64_t>(cost * ScriptArgU8(line, ++i), UINT16_MAX);
  }
  int32_t value = 0;
  if (ScriptArgIs(line, 2, "SP"))
    value = ActivePC ? std::max<int16_t>(ActivePC->SP, 0) : 0;
  else if (ScriptArgIs(line, 2, "SPM"))
    value = ActivePC ? ActivePC->SPMax : 0;
  else
    value = ScriptArgU16(line, 2);
  const int holds = CompareByOperator(static_cast<int32_t>(cost), line->GetArg(1), value, value);
  if (holds < 0) {
    PrintMessage("SCRIPT ERROR (CheckSPCost): Unknown condition: %s", line->GetArg(1));
    return ScriptCommandFail(engine);
  }
  if (holds == 1) return ScriptJumpID(engine, ScriptArgU16(line, 3), kWord);
  return 1;
}
