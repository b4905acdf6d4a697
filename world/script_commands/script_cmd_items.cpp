// The scripts' trade with the active character: giving and taking items,
// printing prices and testing what the character holds. Quantities and
// prices are worked out in 64 bits and clamped to 32; a quantity below 1
// gives or takes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/script_prices.h"

namespace {

// Applied before values are cast to 32 bits, so an overlarge result stops at the limit instead of
// changing sign.
int64_t Clamp32(int64_t value) { return std::clamp<int64_t>(value, INT32_MIN, INT32_MAX); }

// Lets the callers compare an argument or look at its first character without a null test.
const char* Shown(const char* text) { return text ? text : ""; }

const char* ItemName(const CGItem* item) { return item && item->Def && item->Def->Name ? item->Def->Name : "None"; }

CGInventory* Inventory(const CGame& game) { return game.ActivePC ? game.ActivePC->Inventory : nullptr; }

// Null stands for no active character, no inventory or no item list, so callers need only one
// test.
CGItem* HeldItem(const CGame& game, uint16_t id) {
  CGInventory* inventory = Inventory(game);
  return inventory && inventory->Items ? inventory->GetByID(id) : nullptr;
}

// An option word of the commands is one that begins with a dash.
bool IsOptionWord(const char* text) { return text && text[0] == '-'; }

// Takes the quantity of the held item when it holds that many, its charges
// back to full; otherwise jumps to the failure line when there is one.
int ScriptTakeHeld(CGame& game, CScriptEngine* engine, CGItem* item, int64_t quantity, uint16_t failID, bool show,
                   const char* word) {
  // A null item, a quantity below 1 and a stack that is too small all take the failure path;
  // nothing is taken in part.
  if (item && quantity >= 1 && item->Quantity >= quantity) {
    // The name and full charge count are read before the stack is reduced, and the charges are
    // written back after it.
    const char* name = ItemName(item);
    const int16_t charges = item->Def ? static_cast<int16_t>(item->Def->Charges) : 0;
    game.DecInvItemQty(item, static_cast<int32_t>(quantity));
    item->CurCharges = charges;
    if (show) PrintMessage("You lose: %s: %d", name, static_cast<int32_t>(quantity));
    game.UpdateSBItemField(item);
    return 1;
  }
  // A line ID of 0 means that no failure line was given, and the script then goes on as if the
  // item had been taken.
  if (failID) return ScriptJumpID(engine, failID, word);
  return 1;
}

}  // namespace

// Argument 0 is the item, argument 1 the quantity, and the options after them change the quantity
// in the order written. What does not fit in the inventory is put on the ground.
int CGame::ScriptCmdGiveItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "GiveItem")) return ScriptCommandFail(engine);
  uint16_t id = 0;
  const char* first = Shown(line->GetArg(0));
  if (strcmp(first, "-REFID") == 0) {
    // Takes the ID from the item the script currently points at; without one the ID is 0 and the
    // lookup below decides.
    const CGItem* target = ScriptObject.Get<CGItem>(ScriptObjectKind::Item);
    id = target && target->Def ? target->Def->RefID : 0;
  } else if (IsOptionWord(first)) {
    PrintMessage("SCRIPT ERROR (GiveItem): Invalid ID %s", first);
  } else {
    id = ScriptArgU16(line, 0);
  }
  int64_t quantity = 1;
  if (line->ArgCount > 1) {
    const char* text = Shown(line->GetArg(1));
    if (strcmp(text, "-QSA") == 0) {
      // The stored value is read as signed, so 4294967295 counts as -1 and gives nothing.
      quantity = static_cast<int32_t>(ScriptValue2);
    } else if (IsOptionWord(text)) {
      PrintMessage("SCRIPT ERROR (GiveItem): Invalid quantity %s", text);
    } else {
      quantity = ScriptArgInt(line, 1);
    }
  }
  bool total = false;
  bool show = false;
  for (int i = 2; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "MODPRICE")) {
      // Works on the quantity reached so far, so MODPRICE before -QMULT prices one unit and after
      // it prices the whole amount.
      quantity = ScriptPrice(*this, quantity, true, 0);
    } else if (ScriptArgIs(line, i, "-QMULT")) {
      // Multiplied in 64 bits and then clamped: 2000000000 times 3 becomes 2147483647 instead of
      // wrapping.
      quantity = Clamp32(quantity * static_cast<int32_t>(ScriptValue2));
    } else if (ScriptArgIs(line, i, "-TOTAL")) {
      total = true;
    } else if (ScriptArgIs(line, i, "-SHOW")) {
      show = true;
    } else {
      return ScriptInvalidOption(engine, "GiveItem", line->GetArg(i));
    }
  }
  CGItem* item = GetInvItemObj(id);
  if (!item) {
    PrintMessage("SCRIPT ERROR (GiveItem): Could not get item object %d", id);
    return ScriptCommandFail(engine);
  }
  // -TOTAL makes the quantity a level to reach: 10 wanted with 7 held gives 3, and with 12 held
  // the result is -2 and nothing happens. It is applied after the options, so its place among them
  // does not matter.
  if (total) quantity -= item->Quantity;
  if (quantity < 1) return 1;
  // The excess is placed first, so a failure there leaves the inventory untouched. Of 10 pieces
  // with 4 over, 4 go to the ground and 6 to the character.
  const int32_t over = OverMaxInvItem(item, static_cast<int32_t>(quantity));
  if (over > 0) {
    if (!CreateGroundItem(id, over)) {
      PrintMessage("SCRIPT ERROR (GiveItem): Could not create ground item %s", ItemName(item));
      return ScriptCommandFail(engine);
    }
    quantity -= over;
    // When everything went to the ground, the gain message and status update are skipped.
    if (quantity < 1) return 1;
  }
  ApplyIncInvItem(item, static_cast<int32_t>(quantity), 0, nullptr);
  if (show) PrintMessage("You gain: %s: %d", ItemName(item), static_cast<int32_t>(quantity));
  UpdateSBItemField(item);
  return 1;
}

