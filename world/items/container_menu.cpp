// The container menu: the player looks into a container item or a cargo
// hold and moves stacks between it and the active character's inventory.
#include <cstdlib>
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/items/use_container_opts.h"

namespace {

// Runs the key-driven menu over one CIContainer and carries out its commands on the stacks.
// UseItemContainer and UseVehicleContainer find or make the box, settle its capacity and options,
// and hand over to UseContainer, which loops until a key matches no command. Each command asks for
// a stack by its 1-based list number and works on the chain by the position GetListed returns, so
// the chain must not change between choice and removal. A capacity of 0 means that no weight limit
// applies and no running weight is kept. Commands return 0 for failures and 1 for ordinary
// refusals and cancelled choices.
enum : uint8_t { kSafe = 101 };

const char* DefName(const CGItem* item) { return item && item->Def && item->Def->Name ? item->Def->Name : ""; }

// A line typed as a decimal number; false for an empty or cancelled line.
bool ReadCount(int64_t* value) {
  char* text = GetInputString(32);
  // Text without digits passes this test and reads as 0, which the callers turn down as less than
  // 1. The 64-bit result lets an entry such as 5000000000 be compared with Quantity before it is
  // narrowed.
  if (!text || !*text) return false;
  *value = std::strtoll(text, nullptr, 10);
  return true;
}

}  // namespace

namespace {

// "0: None", the contents and "Which? "; the stack chosen and its number and
// position, or null when nothing was chosen.
CGItem* ChooseStack(CGame* game, CIContainer* box, int32_t* number, uint32_t* position) {
  // The automatic pause is off while the list is printed, so the prompt follows it directly;
  // RestoreTextPause puts the player's setting back before the input is read.
  if (game->MainTextDisplay) game->MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  box->ListAll();
  PrintMessageNNL("Which? ");
  game->RestoreTextPause();
  int32_t n = 0;
  if (!InputInt(&n) || n < 1) return nullptr;
  CGItem* item = box->GetListed(position, 0, n);
  if (number) *number = n;
  return item;
}

}  // namespace

int CGame::UseContainer(CIContainer* container, int32_t capacity, uint8_t mark, UseContainerOpts* options) {
  if (!container) {
    PrintMessage("ERROR (UseContainer): Missing parameter");
    return 0;
  }
  UseContainerOpts defaults;
  const UseContainerOpts& opts = options ? *options : defaults;
  // The full menu is printed on the first pass and after M; other passes show just the short
  // prompt.
  bool menuDue = true;
  for (;;) {
    if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
    if (menuDue) {
      PrintMessage("L: List content");
      PrintMessage("P: Put in content");
      if (opts.TakeAllowed) PrintMessage("T: Take from content");
      PrintMessage("C: Combine items");
      PrintMessage("S: Split items");
      PrintMessage("R: Reorder item");
      if (opts.DestroyAllowed) PrintMessage("D: Destroy item");
      PrintMessage("M: Display menu");
      PrintMessage("(<RETURN> to exit)");
      PrintMessageNNL("Option? ");
      menuDue = false;
    } else {
      PrintMessageNNL("Option (M for menu)? ");
    }
    RestoreTextPause();
    const int key = WaitInputKey();
    if (key == 'C') {
      PrintMessage("Combine");
      CombineContainerItem(container);
    } else if (key == 'D' && opts.DestroyAllowed) {
      // The confirmation and the weight update are left to DestroyContainerItem; capacity goes
      // along to tell it whether a weight is kept.
      PrintMessage("Destroy");
      DestroyContainerItem(container, capacity);
    } else if (key == 'L') {
      PrintMessage("List");
      ListContainer(container, capacity);
    } else if (key == 'M') {
      PrintMessage("Menu");
      menuDue = true;
    } else if (key == 'P') {
      PrintMessage("Put");
      PutInContainer(container, capacity, mark);
    } else if (key == 'R') {
      PrintMessage("Reorder");
      ReorderContainerItem(container);
    } else if (key == 'S') {
      PrintMessage("Split");
      SplitContainerItem(container);
    } else if (key == 'T' && opts.TakeAllowed) {
      PrintMessage("Take");
      TakeFromContainer(container, capacity);
    } else {
      // Any unmatched key leaves the menu, including D or T when the options do not allow them.
      break;
    }
  }
  PrintNewLine();
  return 1;
}

