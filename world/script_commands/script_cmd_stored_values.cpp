// The scripts' stored values, 32-bit numbers kept in four of the active
// character's flag bytes (value n in flags n to n + 3, lowest byte first),
// and their treasure: AccumOfferItem, CheckStoredValue, AdjustStoredValue
// and Treasure. Sums wrap at 32 bits.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Lets scripts add to, compare and branch on numbers held in the active character's FlagList, and
// hand out treasure. Both commands that change a value go through AddToStoredValue, which reads,
// adds and writes back, and prints its own message on failure. With no active character or no flag
// list, reading a value fails and so does the command.
CBList* Flags(const CGame& game) { return game.ActivePC ? game.ActivePC->FlagList : nullptr; }

// Adds the amount to stored value n; the command's flag line on failure.
bool AddToStoredValue(const CGame& game, int32_t n, int64_t amount, const char* word) {
  CBList* flags = Flags(game);
  uint32_t value = 0;
  if (!flags || !flags->GetDWord(n, &value)) {
    PrintMessage("SCRIPT ERROR (%s): Could not get flag", word);
    return false;
  }
  // The cast makes a negative amount subtract modulo 2^32. Adding -7 to 5 stores 4294967294, which
  // CheckStoredValue reads back as -2.
  value += static_cast<uint32_t>(amount);
  if (!flags->SetDWord(n, value)) {
    PrintMessage("SCRIPT ERROR (%s): Could not set flag", word);
    return false;
  }
  return true;
}

}  // namespace

int CGame::ScriptCmdAccumOfferItem(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "AccumOfferItem";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const int32_t n = ScriptArgInt(line, 1);
  const char* typed = GetInputString(11);
  // Text without a leading number gives 0, as does no text at all, and both then take the refusal
  // jump below.
  const int64_t amount = typed ? strtoll(typed, nullptr, 10) : 0;
  CGInventory* inventory = ActivePC ? ActivePC->Inventory : nullptr;
  CGItem* item = inventory && inventory->Items ? inventory->GetByID(id) : nullptr;
  // The quantity held must cover the whole offer: with 5 held, an offer of 5 is accepted and 6
  // jumps to the line in the third argument. Nothing has been changed at this point.
  if (amount < 1 || !item || item->Quantity < amount) return ScriptJumpID(engine, ScriptArgU16(line, 2), kWord);
  // One unit is taken whatever is offered; the amount offered is what counts.
  DecInvItem(item);
  UpdateSBItemField(item);
  if (!AddToStoredValue(*this, n, amount, kWord)) return ScriptCommandFail(engine);
  return 1;
}

int CGame::ScriptCmdCheckStoredValue(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckStoredValue";
  if (!CheckScriptArgs(line, 4, kWord)) return ScriptCommandFail(engine);
  CBList* flags = Flags(*this);
  uint32_t stored = 0;
  if (!flags || !flags->GetDWord(ScriptArgInt(line, 0), &stored)) {
    PrintMessage("SCRIPT ERROR (CheckStoredValue): Could not get flag");
    return ScriptCommandFail(engine);
  }
  const int32_t value = ScriptArgInt(line, 2);
  // The stored bits are compared as a signed number, so values from 2^31 up count as negative. A
  // negative result means an unknown operator, and 1 means that the condition holds and the script
  // jumps.
  const int holds = CompareByOperator(static_cast<int32_t>(stored), line->GetArg(1), value, value);
  if (holds < 0) {
    PrintMessage("SCRIPT ERROR (CheckStoredValue): Unknown condition: %s", line->GetArg(1));
    return ScriptCommandFail(engine);
  }
  if (holds == 1) return ScriptJumpID(engine, ScriptArgU16(line, 3), kWord);
  return 1;
}

int CGame::ScriptCmdAdjustStoredValue(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "AdjustStoredValue";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  if (!AddToStoredValue(*this, ScriptArgInt(line, 0), ScriptArgInt(line, 1), kWord)) return ScriptCommandFail(engine);
  return 1;
}

int CGame::ScriptCmdTreasure(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Treasure")) return ScriptCommandFail(engine);
  // The status bar is drawn after the treasure is given, so that it shows the new state.
  GiveTreasure(ScriptArgU16(line, 0), nullptr, 0, nullptr);
  DrawStatusBar();
  return 1;
}