// Arguments are read by position: item, quantity, failure line, and one optional mode that changes
// the quantity before it is taken.
int CGame::ScriptCmdTakeItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "TakeItem")) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  int64_t quantity = line->ArgCount > 1 ? ScriptArgInt(line, 1) : 1;
  const uint16_t failID = line->ArgCount > 2 ? ScriptArgU16(line, 2) : 0;
  if (line->ArgCount > 3) {
    if (ScriptArgIs(line, 3, "OFFER")) {
      const char* typed = GetInputString(11);
      // No input or text without a leading number counts as an offer of 0.
      const int64_t offered = typed ? Clamp32(strtoll(typed, nullptr, 10)) : 0;
      if (offered < quantity) {
        // A short offer is answered by the failure line; what was offered,
        // when it is a real amount, is taken all the same.
        if (!ScriptJumpID(engine, failID, "TakeItem")) return 0;
        // If 50 is asked and 20 offered, the script jumps to the failure line and the 20 are still
        // taken when held. The 0 passed as failure line below keeps ScriptTakeHeld from jumping a
        // second time.
        if (offered >= 1) {
          CGItem* item = HeldItem(*this, id);
          if (item && item->Quantity >= offered) ScriptTakeHeld(*this, engine, item, offered, 0, false, "TakeItem");
        }
        return 1;
      }
      // An offer above the asked quantity is taken whole: 60 offered for 50 costs 60.
      quantity = offered;
    } else if (ScriptArgIs(line, 3, "MODPRICE")) {
      quantity = ScriptPrice(*this, quantity, false, 0);
    } else if (ScriptArgIs(line, 3, "-QMULT")) {
      quantity = Clamp32(quantity * static_cast<int32_t>(ScriptValue2));
    } else {
      return ScriptInvalidOption(engine, "TakeItem", line->GetArg(3));
    }
  }
  return ScriptTakeHeld(*this, engine, HeldItem(*this, id), quantity, failID, false, "TakeItem");
}