void CGame::ListContainer(CIContainer* container, int32_t capacity) {
  if (!container) return;
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  container->ListAll();
  // Weights are held in thousandths of the unit shown: 2500 against a capacity of 10000 prints
  // 2.5/10.
  if (capacity != 0) PrintMessage("Weight: %g/%g", container->Weight * 0.001, capacity * 0.001);
  RestoreTextPause();
}

int CGame::PutInContainer(CIContainer* container, int32_t capacity, uint8_t mark) {
  if (!container) return 0;
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  ListPCInvItems(3, 0);
  PrintMessageNNL("Which? ");
  RestoreTextPause();
  int32_t number = 0;
  if (!InputInt(&number)) return 1;
  CGItem* stack = GetPCInvListItem(0, number);
  if (!stack) return 1;
  // The stack that holds this very container cannot go into it.
  if (stack->ContentsKind == kItemTypeIContainer && stack->Contents == container) {
    PrintMessage("You may not put a container into itself");
    return 1;
  }
  int32_t count = 1;
  if (stack->Quantity > 1) {
    PrintMessageNNL("You own %d; move how many? ", stack->Quantity);
    int64_t asked = 0;
    if (!ReadCount(&asked) || asked < 1) return 1;
    // Asking for more than the stack holds moves the whole stack: 50 asked of 12 gives 12.
    count = asked > stack->Quantity ? stack->Quantity : static_cast<int32_t>(asked);
  }
  // Part of an equipped stack may be moved, since at least one unit stays behind; moving the last
  // one is refused.
  if (count == stack->Quantity && IsItemEquipped(stack, ActivePC)) {
    PrintMessage("In use!  You may not move this item.");
    return 1;
  }
  // The excess is the number of units that do not fit. For a count of 10 and an excess of 4, 6 are
  // moved and 4 are reported as too heavy; an excess of 10 moves nothing.
  const int32_t excess = container->GetExcess(stack->Def, count, capacity);
  if (excess >= count) {
    PrintMessage("There is not enough room");
    return 1;
  }
  if (excess > 0) PrintMessage("Could not put %d %s (too heavy)", excess, DefName(stack));
  const int32_t moved = count - excess;
  // The new stack is made before the inventory is reduced, so a failure here costs the character
  // nothing.
  CGItem* part = CreateContainerItem(container, capacity, stack->DefID, moved);
  if (!part) {
    PrintMessage("ERROR (PutInContainer): Could not create inventory object");
    return 0;
  }
  // Charges are passed on while the source still has its full Quantity; DecInvItemQty comes after.
  TransferItemCharges(stack, part);
  if (mark) part->ItemFlags |= CGItem::kSecCheck;
  DecInvItemQty(stack, moved);
  UpdateSBItemField(stack);
  return 1;
}

int CGame::TakeFromContainer(CIContainer* container, int32_t capacity) {
  if (!container) return 0;
  int32_t number = 0;
  uint32_t position = 0;
  CGItem* chosen = ChooseStack(this, container, &number, &position);
  if (!chosen) return 1;
  CGItem* stack = GetInvItemObj(chosen->DefID);
  if (!stack) {
    PrintMessage("ERROR (TakeFromContainer): Could not get inventory object");
    return 0;
  }
  // Contents (a vehicle, a container) move with the stack; an inventory
  // stack that already holds some cannot take a second.
  if (chosen->Contents && stack->Contents) {
    PrintMessage("You already carry one of these");
    return 1;
  }
  // The count that would pass the inventory maximum stays in the box. With 5 chosen and 2 over, 3
  // are taken and DecItem is told to remove 3.
  const int32_t over = OverMaxInvItem(stack, chosen->Quantity);
  if (over >= chosen->Quantity) return 1;
  // In a partial take the units taken get the definition's full charges, and the partly used unit
  // stays behind with the rest. A whole stack brings its CurCharges along.
  const int16_t charges = over > 0 && chosen->Def ? static_cast<int16_t>(chosen->Def->Charges) : chosen->CurCharges;
  auto* vehicle = chosen->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(chosen->Contents) : nullptr;
  if (!ApplyIncInvItem(stack, chosen->Quantity - over, charges, vehicle)) return 0;
  if (vehicle) {
    // The inventory has taken over the vehicle, so the old stack must let go of it before it is
    // reduced or deleted.
    chosen->Contents = nullptr;
    chosen->ContentsKind = 0;
  } else if (chosen->Contents && over == 0) {
    stack->SetContents(chosen->ContentsKind, chosen->Contents);
    chosen->Contents = nullptr;
    chosen->ContentsKind = 0;
  }
  UpdateSBItemField(stack);
  const uint8_t keep = capacity != 0 ? 1 : 0;
  if (over > 0) {
    container->DecItem(chosen, chosen->Quantity - over, keep);
    return 1;
  }
  // The box gives up the stack here and the delete below ends it. The comparison ensures that the
  // object deleted is the one just unlinked.
  if (container->Remove(position, keep) != chosen) {
    PrintMessage("ERROR (TakeFromContainer): Could not remove item %d", number);
    return 0;
  }
  delete chosen;
  return 1;
}

