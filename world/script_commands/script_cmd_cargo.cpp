// The scripts' containers and cargo: opening a container lying on the map
// (UseContainer), loading a vehicle at the party's cell (GiveCargo), letting
// the player pick a cargo stack (SelectCargo) and selling it (SellSelectedCargo).
// The selection is the vehicle in the script object slot, the number picked
// (from 1) in ScriptValue1 and the stack's quantity in ScriptValue2; a map
// change clears the last two.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/vehicle_pickers.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/items/use_container_opts.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/script_prices.h"

namespace {

// The sale prompt, a text of the scenario: each "%d" takes the next of the
// three numbers, "%%" gives "%", any other "%" stands as it is.
std::string SalePrompt(const char* format, int64_t unit, int64_t count, int64_t total) {
  // The order is fixed: with 5, 3 and 15 the text "%d x %d = %d" gives "5 x 3 = 15". A fourth "%d"
  // is copied as typed, since no number is left for it.
  const int64_t values[3] = {unit, count, total};
  int next = 0;
  std::string out;
  for (const char* p = format; *p; ++p) {
    // Reading p[1] at the last character gives the terminating zero, so a "%" that ends the text
    // falls through to the plain copy.
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && next < 3) {
      out += std::to_string(values[next++]);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// True when the vehicle is one of the current map's or the character's own.
bool VehicleInPlay(const CGame& game, const CGVehicle* vehicle) {
  // The pointer is only compared with the vehicles in play and not read through, so the question
  // can be put for a vehicle that may be gone.
  if (!vehicle) return false;
  if (game.ActivePC && game.ActivePC->Vehicle == vehicle) return true;
  // List positions count from 1, and a missing list ends the loop before its size is asked.
  for (int32_t i = 1; game.VehicleList && i <= game.VehicleList->GetSize(); ++i)
    if (game.VehicleList->Get(i) == vehicle) return true;
  return false;
}

}  // namespace

// The first argument is the item's number in ItemList and the rest are options. They are all
// parsed before the item is looked up, so an unknown option ends the command with nothing opened.
int CGame::ScriptCmdUseContainer(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "UseContainer";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  UseContainerOpts options;
  // Without an option UseItemContainer gets a null pointer rather than a struct of defaults, so it
  // can tell the two cases apart.
  bool optionsGiven = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    if (ScriptArgIs(line, i, "-NOTAKE"))
      options.TakeAllowed = 0;
    else if (ScriptArgIs(line, i, "-ALLOWDESTROY"))
      options.DestroyAllowed = 1;
    else
      return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    optionsGiven = true;
  }
  const int32_t id = ScriptArgU16(line, 0);
  // Positions run from 1 to the size of the list, so id 0 and an id past the end both end in the
  // message below.
  CGItem* item = ItemList && id >= 1 && id <= ItemList->GetSize() ? static_cast<CGItem*>(ItemList->Get(id)) : nullptr;
  if (!item) {
    PrintMessage("SCRIPT ERROR (UseContainer): Could not get item object %d", id);
    return ScriptCommandFail(engine);
  }
  if (!item->Def || item->Def->Type != kItemTypeIContainer) {
    PrintMessage("SCRIPT ERROR (UseContainer): Item %d is not a container", id);
    return ScriptCommandFail(engine);
  }
  if (!UseItemContainer(item, optionsGiven ? &options : nullptr)) return ScriptCommandFail(engine);
  return 1;
}

// The arguments are the cargo's id, the quantity and the ID to jump to when nothing is loaded; a
// bad option or an unexpected result fails the command instead of jumping.
int CGame::ScriptCmdGiveCargo(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "GiveCargo";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  int64_t quantity = ScriptArgInt(line, 1);
  const uint16_t failID = ScriptArgU16(line, 2);
  for (int i = 3; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-QMULT")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    // Both factors fit in 32 bits, so the 64-bit product cannot overflow before it is clamped:
    // 100000 times 50000 is 5000000000 and becomes 2147483647. Clamping each time keeps this true
    // when the option is repeated. ScriptValue2 is read as signed, so a negative value stored
    // there gives a negative quantity and ends in the jump below.
    quantity = std::clamp<int64_t>(quantity * static_cast<int32_t>(ScriptValue2), INT32_MIN, INT32_MAX);
  }
  // No stack of fewer than one piece is ever loaded.
  if (quantity < 1) return ScriptJumpID(engine, failID, kWord);
  CGVehicle* vehicle = ChooseVehicle(VehicleList, 2, static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  // Having no vehicle is folded into result 2, so it takes the same jump to failID as a load that
  // GiveCargo answers with 2.
  const int given = vehicle ? GiveCargo(vehicle, id, static_cast<int32_t>(quantity)) : 2;
  if (given == 2) return ScriptJumpID(engine, failID, kWord);
  if (given != 1) return ScriptCommandFail(engine);
  return 1;
}

// The arguments are pairs of a cargo definition and the ID to jump to when the picked stack is of
// that definition. The selection is written only when a pair matches; every other way out leaves
// the earlier values as they were.
int CGame::ScriptCmdSelectCargo(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SelectCargo";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  CGVehicle* vehicle = ChooseVehicle(VehicleList, 2, static_cast<int16_t>(PartyX), static_cast<int16_t>(PartyY));
  if (!vehicle || !vehicle->Cargo) return 1;
  // Auto pause is off just for the list and its prompt. It is restored before the input is read,
  // so none of the returns further down has to do it.
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  vehicle->Cargo->ListAll();
  PrintMessageNNL("Which? ");
  RestoreTextPause();
  int32_t number = 0;
  // A failed input, 0 and a negative number all mean that nothing is picked, and the script goes
  // on with its next line.
  if (!InputInt(&number) || number < 1) return 1;
  const CGItem* item = vehicle->Cargo->GetListed(nullptr, 0, number);
  if (!item) return 1;
  for (int i = 0; i < line->ArgCount; i += 2) {
    const uint16_t id = ScriptArgU16(line, i);
    // Definition 0 matches any stack and the first match wins, so a catch-all pair belongs last:
    // with "12 100 0 200" a stack of definition 12 jumps to 100 and any other to 200.
    if (id != 0 && id != item->DefID) continue;
    // The loop steps by two, so the last pair may lack its jump ID. That is checked before the
    // selection is written, and only for the pair that matched.
    if (!CheckScriptArgs(line, i + 2, kWord)) return ScriptCommandFail(engine);
    ScriptValue2 = static_cast<uint32_t>(item->Quantity);
    ScriptObject.Set(ScriptObjectKind::CargoVehicle, vehicle);
    ScriptValue1 = number;
    return ScriptJumpID(engine, ScriptArgU16(line, i + 1), kWord);
  }
  return 1;
}

// Everything that can be refused is settled before anything changes hands: first the selection,
// then the options, the count, the total and the player's answer, and only then the payment and
// the cargo.
int CGame::ScriptCmdSellSelectedCargo(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SellSelectedCargo";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  CGVehicle* vehicle = ScriptObject.Get<CGVehicle>(ScriptObjectKind::CargoVehicle);
  // The vehicle pointer was stored by an earlier command, so it must be found among the vehicles
  // in play before anything is read through it.
  if (ScriptValue1 < 1 || !VehicleInPlay(*this, vehicle)) {
    PrintMessage("SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run");
    return ScriptCommandFail(engine);
  }
  const int64_t price = ScriptArgInt(line, 0);
  const uint16_t cancelID = ScriptArgU16(line, 1);
  bool exact = false;
  uint8_t percent = 0;
  const char* prompt = "One of those is worth %d, so for %d that is %d.  Sell? ";
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (strcmp(option, "-EXACT") == 0) {
      exact = true;
    } else if (strcmp(option, "-PMP") == 0) {
      // An option at index i with its value at i + 1 needs i + 2 arguments: at index 2 the line
      // must have at least 4.
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      percent = ScriptArgU8(line, ++i);
    } else if (strcmp(option, "-MPROMPT") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      const char* value = engine->GetArgValue(line, ++i);
      // SalePrompt reads its format without a null test, so a missing value becomes an empty
      // prompt.
      prompt = value ? value : "";
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  // Refusals, a bad count and a total out of range all leave through this jump; errors in the
  // script line fail the command instead.
  auto cancel = [&]() { return ScriptJumpID(engine, cancelID, kWord); };
  const int32_t held = static_cast<int32_t>(ScriptValue2);
  int64_t count = held;
  // A single piece is sold without asking for a number, as count already equals held.
  if (held > 1) {
    PrintMessageNNL("How many (you have %d)? ", held);
    const char* typed = GetInputString(11);
    // Empty input and text that does not start with a number both give 0 and cancel. The 64-bit
    // result lets a very large number compare as more than held instead of wrapping to a small
    // one.
    count = typed && typed[0] ? strtoll(typed, nullptr, 10) : 0;
    if (count < 1) return cancel();
    if (count > held) {
      PrintMessage("You don't have that many!");
      return cancel();
    }
  }
  if (count < 1) return cancel();
  // With -EXACT the price stands as written and a -PMP percentage has no effect.
  const int64_t unit = exact ? price : ScriptPrice(*this, price, true, percent);
  // The product is taken in 64 bits so that the range check can see the true total: 50000 pieces
  // at 50000 make 2500000000, which is above 2147483647 and cancels.
  const int64_t total = unit * count;
  // A total the currency cannot count is no sale.
  if (total > INT32_MAX || total < INT32_MIN) return cancel();
  // The finished text goes through "%s", so a "%" left in the scenario's prompt is not taken as a
  // format.
  PrintMessageNNL("%s", SalePrompt(prompt, unit, count, total).c_str());
  if (!AskYesNo()) return cancel();

  CIContainer* cargo = vehicle->Cargo;
  if (!cargo) {
    PrintMessage("SCRIPT ERROR (SellSelectedCargo): Invalid container object");
    return 1;
  }
  // The stack must hold the count, and the payment comes before the cargo
  // goes: neither is given up for nothing.
  uint32_t position = 0;
  // The stack is looked up afresh, because the quantity in ScriptValue2 dates from the selection.
  // The call also fills in position, which Remove needs, while ScriptValue1 is the number in the
  // list.
  CGItem* stack = cargo->GetListed(&position, 0, ScriptValue1);
  if (!stack || stack->Quantity < count) {
    PrintMessage("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", ScriptValue1);
    return 1;
  }
  if (!GiveItemByGID(kItemTypeCurrency, static_cast<int32_t>(total))) {
    PrintMessage("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    return 1;
  }
  // The same flag goes to DecItem and Remove, so a part sale and a whole one treat the weight
  // alike; it is set only for a vehicle whose definition has a cargo capacity.
  const uint8_t weighed = vehicle->Def && vehicle->Def->CargoCap > 0 ? 1 : 0;
  // Selling 3 of 10 lowers the stack to 7; selling all 10 takes the stack itself out of the
  // container.
  if (count < stack->Quantity) {
    cargo->DecItem(stack, static_cast<int32_t>(count), weighed);
  } else if (CGItem* gone = cargo->Remove(position, weighed)) {
    // Remove hands the item back to the caller, so it has to be freed here.
    delete gone;
  } else {
    PrintMessage("SCRIPT ERROR (SellSelectedCargo): Could not remove item %d", ScriptValue1);
  }
  // The selection is used up by the sale: another SellSelectedCargo needs a new SelectCargo first.
  ScriptObject.Clear();
  ScriptValue1 = 0;
  return 1;
}