// The options form a small calculation read from left to right on quantity, which starts at 1.
// With ScriptValue2 at 3, "-Q 4 -QMULTSA -QSETSA" takes 12 and leaves 12 in ScriptValue2.
int CGame::ScriptCmdTakeItemEx(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "TakeItemEx")) return ScriptCommandFail(engine);
  // TARGET uses the item the script points at without looking it up in the active character's
  // inventory. A null item is allowed here and ends on the failure path of ScriptTakeHeld.
  CGItem* item = ScriptArgIs(line, 0, "TARGET") ? ScriptObject.Get<CGItem>(ScriptObjectKind::Item)
                                                : HeldItem(*this, ScriptArgU16(line, 0));
  int64_t quantity = 1;
  uint16_t failID = 0;
  bool show = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-Q")) {
      if (!CheckScriptArgs(line, i + 2, "TakeItemEx", "-Q")) return ScriptCommandFail(engine);
      quantity = ScriptArgInt(line, ++i);
    } else if (ScriptArgIs(line, i, "-TAG")) {
      if (!CheckScriptArgs(line, i + 2, "TakeItemEx", "-TAG")) return ScriptCommandFail(engine);
      failID = ScriptArgU16(line, ++i);
    } else if (ScriptArgIs(line, i, "-SHOW")) {
      show = true;
    } else if (ScriptArgIs(line, i, "-MODPRICE")) {
      quantity = ScriptPrice(*this, quantity, false, 0);
    } else if (ScriptArgIs(line, i, "-QMAX")) {
      // Takes the whole stack. If it is empty the quantity is 0, which counts as a failure to
      // take.
      if (item) quantity = item->Quantity;
    } else if (ScriptArgIs(line, i, "-QSA")) {
      quantity = static_cast<int32_t>(ScriptValue2);
    } else if (ScriptArgIs(line, i, "-QSETSA")) {
      // A negative quantity survives the unsigned storage, because each use of ScriptValue2 here
      // casts it back to signed.
      ScriptValue2 = static_cast<uint32_t>(quantity);
    } else if (ScriptArgIs(line, i, "-QMULTSA")) {
      quantity = Clamp32(quantity * static_cast<int32_t>(ScriptValue2));
    } else {
      return ScriptInvalidOption(engine, "TakeItemEx", line->GetArg(i));
    }
  }
  return ScriptTakeHeld(*this, engine, item, quantity, failID, show, "TakeItemEx");
}

// Prints its arguments in order on one line. -SELL, -EXACT, -QMULT and -PMP only affect the prices
// that come after them, so one call can mix different kinds of price.
int CGame::ScriptCmdPMessage(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "PMessage")) return ScriptCommandFail(engine);
  bool factor = true;
  bool receipt = false;
  bool multiply = false;
  uint8_t percent = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* text = Shown(line->GetArg(i));
    if (!IsOptionWord(text)) {
      // The script's text goes through "%s", so a percent sign in it is printed and not read as a
      // format.
      PrintMessageNNL("%s", text);
    } else if (strcmp(text, "-NL") == 0) {
      PrintNewLine();
    } else if (strcmp(text, "-PRICE") == 0) {
      if (!CheckScriptArgs(line, i + 2, "PMessage", "-PRICE")) return ScriptCommandFail(engine);
      int64_t price = ScriptArgInt(line, ++i);
      // The price factor is applied to the single price first and the multiplication follows, the
      // same order Pay uses, so the printed price and the charged one can agree.
      if (factor) price = ScriptPrice(*this, price, receipt, percent);
      if (multiply) price = Clamp32(price * static_cast<int32_t>(ScriptValue2));
      // Checked after both steps; text printed earlier on the line has already appeared by then.
      if (price < 1) {
        PrintMessage("SCRIPT ERROR (PMessage -PRICE): Invalid cost %d", static_cast<int32_t>(price));
        return ScriptCommandFail(engine);
      }
      PrintMessageNNL("%d", static_cast<int32_t>(price));
    } else if (strcmp(text, "-SELL") == 0) {
      receipt = true;
    } else if (strcmp(text, "-EXACT") == 0) {
      factor = false;
    } else if (strcmp(text, "-QMULT") == 0) {
      multiply = true;
    } else if (strcmp(text, "-PMP") == 0) {
      if (!CheckScriptArgs(line, i + 2, "PMessage", "-PMP")) return ScriptCommandFail(engine);
      percent = ScriptArgU8(line, ++i);
    } else {
      return ScriptInvalidOption(engine, "PMessage", text);
    }
  }
  return 1;
}

int CGame::ScriptCmdCheckItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CheckItem")) return ScriptCommandFail(engine);
  const CGItem* item = HeldItem(*this, ScriptArgU16(line, 0));
  // An item that is not held never jumps, even when the quantity asked for is 0.
  if (item && item->Quantity >= ScriptArgInt(line, 1)) return ScriptJumpID(engine, ScriptArgU16(line, 2), "CheckItem");
  return 1;
}