int CGame::CombineContainerItem(CIContainer* container) {
  if (!container) return 0;
  PrintMessage("Source:");
  int32_t sourceNumber = 0;
  uint32_t sourcePos = 0;
  CGItem* source = ChooseStack(this, container, &sourceNumber, &sourcePos);
  if (!source) return 1;
  if (source->Def && source->Def->Type == kItemTypeVehicle) {
    PrintMessage("You may not combine vehicles");
    return 1;
  }
  PrintMessage("Destination:");
  CGItem* target = ChooseStack(this, container, nullptr, nullptr);
  if (!target) return 1;
  if (target == source) {
    PrintMessage("You must choose different items of the same type");
    return 1;
  }
  if (target->DefID != source->DefID) {
    PrintMessage("You may not combine these items; they must be the same type");
    return 1;
  }
  int32_t count = source->Quantity;
  // The count is passed by address and may come back changed, so the target grows by count and not
  // by source->Quantity.
  if (!CombineItemCharges(&count, target, source->CurCharges)) {
    PrintMessage("ERROR (CombineContainerItem): Failed to combine item charges");
    return 0;
  }
  target->Quantity += count;
  // The 0 leaves the box's weight alone, because the units are still inside, now in the target
  // stack.
  if (container->Remove(sourcePos, 0) != source) {
    PrintMessage("ERROR (CombineContainerItem): Could not remove item %d", sourceNumber);
    return 0;
  }
  delete source;
  return 1;
}

int CGame::SplitContainerItem(CIContainer* container) {
  if (!container) return 0;
  CGItem* chosen = ChooseStack(this, container, nullptr, nullptr);
  if (!chosen) return 1;
  if (chosen->Quantity < 2) {
    PrintMessage("You may only split an item with a quantity of 2 or more");
    return 1;
  }
  PrintMessageNNL("How many of %d? ", chosen->Quantity);
  int64_t count = 0;
  if (!ReadCount(&count) || count < 1) return 0;
  // At least one unit has to remain: a stack of 5 can give up 1 to 4.
  if (count >= chosen->Quantity) {
    PrintMessage("You may only split up to %d", chosen->Quantity - 1);
    return 1;
  }
  // Capacity 0 skips the limit and the weight, as these units are already counted in the box. The
  // original stack is reduced only after the new one exists.
  if (!CreateContainerItem(container, 0, chosen->DefID, static_cast<int32_t>(count))) {
    PrintMessage("ERROR (SplitContainerItem): Could not create inventory object");
    return 0;
  }
  chosen->Quantity -= static_cast<int32_t>(count);
  return 1;
}

