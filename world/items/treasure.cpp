// Treasure: the simple and the extended tables applied to the active
// character's inventory, a container or the ground, with their messages.
#include <cctype>
#include <string>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/treasure_ex_table.h"
#include "data/items/treasure_table.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// Turns a treasure number into items, gold and messages. GiveTreasure is the entry point: without
// extended tables it falls back on ApplyTreasure, which walks one simple table, otherwise it
// starts the recursive ApplyTreasureTableEx. The nested calls share one gold sum and one nothing
// flag by pointer, so GiveTreasure can print the closing line once, after the outermost call.
// Amounts are split into what the target can hold and an excess placed elsewhere. The kind and
// Verbosity only choose the wording.
enum : uint8_t { kAward = 1, kKill = 2, kOpened = 3 };
// Compared with Def->Type to pick the wording, and to tell gold that is summed from items that are
// named one by one.
enum : uint16_t { kGoldType = 1, kWeaponType = 6, kArmorType = 7 };
// The depth limit alone does not bound the work: a table that applies its sub-table 10 times, four
// levels down, needs 10 + 100 + 1000 + 10000 = 11110 nested calls. This budget stops it.
constexpr uint32_t kMaxNestedTableCalls = 10000;

// A null text gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives an empty string instead of null, so the result can go straight to a %s or into a
// std::string.
const char* NameOf(const CGItem* item) { return item && item->Def && item->Def->Name ? item->Def->Name : ""; }

}  // namespace

// Returns 1 also when there was nothing to give, and 0 only when applying a table failed. Without
// extended tables the arguments table, container and capacity have no effect.
int CGame::GiveTreasure(uint16_t number, CGTreasureExTable* table, uint8_t kind, CIContainer* container,
                        int32_t capacity) {
  if (!TreasureExTables) return ApplyTreasure(number, kind);
  // No number and no table is an ordinary empty reward. It must be caught here, because
  // ApplyTreasureTableEx reports the same input as an invalid table.
  if (number == 0 && !table) {
    if (kind == kAward || kind == kOpened) {
      if (Verbosity == 1) {
        PrintNewLine();
      } else {
        PrintMessage("You gain: Nothing!");
      }
    }
    return 1;
  }
  int32_t gold = 0;
  uint8_t nothing = 1;
  // A failure returns before the closing line is printed. What earlier entries already handed out
  // stays with the party.
  if (!ApplyTreasureTableEx(0, number, table, kind, &gold, &nothing, container, capacity)) return 0;
  if (Verbosity == 1) {
    // The precision of 2 pads with a zero: 5 gold prints as +05, and a kill without gold still
    // prints +00.
    if (kind == kKill) PrintMessageNNL("--GOLD+%.2d", gold);
    if (kind == kOpened && nothing) PrintMessageNNL("It is empty! ");
  } else if ((kind == kAward || kind == kOpened) && nothing) {
    PrintMessage("You gain: Nothing!");
  }
  return 1;
}

int CGame::GiveKillTreasure(const CGCreature* creature) {
  // No creature, no definition or VehicleFireOn means no reward, which counts as success.
  if (!creature || !creature->Def || VehicleFireOn) return 1;
  return GiveTreasure(creature->Def->Treasure, nullptr, kKill, nullptr);
}

int CGame::GiveContainerTreasure(CGItem* chest) {
  if (!chest || !chest->Def) return 1;
  // A RefID set on the chest itself wins over the treasure number of its definition.
  const uint16_t number = chest->RefID ? chest->RefID : chest->Def->ITreasure;
  // Contents is cast only after ContentsKind confirmed what it points to. A table found here takes
  // precedence over the number.
  auto* own = chest->ContentsKind == kItemTypeContainer ? static_cast<CGTreasureExTable*>(chest->Contents) : nullptr;
  return GiveTreasure(number, own, kOpened, nullptr);
}

// Rewards go into cargo when it is given, otherwise to the active character's inventory. Creatures
// marked kNoGroupRewards yield nothing, and that is no error.
int CGame::GiveGroupTreasure(uint16_t number, uint8_t crFlags2, CIContainer* cargo) {
  if (crFlags2 & CGCreature::kNoGroupRewards) return 1;
  if (GiveTreasure(number, nullptr, kKill, cargo)) return 1;
  if (Verbosity == 1) PrintNewLine();
  PrintMessage("WARNING (ZoomAttackResult): Could not apply group treasure");
  return 0;
}