// Accepts an optional -QUANTITY or -CHARGES, then the item, an optional operator, the value and
// the line to jump to. Further reads are relative to at, which is 1 when the mode word is present.
int CGame::ScriptCmdCCheckItem(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "CCheckItem")) return ScriptCommandFail(engine);
  int at = 0;
  bool charges = false;
  if (ScriptArgIs(line, 0, "-QUANTITY") || ScriptArgIs(line, 0, "-CHARGES")) {
    charges = ScriptArgIs(line, 0, "-CHARGES");
    if (!CheckScriptArgs(line, 4, "CCheckItem")) return ScriptCommandFail(engine);
    at = 1;
  }
  // The operator is recognized by the argument count alone. "-CHARGES 12 3 7" has 4 arguments
  // where 5 would be needed, so 3 is the value, 7 the line, and ">=" is assumed.
  const bool hasOperator = line->ArgCount >= 4 + at;
  const uint16_t id = ScriptArgU16(line, at);
  const CGItem* item;
  if (id == 0) {
    // A 0 that was really written selects the script's current item; other text that reads as 0 is
    // an error.
    if (Shown(line->GetArg(at))[0] != '0') {
      PrintMessage("SCRIPT ERROR (CCheckItem): Invalid argument %s", Shown(line->GetArg(at)));
      return ScriptCommandFail(engine);
    }
    item = ScriptObject.Get<CGItem>(ScriptObjectKind::Item);
  } else {
    item = HeldItem(*this, id);
  }
  // A missing item counts as 0, so unlike CheckItem a test such as "== 0" or "< 1" succeeds for
  // something not held. Charges are compared as signed 16-bit numbers.
  const int32_t held = !item ? 0 : charges ? static_cast<int16_t>(item->CurCharges) : item->Quantity;
  const char* op = hasOperator ? Shown(line->GetArg(at + 1)) : ">=";
  const int valueAt = at + (hasOperator ? 2 : 1);
  const int32_t value = ScriptArgInt(line, valueAt);
  bool holds;
  if (strcmp(op, "==") == 0) {
    holds = held == value;
  } else if (strcmp(op, "!=") == 0) {
    holds = held != value;
  } else if (strcmp(op, ">") == 0) {
    holds = held > value;
  } else if (strcmp(op, "<") == 0) {
    holds = held < value;
  } else if (strcmp(op, ">=") == 0) {
    holds = held >= value;
  } else if (strcmp(op, "<=") == 0) {
    holds = held <= value;
  } else {
    PrintMessage("SCRIPT ERROR (CCheckItem): Unknown condition: %s", op);
    return ScriptCommandFail(engine);
  }
  if (holds) return ScriptJumpID(engine, ScriptArgU16(line, valueAt + 1), "CCheckItem");
  return 1;
}

