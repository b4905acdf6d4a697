// The player's vehicle commands: board, launch and exit a craft.
#include <new>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_linked_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/party/party_list.h"

namespace {

// Where the craft now ridden goes when the party changes to another one.
enum : uint8_t { kStoreNone = 0, kStoreInventory = 1, kStoreCargo = 2 };
// The map's PartySplit value that makes XitCmd split the party after leaving the craft.
constexpr uint8_t kSplitAlways = 3;

// Ends a command that cannot be carried out without ending the player's turn. It returns 1 because
// the command was dealt with; the commands keep 0 for failures.
int Refuse(CGame* game, const char* word) {
  PrintMessage("%s", word);
  game->ReturnToPrompt();
  return 1;
}

const char* PCName(CGame* game) {
  const CGCreature* creature = game->GetActiveCreature();
  const char* name = creature ? creature->GetName() : nullptr;
  return name ? name : "";
}

// The inventory stack of the item with a nonzero quantity, or null.
CGItem* HeldItem(CGame* game, uint16_t defID) {
  // The ID is compared with the list size before the lookup, and a missing player, inventory or
  // list gives null. The item stays the inventory's own.
  CGInventory* inv = game->ActivePC ? game->ActivePC->Inventory : nullptr;
  CGItem* item = inv && inv->Items && defID <= inv->Items->GetSize() ? inv->GetByID(defID) : nullptr;
  return item && item->Quantity > 0 ? item : nullptr;
}

// Uses up one boarding item when its definition says it is consumed.
void UseBoardingItem(CGame* game, CGItem* item) {
  // A null item is allowed and means that nothing was needed for boarding.
  if (item && item->Def && item->Def->UseCharges) game->DecInvItem(item);
}

}  // namespace