// Applies each entry of one simple table on its own: a failed entry makes the result 0, but the
// loop goes on and the remaining entries are still granted.
int CGame::ApplyTreasure(uint16_t number, uint8_t kind) {
  if (number == 0) {
    if (kind == kAward || kind == kOpened) {
      if (Verbosity == 1) {
        PrintNewLine();
      } else {
        PrintMessage("You gain: Nothing!");
      }
    }
    return 1;
  }
  // Error lines begin a line of their own at verbosity 1, where rewards run on.
  auto lead = [this] {
    if (Verbosity == 1) PrintNewLine();
  };
  if (!TreasureTables) {
    lead();
    PrintMessage("ERROR (ApplyTreasure): Missing treasure definitions");
    return 0;
  }
  // Table numbers start at 1 and list positions at 0. Number 0 has already returned above, so
  // number - 1 cannot wrap.
  auto* table = number <= TreasureTables->GetSize()
                    ? static_cast<CGTreasureTable*>(TreasureTables->GetList()[number - 1])
                    : nullptr;
  if (!table) {
    lead();
    PrintMessage("ERROR (ApplyTreasure): Missing treasure table %d", number);
    return 0;
  }
  int result = 1;
  // Summed in 64 bits, since several large entries together can exceed an int. The sum is capped
  // only when it is printed.
  int64_t gold = 0;
  bool gained = false;
  for (int32_t i = 0; i < table->GetCount(); ++i) {
    const CGTreasureEntry* entry = table->GetEntry(i);
    if (!entry || entry->TreasureID == 0) continue;
    const int amount = entry->Roll();
    if (amount <= 0) continue;
    CGItem* item = GetInvItemObj(entry->TreasureID);
    if (!item) {
      lead();
      PrintMessage("ERROR (ApplyTreasure): Could not get item %d", entry->TreasureID);
      result = 0;
      continue;
    }
    // Splits the amount: of 10 pieces with over = 3, three go to the ground and seven into the
    // inventory.
    const int32_t over = OverMaxInvItem(item, amount);
    if (over > 0) {
      if (CreateGroundItem(entry->TreasureID, over)) {
        // Ground items get no line of their own, but they do keep "Nothing!" from being printed at
        // the end.
        gained = true;
      } else {
        lead();
        PrintMessage("ERROR (ApplyTreasure): Could not create ground item %s", NameOf(item));
        result = 0;
      }
    }
    const int32_t rest = amount - over;
    if (rest <= 0) continue;
    ApplyIncInvItem(item, rest, 0, nullptr);
    gained = true;
    const uint16_t type = item->Def ? item->Def->Type : 0;
    if (Verbosity == 1) {
      if (kind == kKill) {
        // Gold from a kill is only added up here, so that several gold entries end as a single
        // --GOLD+ part after the loop.
        if (type == kGoldType) {
          gold += rest;
        } else {
          PrintMessageNNL("--%s+%.2d", NameOf(item), rest);
        }
      } else if (kind == kOpened) {
        if (type == kGoldType) {
          PrintMessage("It contains %s!", Lower(NameOf(item)).c_str());
        } else if (type == kWeaponType) {
          PrintMessage("It contains a weapon");
        } else if (type == kArmorType) {
          PrintMessage("It contains armour");
        } else {
          PrintMessage(rest == 1 ? "It contains an item" : "It contains items");
        }
      } else {
        PrintMessage("You gain: %s", NameOf(item));
      }
    } else {
      PrintMessage("You gain: %s: %d", NameOf(item), rest);
    }
  }
  if (Verbosity == 1) {
    if (kind == kKill) PrintMessageNNL("--GOLD+%.2d", static_cast<int>(gold > INT32_MAX ? INT32_MAX : gold));
  } else if ((kind == kAward || kind == kOpened) && !gained) {
    PrintMessage("You gain: Nothing!");
  }
  return result;
}