namespace {

// A payment text is data: each "%d" takes the next of the values, "%%" gives
// "%", and any other "%" sequence, or a "%d" past the values, stands as it
// is written.
std::string FormatPayText(const std::string& text, std::initializer_list<int32_t> values) {
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // With the value 5, "100%% of %d" becomes "100% of 5". A single "%" at the very end has no
    // partner and is copied as it is.
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (text[i + 1] == 'd' && next != values.end()) {
        out += std::to_string(*next++);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// One of the texts Pay can show, and whether it is shown. For the partial payment text, on also
// decides whether the question is asked at all.
struct PayText {
  std::string text;
  bool on = true;
};

}  // namespace

// Charges the cost first to the credit the target creature holds for the player and then to the
// carried currency. If both together are too little, the purchase fails, though the player may
// leave a part payment as credit.
int CGame::ScriptCmdPay(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Pay")) return ScriptCommandFail(engine);
  int64_t cost = ScriptArgInt(line, 0);
  const char* failTag = line->ArgCount > 1 ? line->GetArg(1) : nullptr;
  PayText credited{"You have already paid %d of %d."};
  PayText low{"You don't have that much (costs %d, you have %d)."};
  PayText partial{"Pay %d now? "};
  bool factor = true;
  bool multiply = false;
  bool checkOnly = false;
  uint8_t percent = 0;
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* word = Shown(line->GetArg(i));
    PayText* text = nullptr;
    if (strcmp(word, "-BASIC") == 0) {
      // Silences the three texts given so far; a text option after it switches its own text on
      // again.
      credited.on = low.on = partial.on = false;
    } else if (strcmp(word, "-EXACT") == 0) {
      factor = false;
    } else if (strcmp(word, "-QMULT") == 0) {
      multiply = true;
    } else if (strcmp(word, "-CHECKONLY") == 0) {
      checkOnly = true;
    } else if (strcmp(word, "-PMP") == 0) {
      if (!CheckScriptArgs(line, i + 2, "Pay", "-PMP")) return ScriptCommandFail(engine);
      percent = ScriptArgU8(line, ++i);
    } else if (strcmp(word, "-MCREDIT") == 0) {
      text = &credited;
    } else if (strcmp(word, "-MLOW") == 0) {
      text = &low;
    } else if (strcmp(word, "-MPARTIAL") == 0) {
      text = &partial;
    } else {
      return ScriptInvalidOption(engine, "Pay", word);
    }
    if (text) {
      if (!CheckScriptArgs(line, i + 2, "Pay", word)) return ScriptCommandFail(engine);
      const char* value = Shown(engine->GetArgValue(line, ++i));
      // NONE as text switches the message off.
      text->on = strcmp(value, "NONE") != 0;
      text->text = value;
    }
  }
  CGInventory* inventory = Inventory(*this);
  CGItem* currency = inventory && inventory->Items ? inventory->FindByType(kItemTypeCurrency) : nullptr;
  // No currency item, or a negative stack, counts as no money.
  const int32_t money = currency ? std::max(currency->Quantity, 0) : 0;
  CGCreature* creature = ScriptTarget;
  const int32_t credit = creature && creature->Credit > 0 ? creature->Credit : 0;
  // Done after all options are read, so unlike in PMessage the order of -EXACT, -PMP and -QMULT
  // does not matter.
  if (factor) cost = ScriptPrice(*this, cost, false, percent);
  if (multiply) cost = Clamp32(cost * static_cast<int32_t>(ScriptValue2));
  if (credit != 0 && credited.on) {
    PrintMessage("%s", FormatPayText(credited.text, {credit, static_cast<int32_t>(cost)}).c_str());
  }
  // Added in 64 bits, as a full purse plus credit can pass 32. A cost of 100 with credit 30 and
  // money 60 falls short, since only 90 is there.
  if (cost > static_cast<int64_t>(credit) + money) {
    if (low.on) {
      PrintMessage("%s", FormatPayText(low.text, {static_cast<int32_t>(cost),
                                                  static_cast<int32_t>(Clamp32(static_cast<int64_t>(credit) + money))})
                             .c_str());
    }
    // A part payment needs a creature to hold the credit, and it always offers the whole purse.
    if (partial.on && creature && money > 0) {
      PrintMessageNNL("%s", FormatPayText(partial.text, {money}).c_str());
      if (AskYesNo()) {
        // Credit is 16-bit: what does not fit stays with the player.
        const int32_t room = INT16_MAX - std::max<int32_t>(creature->Credit, 0);
        // With a credit of 32700 the room is 67, so of 100 coins 67 are paid and 33 are kept.
        const int32_t paid = std::min(money, room);
        // Credit only rises once the money has really been taken.
        if (paid > 0 && DecInvItemQty(currency, paid)) {
          creature->Credit = static_cast<int16_t>(creature->Credit + paid);
          UpdateSBItemField(currency);
        }
      }
    }
    // The failure jump is taken even after a part payment; the new credit counts the next time the
    // script runs Pay.
    if (failTag) return ScriptJumpTag(engine, failTag, "Pay");
    return 1;
  }
  // -CHECKONLY answers whether the cost could be met and changes neither credit nor money. A cost
  // below 1 is free.
  if (checkOnly || cost < 1) return 1;
  int64_t rest = cost;
  if (credit > 0) {
    // A credit of 30 covers a cost of 20 and keeps 10; for a cost of 100 it drops to 0 and 70 is
    // left for the purse. Credit above 0 implies that the creature exists.
    if (cost <= credit) {
      creature->Credit = static_cast<int16_t>(credit - cost);
      rest = 0;
    } else {
      creature->Credit = 0;
      rest = cost - credit;
    }
  }
  // The rest cannot exceed the money counted above, so a rest above 0 also means that currency is
  // not null.
  if (rest > 0 && DecInvItemQty(currency, static_cast<int32_t>(rest))) UpdateSBItemField(currency);
  return 1;
}