// First finds what stands on the party's cell, then settles where a craft already ridden would go,
// then checks the boarding items, and only after that changes the world. A new refusal belongs
// before the first UseBoardingItem call, since later steps have to be undone by hand.
int CGame::Board() {
  if (!GameInPlay) return 1;
  PrintMessageNNL("BOARD ");
  // Only checks here that the party can be gathered; the gathering itself waits until the old
  // craft is stored, so a refusal in between leaves the party split.
  if (PartySplit) {
    if (!UnsplitPartyValid()) {
      PrintNewLine();
      return Refuse(this, "You must gather your party before you can board");
    }
    if (CPCObject* member = ::FindPartyMember(PartyList, 4, 0)) {
      PrintNewLine();
      const char* name = member->Creature ? member->Creature->GetName() : nullptr;
      PrintMessage("%s is unable to move!", name ? name : "");
      ReturnToPrompt();
      return 1;
    }
  }
  // The entry on the cell picks the case: a creature, a craft, or neither, which leaves both
  // pointers null and leads to the cell's effect.
  QMapEntry* top = GetQMapEntry(PartyX, PartyY, 0, 1);
  CGCreature* creature = nullptr;
  CGVehicle* vehicle = nullptr;
  if (top && top->Kind == kQMCreature) {
    creature = GetCreatureByQMapEntry(top);
    if (!creature) return Refuse(this, "WHAT?");
  } else if (top && top->Kind == kQMVehicle) {
    vehicle = GetVehicleByQMapEntry(top);
    if (!vehicle) return Refuse(this, "WHAT?");
    const char* name = vehicle->GetName();
    PrintMessage("%s", name ? name : "");
  }
  CGVehicle* riding = ActivePC ? ActivePC->Vehicle : nullptr;
  uint8_t store = kStoreNone;
  CGItemDef* storedDef = nullptr;
  if (riding) {
    // Items[0] of a craft's definition is the item needed to board it, Items[1] the item it turns
    // into when stored.
    const uint16_t storedID = riding->Def ? riding->Def->Items[1] : 0;
    storedDef = RecordAt<CGItemDef>(ItemDefs, storedID);
    // From aboard a craft one can only change to another craft, and only if the old one has an
    // item form. An ID without a definition passes here and is reported once a place is chosen.
    if (!vehicle || storedID == 0 || (storedDef && storedDef->Type != kItemTypeVehicle)) {
      PrintNewLine();
      PrintMessage("THINK AGAIN %s", PCName(this));
      ReturnToPrompt();
      return 1;
    }
    const int pause = MainTextDisplay ? MainTextDisplay->GetAutoPause() : 0;
    if (MainTextDisplay) MainTextDisplay->SetAutoPause(0);
    PrintMessage("Store craft:");
    PrintMessage("I: Inventory");
    PrintMessage("C: Cargo");
    PrintMessageNNL("Where? ");
    if (MainTextDisplay) MainTextDisplay->SetAutoPause(pause);
    const int key = WaitInputKey();
    if (key == 'C') {
      PrintMessage("CARGO");
      if (!vehicle->Def || vehicle->Def->CargoCap <= 0) return Refuse(this, "No cargo capacity");
      if (!storedDef) {
        PrintMessage("ERROR (Board): Could not get item object for secondary vehicle");
        return 0;
      }
      if (!vehicle->Cargo) {
        // The container is made on first use and belongs to the craft, which keeps it even if
        // boarding is refused later.
        vehicle->Cargo = new (std::nothrow) CIContainer;
        if (!vehicle->Cargo) return 0;
      }
      if (!vehicle->Cargo->Contents && !vehicle->Cargo->Create()) return 0;
      // Room for one piece is measured now, while the party is still aboard the old craft and
      // nothing has to be undone.
      if (vehicle->Cargo->GetExcess(storedDef, 1, vehicle->Def->CargoCap) > 0)
        return Refuse(this, "There is not enough room");
      store = kStoreCargo;
    } else if (key == 'I') {
      PrintMessage("INVENTORY");
      // The old craft goes into the stack of its own item, so without that stack it cannot be
      // stored here.
      CGItem* stack = storedDef ? GetInvItemObj(storedDef->DefID) : nullptr;
      if (!stack) {
        PrintMessage("ERROR (Board): Could not get item object for secondary vehicle");
        return 0;
      }
      // One stack holds one craft.
      if (stack->Contents) return Refuse(this, "There is not enough room");
      if (OverMaxInvItem(stack, 1) > 0) {
        ReturnToPrompt();
        return 1;
      }
      store = kStoreInventory;
    } else {
      PrintMessage("NONE");
      return Refuse(this, "Aborted!");
    }
  }

  CGEffect* effect = nullptr;
  // Kept apart from the effect pointer: true with a null effect means that an effect was looked
  // for and not found, which ends in a refusal.
  bool toEffect = false;
  // A creature with this flag answers through the effect of its tile. If no tile comes out, it
  // goes on to the ordinary creature case.
  if (creature && creature->Def && (creature->Def->BoardFlags & CGCreatureDef::kBoardTile)) {
    const uint16_t tile = ChooseOHFPTile(creature->Def->Tile, creature->Def->VTile);
    if (tile) {
      effect = GetTileEffect(tile);
      toEffect = true;
    }
  }
  if (!creature && !vehicle && !toEffect) {
    effect = GetCellEffect(PartyX, PartyY);
    toEffect = true;
  }
  if (toEffect) {
    // A boarding effect only shows its message and uses up the turn; no craft is boarded.
    if (effect && effect->Type == kEffectBoard && effect->Message && *effect->Message) {
      PrintNewLine();
      PrintMessage("%s", effect->Message);
      EndPlayerTurn();
      return 1;
    }
    return Refuse(this, "WHAT?");
  }

  bool fromCreature = false;
  CGItem* boardingItem = nullptr;
  if (creature) {
    CGCreatureDef* def = creature->Def;
    // BoardID names the craft that takes the creature's place; BoardID2, if not 0, names an item
    // needed for it.
    if (!def || !(def->BoardFlags & CGCreatureDef::kBoardGiven) || def->BoardID == 0) return Refuse(this, "WHAT?");
    if (def->BoardID2 != 0) {
      boardingItem = HeldItem(this, def->BoardID2);
      if (!boardingItem) return Refuse(this, "WHAT?");
    }
    // Every check is made before anything is used up or removed.
    vehicle = CreateVehicle(def->BoardID);
    // The new craft is on no map yet, so until it is boarded the failure paths here have to delete
    // it.
    if (!vehicle) return 0;
    // The new craft is boarded like any other: its own boarding item is needed
    // as well, checked here, before the creature leaves the map.
    const uint16_t craftNeeds = vehicle->Def ? vehicle->Def->Items[0] : 0;
    CGItem* craftItem = craftNeeds ? HeldItem(this, craftNeeds) : nullptr;
    // Creature and craft may ask for the same item. If it is used up, a quantity of 1 passes both
    // lookups but covers only one use, so 2 are needed; an item that is not used up serves both
    // with 1.
    const bool sameUsedUp = craftItem && craftItem == boardingItem && craftItem->Def && craftItem->Def->UseCharges &&
                            craftItem->Quantity < 2;
    if (craftNeeds && (!craftItem || sameUsedUp)) {
      delete vehicle;
      return Refuse(this, "WHAT?");
    }
    UseBoardingItem(this, boardingItem);
    UseBoardingItem(this, craftItem);
    PrintMessage("%s", def->Name ? def->Name : "");
    if (!RemoveCreature(creature)) {
      delete vehicle;
      return 0;
    }
    fromCreature = true;
  } else {
    // The vehicle cannot be null here, since with neither creature nor craft the effect case has
    // already returned.
    const uint16_t needed = vehicle->Def ? vehicle->Def->Items[0] : 0;
    if (needed != 0) {
      boardingItem = HeldItem(this, needed);
      if (!boardingItem) return Refuse(this, "WHAT?");
    }
    UseBoardingItem(this, boardingItem);
  }

  if (riding) {
    // From here until it is stored, the old craft is held only by this pointer, so each failure
    // has to board it again.
    if (!ExitVehicle()) {
      PrintMessage("ERROR (Board): Exit failed");
      if (!ActivePC->Vehicle) BoardVehicle(riding);  // left all the same: back aboard
      if (fromCreature) delete vehicle;
      return 0;
    }
    bool stored = false;
    if (store == kStoreInventory) {
      CGItem* stack = GetInvItemObj(storedDef->DefID);
      if (stack && ApplyIncInvItem(stack, 1, 0, riding)) {
        // The increment was given the craft too, so it is set only if the stack does not hold it
        // already.
        if (stack->Contents != riding) stack->SetContents(kItemTypeVehicle, riding);
        stored = true;
      } else {
        PrintMessage("ERROR (Board): Could not apply inventory item");
      }
    } else if (store == kStoreCargo) {
      CGItem* item = CreateItem(storedDef->DefID);
      if (item) {
        item->Quantity = 1;
        // The contents are set only after the item is accepted; an item deleted after a failed Add
        // therefore never holds the old craft, which is boarded again below.
        if (vehicle->Cargo->Add(item, vehicle->Def->CargoCap)) {
          item->SetContents(kItemTypeVehicle, riding);
          stored = true;
        } else {
          delete item;
        }
      }
      if (!stored) PrintMessage("ERROR (Board): Could not create cargo item");
    } else {
      PrintMessage("ERROR (Board): Undefined storage for secondary vehicle");
    }
    if (!stored) {
      // The old craft is boarded back, so that it is not lost.
      BoardVehicle(riding);
      // Only a craft made from a creature is deleted; one from the map still stands on its cell.
      if (fromCreature) delete vehicle;
      return 0;
    }
  }
  if (PartySplit) {
    UnsplitParty();
    UnwaitParty();
  }
  const bool onCell = !fromCreature;
  // Read before the removal, so that the right list slot is cleared afterwards.
  const int32_t slot = vehicle->ObjID;
  if (onCell && !RemoveObjectFromMap(PartyX, PartyY, kQMVehicle, vehicle->ObjID)) return 0;
  // Cleared without deleting: the object lives on as the craft being boarded.
  if (onCell) VehicleList->Set(slot, nullptr);
  if (!BoardVehicle(vehicle)) {
    // If boarding failed but the craft was taken all the same, it is left alone. Otherwise it goes
    // onto the party's cell, and is deleted only when it cannot be placed.
    if (ActivePC->Vehicle != vehicle && !PlaceVehicle(vehicle, PartyX, PartyY)) delete vehicle;
    return 0;
  }
  // Taking a defended craft angers its group and costs one point of reputation. Zeroing the field
  // makes this happen once per craft.
  if (vehicle->VDefender) {
    AngerCreatureGroup(vehicle->VDefender, 0);
    ChangeReputation(vehicle->VDefender, -1);
    vehicle->VDefender = 0;
  }
  RedrawPending = 1;
  EndPlayerTurn();
  return 1;
}

