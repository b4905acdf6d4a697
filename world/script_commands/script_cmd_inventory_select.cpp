// The scripts' InventorySelect: a numbered menu of the items a script line
// lists that the active character holds, and what the choice does: a sale
// to a merchant, an entry handed to a later RunTemplateCommands, or a jump.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_line_ref.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

constexpr const char* kWord = "InventorySelect";

// Marks the end of the -FIELDS names and the -MENU entries. A value with a leading minus, such as
// -5, therefore also ends a list.
bool IsOption(const char* arg) { return arg && arg[0] == '-'; }

// A price and the factor: divided for what the character gets, multiplied
// for what it pays, rounded, at least 1 and at most what 32 bits hold. A
// factor at or below 0 counts as 1.
int32_t ScaledPrice(int32_t price, float factor, bool buying) {
  // With a factor of 1.5 a price of 10 becomes 15 when buying and 6.67, rounded to 7, when
  // selling.
  const double f = factor > 0 ? static_cast<double>(factor) : 1.0;
  double value = std::floor((buying ? price * f : price / f) + 0.5);
  if (!(value < static_cast<double>(INT32_MAX))) value = INT32_MAX;  // also a NaN
  if (value < 1) value = 1;
  return static_cast<int32_t>(value);
}

// Describes how the flat argument list splits into entries: fields is the step from one entry to
// the next, the others are positions within it. "-FIELDS ID PRICE TAG" gives fields 3, id 0, price
// 1, tag 2 and quantity -1.
struct Layout {
  int fields = 0;
  int id = -1, price = -1, quantity = -1, tag = -1;  // offsets, -1 when not given
};

}  // namespace

// The character's stack of the ID with at least `pieces` pieces, or null.
static CGItem* HeldStack(const CPCObject* pc, int32_t id, int32_t pieces) {
  const CGInventory* inv = pc ? pc->Inventory : nullptr;
  // The range is checked on the full 32-bit ID, before the cast below could wrap a large one onto
  // another item.
  if (!inv || !inv->Items || id < 1 || id > inv->Items->GetSize()) return nullptr;
  CGItem* item = inv->GetByID(static_cast<uint16_t>(id));
  // With 0 pieces any stack with a quantity of 0 or more is returned, which lets -SELL tell a
  // missing item from one that is too few.
  return item && item->Quantity >= pieces ? item : nullptr;
}