// Returns 0 at the first failure, which unwinds through all levels. A given table is used directly
// and number then serves only the messages. The caller sets gold to 0 and nothing to 1 before the
// outermost call.
int CGame::ApplyTreasureTableEx(uint8_t depth, uint16_t number, CGTreasureExTable* table, uint8_t kind, int32_t* gold,
                                uint8_t* nothing, CIContainer* container, int32_t capacity) {
  // Error lines begin a line of their own at verbosity 1, where rewards run on.
  auto lead = [this] {
    if (Verbosity == 1) PrintNewLine();
  };
  // Only the outermost call refills the budget. Every nested call takes one from it, whichever
  // branch it belongs to.
  if (depth == 0) {
    TreasureCallsLeft = kMaxNestedTableCalls;
  } else if (TreasureCallsLeft == 0) {
    PrintMessage("ERROR (ApplyTreasureTableEx): Too many recursive calls");
    return 0;
  } else {
    --TreasureCallsLeft;
  }
  // Stops tables that call themselves. It also keeps the uint8_t depth from wrapping round to 0,
  // which would refill the budget.
  if (depth >= 64) {
    PrintMessage("ERROR (ApplyTreasureTableEx): Too many recursive calls");
    return 0;
  }
  if (number == 0 && !table) {
    PrintMessage("ERROR (ApplyTreasureTableEx): Invalid table");
    return 0;
  }
  if (!gold || !nothing) {
    PrintMessage("ERROR (ApplyTreasureTableEx): Missing parameter(s)");
    return 0;
  }
  if (!table) {
    table = TreasureExTables && number <= TreasureExTables->GetSize()
                ? static_cast<CGTreasureExTable*>(TreasureExTables->GetList()[number - 1])
                : nullptr;
    if (!table) {
      PrintMessage("ERROR (ApplyTreasureTableEx): Missing treasure table %d", number);
      return 0;
    }
  }

  // One entry: a sub-table applied amount times, or the amount of an item.
  auto apply = [&](const CGTreasureExEntry* entry) -> bool {
    // Rolled once per entry. For a sub-table it is the number of repeats, for an item the number
    // of pieces.
    const int amount = entry->GetAmount();
    if (amount <= 0) return true;
    if (entry->Kind == CGTreasureExEntry::kSubTable) {
      for (int n = 0; n < amount; ++n) {
        // Each repeat is a full call of its own, so chances are rolled and a SELECT entry is
        // picked anew every time.
        if (!ApplyTreasureTableEx(static_cast<uint8_t>(depth + 1), entry->ID, nullptr, kind, gold, nothing, container,
                                  capacity))
          return false;
      }
      return true;
    }
    if (entry->ID == 0) return true;
    CGItem* item = nullptr;
    int32_t excess = 0;
    // With a container the item is a new object that must be deleted here on each path where the
    // container does not take it. The inventory's object is never deleted here.
    if (container) {
      item = CreateItem(entry->ID);
      if (!item) {
        lead();
        PrintMessage("ERROR (ApplyTreasureTableEx): Could not create item %d", entry->ID);
        return false;
      }
      excess = container->GetExcess(item->Def, amount, capacity);
    } else {
      item = GetInvItemObj(entry->ID);
      if (!item) {
        lead();
        PrintMessage("ERROR (ApplyTreasureTableEx): Could not get item %d", entry->ID);
        return false;
      }
      excess = OverMaxInvItem(item, amount);
    }
    // Name and type are taken now, so that the messages below need not touch an item that the
    // container may hold by then.
    const std::string name = NameOf(item);
    const uint16_t type = item->Def ? item->Def->Type : 0;
    if (excess > 0) {
      // The excess can be larger than the amount. With amount 10 and excess 12, ten are placed and
      // rest becomes -2, which the test below treats as nothing left.
      if (!PlaceOverflowItem(item->Def, excess > amount ? amount : excess)) {
        lead();
        PrintMessage("ERROR (ApplyTreasureTableEx): Could not place overflow item %s", name.c_str());
        if (container) delete item;
        return false;
      }
      *nothing = 0;
    }
    const int32_t rest = amount - excess;
    if (rest <= 0) {
      if (container) delete item;  // a made item that went elsewhere whole
      return true;
    }
    if (container) {
      item->Quantity = rest;
      // The quantity is set before Add, which has to see the real count. If Add refuses, the item
      // is still owned here.
      if (!container->Add(item, capacity)) {
        delete item;
        lead();
        PrintMessage("ERROR (ApplyTreasureTableEx): Could not create item %d", entry->ID);
        return false;
      }
    } else {
      ApplyIncInvItem(item, rest, 0, nullptr);
    }
    *nothing = 0;
    if (Verbosity == 1) {
      if (kind == kKill) {
        // The sum is capped at INT32_MAX and printed by GiveTreasure, not here.
        if (type == kGoldType) {
          *gold = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(*gold) + rest, INT32_MAX));
        } else {
          PrintMessageNNL("--%s+%.2d", name.c_str(), rest);
        }
      } else if (kind == kOpened) {
        if (type == kGoldType) {
          PrintMessage("It contains %s! (%d)", Lower(name.c_str()).c_str(), rest);
        } else if (type == kWeaponType) {
          PrintMessage("It contains a weapon (%s)", name.c_str());
        } else if (type == kArmorType) {
          PrintMessage("It contains armour (%s)", name.c_str());
        } else {
          PrintMessage(rest >= 2 ? "It contains items (%s)" : "It contains an item (%s)", name.c_str());
        }
      } else {
        PrintMessage("You gain: %s", name.c_str());
      }
    } else if (rest > 1) {
      PrintMessage("You gain: %s: %d", name.c_str(), rest);
    } else {
      PrintMessage("You gain: %s", name.c_str());
    }
    return true;
  };

  // A SELECT table applies exactly one entry, with no chance check here. Any other table goes
  // through all its entries below, so it can yield several or none.
  if (table->Kind == CGTreasureExTable::kSELECT) {
    const CGTreasureExEntry* entry = table->Select();
    if (!entry) {
      PrintMessage("ERROR (ApplyTreasureTableEx): Could not get entry for SELECT table %d", number);
      return 0;
    }
    return apply(entry) ? 1 : 0;
  }
  for (int32_t i = 0; i < table->GetSize(); ++i) {
    const CGTreasureExEntry* entry = table->GetEntry(i);
    if (!entry) continue;
    // kAlways entries skip the chance roll.
    if (entry->Kind != CGTreasureExEntry::kAlways && !entry->CheckChance()) continue;
    if (!apply(entry)) return 0;
  }
  return 1;
}