int CGame::LaunchCmd() {
  if (!GameInPlay) return 1;
  PrintMessageNNL("LAUNCH--");
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  // Type 3 flies and type 4 goes into space. Without a craft or a definition the type is 0 and is
  // refused like any other.
  const uint8_t type = vehicle && vehicle->Def ? vehicle->Def->VType : 0;
  if (type != 3 && type != 4) return Refuse(this, "WHAT?");
  const char* name = vehicle->GetName();
  PrintMessage("%s", name ? name : "");
  const int flown = type == 3 ? FlyVehicle(vehicle) : SpaceFlight(vehicle);
  if (!flown) return 0;
  // Tested again because play may have ended during the flight.
  if (GameInPlay) EndPlayerTurn();
  return 1;
}

int CGame::XitCmd() {
  if (!GameInPlay) return 1;
  PrintMessageNNL("X-IT");
  CGVehicle* vehicle = ActivePC ? ActivePC->Vehicle : nullptr;
  if (!vehicle) return Refuse(this, " WHAT?");
  // The craft is left on the party's cell, so that cell must have no entry of its own.
  if (QMap && GetQMapEntry(PartyX, PartyY, 0, 0)) return Refuse(this, " NOT HERE!");
  PrintNewLine();
  if (!LeaveVehicleHere()) return 0;
  // Comes after the craft is left, since a failed exit must not split the party.
  if (PartyList && MapGameData && MapGameData->PartySplit == kSplitAlways) SplitParty(5);
  RedrawPending = 1;
  EndPlayerTurn();
  return 1;
}