// Runs the options from left to right as steps, so their order matters: -FIELDS and -BUYPRICE
// shape a later -MENU, which sets chosen for -SELL, -SETARGCOMMAND and -GOTOTAG. A break inside a
// step skips the options after it and goes to the -ITAG test at the end.
int CGame::ScriptCmdInventorySelect(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const int count = line->ArgCount;
  Layout layout;
  layout.fields = 1;
  layout.id = 0;    // without -FIELDS an entry is its item ID
  int chosen = -1;  // the argument index of the chosen entry's first value
  bool hasITag = false, buyPrice = false;
  uint16_t iTag = 0;
  // Read once, so the price in the menu and the price paid use the same factor.
  const float factor = GetStorePriceFactor(0);

  // The helpers capture by reference and so follow the layout and price mode in force when they
  // are called. A field that was not given reads as 0.
  auto value = [&](int entry, int offset) { return offset < 0 ? 0 : ScriptArgInt(line, entry + offset); };
  // The batch is at least 1, which also keeps the division in -SELL away from zero.
  auto batchOf = [&](int entry) {
    const int32_t q = layout.quantity < 0 ? 1 : value(entry, layout.quantity);
    return q < 1 ? 1 : q;
  };
  auto priceOf = [&](int entry) { return ScaledPrice(value(entry, layout.price), factor, buyPrice); };
  auto passes = [&](int entry) -> CGItem* {
    if (layout.id < 0) return nullptr;
    return HeldStack(ActivePC, value(entry, layout.id), batchOf(entry));
  };

  for (int i = 0; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-FIELDS") == 0) {
      // Starts from an empty layout, so the default ID at position 0 does not survive. Without an
      // ID name, entries are listed without looking at the inventory.
      Layout named;
      int n = 0;
      while (i + 1 < count && !IsOption(line->GetArg(i + 1))) {
        const char* name = line->GetArg(++i);
        if (strcmp(name, "ID") == 0) named.id = n;
        if (strcmp(name, "PRICE") == 0) named.price = n;
        if (strcmp(name, "QUANTITY") == 0) named.quantity = n;
        if (strcmp(name, "TAG") == 0) named.tag = n;
        // An unknown name still takes up a position, so the values under it are stepped over.
        ++n;
      }
      if (n == 0) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      named.fields = n;
      layout = named;
    } else if (strcmp(arg, "-ITAG") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      hasITag = true;
      iTag = ScriptArgU16(line, ++i);
    } else if (strcmp(arg, "-BUYPRICE") == 0) {
      buyPrice = true;
    } else if (strcmp(arg, "-MENU") == 0) {
      // A menu needs its line text, its prompt and at least one value after them.
      if (i + 3 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      if (layout.fields < 1) {
        PrintMessage("SCRIPT ERROR (InventorySelect -MENU): No fields defined");
        return ScriptCommandFail(engine);
      }
      const char* text = line->GetArg(i + 1);
      const char* prompt = line->GetArg(i + 2);
      std::vector<int> entries;
      int at = i + 3;
      while (at < count && !IsOption(line->GetArg(at))) {
        // Each entry must be complete: with 3 fields, 7 values fail at the third entry.
        for (int f = 0; f < layout.fields; ++f) {
          if (at + f >= count || IsOption(line->GetArg(at + f))) {
            PrintMessage("SCRIPT ERROR (InventorySelect -MENU): Missing fields");
            return ScriptCommandFail(engine);
          }
        }
        entries.push_back(at);
        at += layout.fields;
      }
      // Points at the last value used, as the loop's own increment moves on to the next option.
      i = at - 1;
      int listed = 0;
      for (int entry : entries) {
        CGItem* item = nullptr;
        if (layout.id >= 0 && !(item = passes(entry))) continue;
        std::string menuLine = std::to_string(++listed) + ": ";
        for (const char* c = text; *c; ++c) {
          // Replaces $ITEM, $PRICE and $QUANTITY, so "$ITEM for $PRICE" can become "1: Rope for
          // 7". A "$" that starts none of these is dropped and the letters after it stay.
          // $QUANTITY without such a field shows 1.
          if (*c != '$') {
            menuLine += *c;
            continue;
          }
          if (strncmp(c + 1, "ITEM", 4) == 0 && item) {
            menuLine += item->Def && item->Def->Name ? item->Def->Name : "";
            c += 4;
          } else if (strncmp(c + 1, "PRICE", 5) == 0 && layout.price >= 0) {
            menuLine += std::to_string(priceOf(entry));
            c += 5;
          } else if (strncmp(c + 1, "QUANTITY", 8) == 0) {
            menuLine += std::to_string(batchOf(entry));
            c += 8;
          }
        }
        PrintMessageText(menuLine.c_str());
      }
      // With nothing to offer the remaining options are skipped, so no -SELL runs on an empty
      // menu.
      if (listed == 0) {
        PrintMessage("(none)");
        break;
      }
      PrintMessageNNL("%s", prompt);
      const char* answer = GetInputString(512);
      const int k = answer ? ScriptArgNumber(answer) : 0;
      if (k < 1 || k > listed) break;
      // The player's number counts only the listed entries, so the same test is repeated here. If
      // the first and third entries passed, answer 2 selects the third.
      int seen = 0;
      for (int entry : entries) {
        if (layout.id >= 0 && !passes(entry)) continue;
        if (++seen == k) {
          chosen = entry;
          break;
        }
      }
      if (chosen < 0) break;
    } else if (strcmp(arg, "-SELL") == 0) {
      if (chosen < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): Result arg not set");
        return ScriptCommandFail(engine);
      }
      if (layout.id < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): ID field not set");
        return ScriptCommandFail(engine);
      }
      if (layout.price < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): Price field not set");
        return ScriptCommandFail(engine);
      }
      const int32_t batch = batchOf(chosen);
      const int32_t id = value(chosen, layout.id);
      CGItem* item = HeldStack(ActivePC, id, 0);
      if (!item) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): Failed to get item object for ID %d", id);
        return ScriptCommandFail(engine);
      }
      if (item->Quantity < batch) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): Low quantity (%d of %d) for item with ID %d",
                     item->Quantity, batch, id);
        return ScriptCommandFail(engine);
      }
      // Only whole batches are sold: 17 pieces in batches of 5 make 3, and 2 pieces stay.
      const int32_t batches = item->Quantity / batch;
      int32_t sold = 1;
      if (batches > 1) {
        PrintMessageNNL("How many (you have %d)? ", batches);
        uint16_t answer = 0;
        if (!InputU16(&answer) || answer == 0 || answer > batches) {
          // Backing out of the quantity question counts as no choice, so the -ITAG jump is taken.
          chosen = -1;
          break;
        }
        sold = answer;
      }
      // Selling fewer than all batches of an equipped item is allowed.
      if (sold == batches && IsItemEquipped(item, ActivePC)) {
        // Stops the script quietly: no error state and no line error.
        PrintMessage("In use!  You may not sell this item.");
        return 0;
      }
      // The payment first, so that a failed one keeps the goods.
      const int64_t payment = static_cast<int64_t>(sold) * priceOf(chosen);
      // The product is formed in 64 bits and refused when it passes 32. After a failure chosen
      // stays set, so the -ITAG jump is not taken.
      if (payment > INT32_MAX || !GiveItemByGID(1, static_cast<int32_t>(payment))) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SELL): Could not give payment");
        break;
      }
      // The stack is looked up again because the payment has gone into the same inventory. The
      // amount cannot exceed what was counted, as sold is at most batches.
      if (CGItem* goods = HeldStack(ActivePC, id, 0)) DecInvItemQty(goods, sold * batch);
    } else if (strcmp(arg, "-SETARGCOMMAND") == 0) {
      if (chosen < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -SETARGCOMMAND): Result arg not set");
        return ScriptCommandFail(engine);
      }
      // The line is held by its script and slot: once the script is freed
      // it is no longer there to be read.
      CScriptLineRef* ref = CScriptLineRef::Make(engine->LoadedScript, engine->CurPos, line);
      // ScriptObject receives the reference together with the function that releases it.
      // ScriptValue1 carries the index of the entry's first value, from which a later command can
      // find the fields.
      ScriptObject.Set(ScriptObjectKind::ScriptLine, ref, &CScriptLineRef::Release);
      ScriptValue1 = chosen;
    } else if (strcmp(arg, "-GOTOTAG") == 0) {
      if (chosen < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -GOTOTAG): Result arg not set");
        return ScriptCommandFail(engine);
      }
      if (layout.tag < 0) {
        PrintMessage("SCRIPT ERROR (InventorySelect -GOTOTAG): Tag field not set");
        return ScriptCommandFail(engine);
      }
      // The jump stands and the options after it still run.
      if (!ScriptJumpID(engine, static_cast<uint16_t>(value(chosen, layout.tag)), "InventorySelect -GOTOTAG")) return 0;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  // An -ITAG has to stand before the -MENU to work for an abandoned choice, since the break there
  // ends the reading of options.
  if (hasITag && chosen < 0) return ScriptJumpID(engine, iTag, kWord);
  return 1;
}
