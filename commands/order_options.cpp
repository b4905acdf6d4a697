// The order options: moving known spells, the casting mode and the custom
// inventory order.
#include "commands/order_options.h"

#include "data/characters/c_spell_list.h"
#include "data/characters/pc_object.h"
#include "data/items/inventory_order.h"
#include "framework/lists/array_moves.h"
#include "framework/lists/word_array.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "world/game.h"

namespace {

// These commands question the player in the text display and change order settings held by the
// game or the active character. Reordering spells loops until the input is cancelled, while the
// other two handle one choice per call. The inventory menu keeps the list and this bit in step by
// changing the bit only after the list operation has succeeded. Apart from a null game, which
// returns 0 at once, the ways out print the prompt.
constexpr uint8_t kCustomOrder = 0x01;  // InvOptions: the order is the player's own

}  // namespace

int ReorderKnownSpellList(CGame* game) {
  if (!game) return 0;
  CPCObject* pc = game->ActivePC;
  CWordArray* spells = pc ? pc->Spells : nullptr;
  if (!game->CSpells) {
    PrintMessage("Complex spells are not defined");
    return game->CMDPrompt();
  }
  // A character without a spell list is an ordinary case and returns the prompt's result; an
  // existing list with a count below 1 is an error and returns 0.
  if (!spells || !spells->values) {
    PrintMessage("No list of known spells");
    return game->CMDPrompt();
  }
  if (spells->count < 1) {
    PrintMessage("ERROR (ReorderKnownSpellList): Invalid list size %d", spells->count);
    game->CMDPrompt();
    return 0;
  }
  // The cap comes before the narrowing cast: 40000 would otherwise turn negative in 16 bits.
  const int16_t points = static_cast<int16_t>(pc->SPMax > 32767 ? 32767 : pc->SPMax);
  for (;;) {
    // Pausing is off only while the list prints and is restored before the question.
    SetTDAutoPause(0);
    ListCSpells(game->CSpells, spells->values, spells->count, points);
    PrintMessage("(<RETURN> to exit)");
    game->RestoreTextPause();
    PrintMessageNNL("Move which? ");
    uint16_t number = 0;
    if (!InputWord(&number)) break;
    // The typed number refers to the list just printed, so this call must get the same spells and
    // points as ListCSpells. A negative position means no such entry, and the list is shown again.
    const int32_t from = GetListedCSpellPos(game->CSpells, spells->values, spells->count, points, number);
    if (from < 0) continue;
    PrintMessageNNL("To where? ");
    // Cancelling here leaves the whole command with nothing moved in this round; earlier moves
    // stay.
    if (!InputWord(&number)) break;
    const int32_t to = GetListedCSpellPos(game->CSpells, spells->values, spells->count, points, number);
    if (to < 0) continue;
    if (from >= spells->count || to >= spells->count) {
      PrintMessage("ERROR (ReorderKnownSpellList): Value out of range");
      game->CMDPrompt();
      return 0;
    }
    // The array is changed in place, so the next round prints the new order and its numbers.
    if (!MoveWORDArrayItem(spells->values, spells->count, from, to)) {
      PrintMessage("ERROR (ReorderKnownSpellList): Reordering failed");
      game->CMDPrompt();
      return 0;
    }
  }
  return game->CMDPrompt();
}

int SwitchCastingMode(CGame* game) {
  if (!game) return 0;
  PrintMessage("*** Switch Casting Mode ***");
  PrintMessage("Current=%d", game->CastingMode);
  PrintMessage("0: Select by standard list position");
  PrintMessage("1: Select by spell ID");
  PrintMessage("(none to exit)");
  PrintMessageNNL("Which? ");
  uint8_t mode = 0;
  // A cancelled input and a number above 1 both leave the mode as it was.
  if (InputByte(&mode) && mode <= 1) {
    game->CastingMode = mode;
    PrintMessage("Cast mode=%d", mode);
  } else {
    PrintMessage("None");
  }
  return game->CMDPrompt();
}

int InventoryOptions(CGame* game) {
  if (!game) return 0;
  CTextDisplay* td = GetCurrentTD();
  // The old setting is remembered so that auto-pause is switched back on only if it was on before.
  const uint8_t paging = td ? td->GetAutoPause() : 0;
  if (td) td->SetAutoPause(0);
  PrintMessage("*** Inventory Options ***");
  PrintMessage("R: Reorder");
  PrintMessage("D: Restore default order");
  PrintMessage("S: Set to definition order");
  if (game->InvOptions & kCustomOrder) PrintMessage("(Custom order currently defined)");
  if (td && paging) td->SetAutoPause(1);
  PrintMessageNNL("Which? ");
  const uint32_t key = static_cast<uint32_t>(WaitInputKey());
  int result = 1;
  switch (key) {
    case 'R': {
      PrintMessage("Reorder");
      // The list pointer goes in by address, so the call can replace the list. 0 is a failure, 2
      // marks the order as the player's own, and other results leave the bit alone.
      const int reordered =
          ReorderInventory(game->ActivePC ? game->ActivePC->Inventory : nullptr, &game->InvOrderList, game->ItemDefs);
      if (reordered == 0)
        result = 0;
      else if (reordered == 2)
        game->InvOptions |= kCustomOrder;
      break;
    }
    case 'D':
      PrintMessage("Restore default order");
      // Both the list and the bit are required, so a default order is not thrown away just to be
      // read again.
      if (!game->InvOrderList || !(game->InvOptions & kCustomOrder)) {
        PrintMessage("No custom order defined");
        break;
      }
      PrintMessageNNL("Are you sure you wish to delete your custom inventory order? ");
      if (!AskYesNo()) break;
      // The list is gone before the default is read, so a failed read
      // leaves no list rather than a freed one.
      delete game->InvOrderList;
      game->InvOrderList = nullptr;
      if (!game->LoadGameDefaultsLastFile("INVORDER:")) {
        PrintMessage("ERROR (InventoryOptions): Could not load inventory order list");
        result = 0;
        break;
      }
      // Reached only after the default list has loaded. The cast is there because the complement
      // is computed as int.
      game->InvOptions = static_cast<uint8_t>(game->InvOptions & ~kCustomOrder);
      break;
    case 'S': {
      PrintMessage("Definition order");
      PrintMessage(
          "This will set the custom order to a copy of the definition order (the same order that was used in older "
          "versions).  Any existing custom order will be lost.");
      PrintMessageNNL("Are you sure you wish to proceed? ");
      if (!AskYesNo()) break;
      // The old list goes first, and the pointer is then overwritten with the new list or null, so
      // it does not keep the freed address.
      delete game->InvOrderList;
      game->InvOrderList = CreateInvOrderList(game->ItemDefs);
      if (!game->InvOrderList) {
        result = 0;
        break;
      }
      game->InvOptions |= kCustomOrder;
      break;
    }
    default: PrintNewLine(); break;
  }
  game->CMDPrompt();
  return result;
}