int CGame::ReorderContainerItem(CIContainer* container) {
  if (!container || !container->Contents) return 0;
  if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
  PrintMessage("0: None");
  container->ListAll();
  PrintMessageNNL("Move which? ");
  int32_t m = 0;
  if (!InputInt(&m)) return 1;
  uint32_t from = 0;
  if (m < 1 || !container->GetListed(&from, 0, m)) {
    PrintMessage("None");
    return 1;
  }
  PrintMessageNNL("To where? ");
  int32_t t = 0;
  if (!InputInt(&t)) return 1;
  if (t < 1) {
    PrintMessage("None");
    return 1;
  }
  if (t == m) return 1;
  CVPLinkedList* chain = container->Contents;
  uint32_t to = 0;
  // The target's position is looked up before the source is unlinked, while the list numbers still
  // match what the player saw.
  const bool targetThere = container->GetListed(&to, 0, t) != nullptr;
  if (m < t && !targetThere) {
    PrintMessage("None");
    return 1;
  }
  // The second argument 1 also unlinks the node, so from here on it must be inserted again or it
  // is lost from the chain.
  CVPLLNode* node = chain->GetNode(static_cast<int>(from), 1);
  if (!node) {
    PrintMessage("Get/remove source failed for item %d", m);
    return 1;
  }
  if (m > t) {
    // Right before the stack that had number t: after the node before it.
    CVPLLNode* after = to == 0 ? nullptr : chain->GetNode(static_cast<int>(to) - 1, 0);
    // For A B C D with m 4 and t 2, D is unlinked and put after A, giving A D B C. For t 1 there
    // is no node before it, so null is passed.
    chain->InsertNode(node, t == 1 ? nullptr : after);
  } else {
    // The chain is one shorter now: the stack that had number t sits one earlier.
    chain->InsertNode(node, chain->GetNode(static_cast<int>(to) - 1, 0));
  }
  return 1;
}

int CGame::DestroyContainerItem(CIContainer* container, int32_t capacity) {
  if (!container) return 0;
  int32_t number = 0;
  uint32_t position = 0;
  CGItem* chosen = ChooseStack(this, container, &number, &position);
  if (!chosen) return 1;
  PrintMessageNNL("Are you sure? ");
  if (!AskYesNo()) return 1;
  // The weight is adjusted only for a box with a capacity, matching how items are added.
  if (container->Remove(position, capacity != 0 ? 1 : 0) != chosen) {
    PrintMessage("ERROR (DestroyContainerItem): Could not remove item %d", number);
    return 0;
  }
  delete chosen;
  return 1;
}

int CGame::UseItemContainer(CGItem* item, UseContainerOpts* options) {
  if (!item) {
    PrintMessage("ERROR (UseItemContainer): Missing parameter");
    return 0;
  }
  const int opened = PreprocessGetContainer(item);
  if (opened == 0) return 0;
  // Only a container that opened (2) is shown; the script's refusals keep it shut.
  if (opened != 2) return 1;
  // The box is made on first opening, so an item that was never opened carries none. SetContents
  // then ties it to the item, and later openings find the same one.
  if (!item->Contents || item->ContentsKind != kItemTypeIContainer) {
    auto* box = new (std::nothrow) CIContainer;
    if (!box) {
      PrintMessage("ERROR (UseItemContainer): Could not create container object");
      return 0;
    }
    if (!box->Create()) {
      PrintMessage("ERROR (UseItemContainer): Could not init container object");
      delete box;
      return 0;
    }
    item->SetContents(kItemTypeIContainer, box);
  }
  auto* box = static_cast<CIContainer*>(item->Contents);
  uint8_t mark = 1;
  // Either the map or the item's definition can switch marking off. Otherwise the container is
  // flagged here, and mark 1 makes PutInContainer flag each stack put in.
  if ((MapGameData && MapGameData->Security == kSafe) || (item->Def && item->Def->Security == kSafe)) {
    mark = 0;
  } else {
    item->ItemFlags |= CGItem::kSecCheck;
  }
  return UseContainer(box, item->Def ? item->Def->Capacity : 0, mark, options);
}

int CGame::UseVehicleContainer(CGVehicle* vehicle) {
  UseContainerOpts options;
  options.TakeAllowed = 1;
  options.DestroyAllowed = 1;
  if (!vehicle) {
    PrintMessage("ERROR (UseVehicleContainer): Missing parameter");
    return 0;
  }
  // A hold without capacity must be turned away here, because UseContainer would take 0 as no
  // limit.
  if (!vehicle->Def || vehicle->Def->CargoCap < 1) {
    PrintMessage("You may not store items here.");
    return 1;
  }
  CIContainer* hold = GetVehicleContainer(vehicle);
  if (!hold) return 0;
  // The mark of 0 means stacks put into a hold are not flagged by PutInContainer.
  return UseContainer(hold, vehicle->Def->CargoCap, 0, &options);
}
