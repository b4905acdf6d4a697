// The stores and repair shops: records, prices and the buying, selling and
// repair dialogues on the current text display.
#include "data/items/store.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list_ex.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/messages.h"

namespace {

// Prices store entries and runs the dialogues for buying, selling and vehicle repair. Entries are
// chosen by their position from 1, and the listing and the final charge use the same GetPrice, so
// both agree. Buy takes payment from the currency and the merchant's credit itself, but only
// reports the chosen goods; Sell reports goods and price and changes neither inventory nor
// currency, so the caller must apply them. RepairVehicles does everything itself, payment and hit
// points included. Amounts are worked out in 64 bits and brought within 32 before they are stored.
constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();
constexpr uint8_t kVehicleItemType = 15;

// For texts printed through %s, where a null pointer is not allowed.
const char* Text(const char* text) { return text ? text : ""; }

// A price in double precision, rounded half up, kept within i32 before it
// is converted: 0 for a base of 0, else 1 at least.
int32_t RoundPrice(int64_t base, double value) {
  if (base == 0) return 0;
  // 2.5 becomes 3, and 0.2 becomes 0, which the next line raises to 1.
  value = std::trunc(value + 0.5);
  if (!(value >= 1.0)) return 1;  // also NaN
  // Converting a double beyond the range of the integer type is undefined, so the limit is applied
  // first.
  if (value >= static_cast<double>(kMaxI32)) return static_cast<int32_t>(kMaxI32);
  return static_cast<int32_t>(value);
}

void PrintIfSet(const char* text) {
  if (text) PrintMessage("%s", text);
}

void PrintOr(const char* text, const char* builtIn) { PrintMessage("%s", text ? text : builtIn); }

// The same percentage rule as the game's CalcPercentOf: the whole part, at least 1.
int64_t PercentOf(int64_t value, int percent) {
  // The fraction is dropped: 50 percent of 25 is 12. 50 percent of 1 would be 0 and is raised to
  // 1.
  int64_t result = static_cast<int64_t>(static_cast<double>(value) * percent * 0.01);
  return result < 1 ? 1 : result;
}

}  // namespace

// Fills a store's text without using it as a printf format, so placeholders that do not match the
// values do no harm. "%s for %d?" with the values Rope and 12 gives "Rope for 12?". A placeholder
// left over when the values run out stays in the text.
std::string FormatStoreText(const char* text, const std::vector<StoreTextValue>& values) {
  std::string out;
  if (!text) return out;
  size_t next = 0;
  for (const char* p = text; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
    } else if ((p[1] == 's' || p[1] == 'd') && next < values.size()) {
      const StoreTextValue& v = values[next++];
      // The value decides how it is printed, not the letter: with a Text it is that text,
      // otherwise its Number, even for %s.
      out += v.Text ? v.Text : std::to_string(v.Number);
      ++p;
    } else {
      out += '%';  // any other sequence stands as it is
    }
  }
  return out;
}

// ---- records ----

CGStoreEntry::~CGStoreEntry() {
  delete[] Name;
  delete[] Message;
}

CGStore::~CGStore() {
  // Each text must be null or its own new[] block; two fields sharing one would free it twice.
  for (char* text : {MenuPrompt, VerifyPrompt, ExitMessage, YesMessage, NoMessage, ListHeader, ClassMessage,
                     RaceMessage, SellHeader})
    delete[] text;
}

// Must come before AddEntry, which refuses entries beyond this capacity. Earlier entries are
// dropped even when n is negative and the call fails.
int CGStore::InitEntries(int16_t n) {
  entries_.clear();
  capacity_ = 0;
  if (n < 0) return 0;
  capacity_ = n;
  return 1;
}

int CGStore::AddEntry(CGStoreEntry** entry) {
  if (GetCount() >= capacity_) return 0;
  auto* made = new (std::nothrow) CGStoreEntry;
  if (!made) return 0;
  entries_.emplace_back(made);
  if (entry) *entry = made;
  return 1;
}

CGStoreEntry* CGStore::GetEntry(int32_t position) const {
  if (position < 1 || position > GetCount()) return nullptr;
  return entries_[static_cast<size_t>(position - 1)].get();
}

CGRepStore::~CGRepStore() {
  // The type list is owned as well as the texts.
  delete Types;
  for (char* text : {HeaderM, PromptM, VerifyM, YesM, NoM, NoneM, InvalidM, NoDamageM, PartialM}) delete[] text;
}

// ---- prices ----

int32_t CGStore::GetPrice(int32_t base, float priceModifier, uint8_t mode) const {
  const double m = UsePriceMod ? static_cast<double>(priceModifier) : 1.0;
  const double f = static_cast<double>(PriceFactor);
  // Modifier and factor work in opposite directions: they raise what the player pays and lower
  // what the player gets. With base 100, SellPercent 50, modifier 1.25 and factor 1, buying costs
  // 125 and selling brings 100 / (2 * 1.25) = 40.
  if (mode == kSelling) return RoundPrice(base, base / ((100.0 / SellPercent) * m * f));
  return RoundPrice(base, base * f * m);
}

int32_t CGPriceSpec::GetPrice(int64_t base, float priceModifier) const {
  const double m = UsePriceMod ? static_cast<double>(priceModifier) : 1.0;
  return RoundPrice(base, static_cast<double>(base) * static_cast<double>(PriceFactor) * m);
}

// ---- buying and selling ----

int CGStore::ListEntries(float priceModifier, uint8_t mode) const {
  int printed = 0;
  for (int32_t pos = 1; pos <= GetCount(); ++pos) {
    const CGStoreEntry* e = GetEntry(pos);
    // Skipped entries keep their position number, so the numbers shown when selling may have gaps
    // but still fit GetEntry.
    if (!e || (mode == kSelling && e->Kind != CGStoreEntry::kItem)) continue;
    PrintMessage("%d: %d %s for %d", pos, e->Amount, Text(e->Name), GetPrice(e->Price, priceModifier, mode));
    ++printed;
  }
  return printed;
}

void CGStore::PrintExit() const { PrintIfSet(ExitMessage); }

bool CGStore::Buy(StoreChoice* choice, int32_t* currency, float priceModifier, CGCreature* merchant) const {
  if (!choice || !currency) {
    PrintMessage("ERROR (CGStore::Buy): Missing parameter");
    return false;
  }
  // Written as a negation so that NaN is refused too.
  if (!(priceModifier > 0.0f)) {
    PrintMessage("ERROR (CGStore::Buy): Price modifer out of range");
    return false;
  }
  // Stays null when the store gives no credit or there is no merchant; credit is then 0 and
  // payment comes from the currency alone.
  CGCreature* creditor = UseCredit && merchant ? merchant : nullptr;
  const int64_t credit = creditor ? creditor->Credit : 0;

  // Without Prompt the first entry is taken and no question is asked.
  int32_t position = 1;
  if (Prompt) {
    // A menu text of the store's own replaces the printed list and the credit line.
    if (MenuPrompt) {
      PrintMessageNNL("%s", MenuPrompt);
    } else {
      PrintIfSet(ListHeader);
      ListEntries(priceModifier, kBuying);
      if (credit) PrintMessage("Credit: %d", static_cast<int>(credit));
      PrintMessageNNL("? ");
    }
    if (!InputInt(&position) || position < 1 || position > GetCount()) {
      PrintExit();
      return false;
    }
  }
  const CGStoreEntry* entry = GetEntry(position);
  // Still needed without Prompt, where a store with no entries has no position 1.
  if (!entry) {
    PrintExit();
    return false;
  }

  int64_t price = GetPrice(entry->Price, priceModifier, kBuying);
  int64_t amount = entry->Amount;
  if (AskQuantity) {
    PrintMessageNNL("How many? ");
    int32_t quantity = 0;
    if (!InputInt(&quantity) || quantity < 1) {
      PrintExit();
      return false;
    }
    // The price was rounded per lot before this: three lots at 2.5 cost 3 * 3 = 9, not 8. The
    // product of two 32-bit values fits in 64 bits, so the limit can be tested afterwards.
    price *= quantity;
    amount *= quantity;
    // A total no 32-bit purse can hold is no purchase.
    if (price > kMaxI32 || amount > kMaxI32 || amount < std::numeric_limits<int32_t>::min()) {
      PrintExit();
      return false;
    }
  }

  if (Verify && VerifyPrompt) {
    // The text receives name, price and amount in this order.
    PrintMessageNNL("%s",
                    FormatStoreText(VerifyPrompt, {{entry->Name, 0}, {nullptr, price}, {nullptr, amount}}).c_str());
    if (!AskYesNo()) {
      PrintIfSet(NoMessage);
      return false;
    }
  }

  if (price != 0) {
    const int64_t atHand = static_cast<int64_t>(*currency) + credit;
    if (credit) PrintMessage("You have already paid %d of %d", static_cast<int>(credit), static_cast<int>(price));
    if (price > atHand) {
      PrintMessage("You don't have that much! (costs %d, you have %d)", static_cast<int>(price),
                   static_cast<int>(std::min<int64_t>(atHand, kMaxI32)));
      // A part payment goes to the merchant as credit for a later visit. With price 100, credit 30
      // and currency 50, accepting leaves credit 80 and currency 0.
      if (creditor && *currency >= 1) {
        PrintMessageNNL("Would you like to pay for some of that now? ");
        if (AskYesNo()) {
          // The merchant's 16-bit credit takes what fits; the rest stays with the player.
          const int64_t room = std::numeric_limits<int16_t>::max() - static_cast<int64_t>(creditor->Credit);
          const int64_t paid = std::max<int64_t>(0, std::min<int64_t>(*currency, room));
          creditor->Credit = static_cast<int16_t>(creditor->Credit + paid);
          *currency = static_cast<int32_t>(*currency - paid);
        }
      }
      // Nothing is bought even after a part payment, so false does not mean that the currency is
      // unchanged.
      return false;
    }
    if (credit > 0) {
      // The credit pays first; what it does not cover comes from the currency,
      // and credit beyond the price stays with the merchant for the next purchase.
      const int64_t fromCredit = std::min(credit, price);
      // Price 100 with credit 30 takes 30 here and 70 from the currency; price 20 leaves credit 10
      // and the currency alone.
      creditor->Credit = static_cast<int16_t>(credit - fromCredit);
      *currency = static_cast<int32_t>(*currency - (price - fromCredit));
    } else {
      *currency = static_cast<int32_t>(*currency - price);
    }
  }

  PrintIfSet(entry->Message);
  PrintIfSet(YesMessage);
  // choice is written only here, so after false it still holds what the caller put there.
  choice->Kind = entry->Kind;
  choice->ID = entry->ID;
  choice->Amount = static_cast<int32_t>(amount);
  return true;
}

int CGStore::Sell(StoreChoice* choice, int32_t* price, float priceModifier, const CPCObject* character) const {
  if (!choice || !price || !character) {
    PrintMessage("ERROR (CGStore::Sell): Missing parameter");
    return 0;
  }
  if (!(priceModifier > 0.0f)) {
    PrintMessage("ERROR (CGStore::Sell): Price modifer out of range");
    return 0;
  }
  if (!character->Inventory) {
    PrintMessage("ERROR (CGStore::Sell): Missing inventory");
    return 0;
  }

  int32_t position = 1;
  if (Prompt) {
    if (MenuPrompt) {
      PrintMessageNNL("%s", MenuPrompt);
    } else {
      PrintIfSet(SellHeader);
      // With no item entries there is nothing to choose, so the dialogue ends before asking.
      if (ListEntries(priceModifier, kSelling) == 0) {
        PrintExit();
        return 0;
      }
      PrintMessageNNL("? ");
    }
    if (!InputInt(&position) || position < 1 || position > GetCount()) {
      PrintExit();
      return 0;
    }
  }
  const CGStoreEntry* entry = GetEntry(position);
  // Only items are bought back: an entry of another kind names no stack.
  if (!entry || entry->Kind != CGStoreEntry::kItem) {
    PrintExit();
    return 0;
  }

  // The entry's ID is the position of the stack in the character's item list.
  const CGItem* item = character->Inventory->Items ? character->Inventory->GetByID(entry->ID) : nullptr;
  if (!item || item->Quantity == 0) {
    PrintMessage("You don't have any!");
    return 0;
  }
  // An entry of no pieces per lot cannot be sold.
  const int64_t lotsHeld = entry->Amount > 0 ? item->Quantity / entry->Amount : 0;
  if (lotsHeld < 1) {
    PrintMessage("You don't have enough!");
    return 0;
  }
  // Goods are sold in whole lots of the entry's Amount. With 12 pieces in lots of 5 the player is
  // told 2; an answer of 3 makes 15 pieces and is refused below. A single lot is sold without
  // asking.
  int64_t lots = 1;
  if (lotsHeld > 1) {
    PrintMessageNNL("How many (you have %d)? ", static_cast<int>(lotsHeld));
    int32_t answer = 0;
    if (!InputInt(&answer) || answer < 1) {
      PrintExit();
      return 0;
    }
    lots = answer;
  }
  const int64_t count = static_cast<int64_t>(entry->Amount) * lots;
  if (count > item->Quantity) {
    PrintMessage("You don't have that many!");
    return 0;
  }
  const uint16_t defID = item->DefID;
  // Only selling the whole stack of an equipped definition is barred: of 3 pieces, 2 may go, since
  // one stays for the character.
  if (count == item->Quantity && defID != 0 &&
      (defID == character->Weapon || defID == character->Armor || defID == character->Shield ||
       defID == character->Ammo)) {
    PrintMessage("In use!  You may not sell this item.");
    return 0;
  }
  const int64_t total = static_cast<int64_t>(GetPrice(entry->Price, priceModifier, kSelling)) * lots;
  if (total > kMaxI32) {
    PrintExit();
    return 0;
  }
  PrintMessage("You sell %d %s for %d", static_cast<int>(count), Text(item->Def ? item->Def->Name : entry->Name),
               static_cast<int>(total));
  *price = static_cast<int32_t>(total);
  choice->Kind = entry->Kind;
  choice->ID = entry->ID;
  choice->Amount = static_cast<int32_t>(count);
  return 1;
}

int CGStore::AskBuyOrSell() const {
  // A store that pays nothing back goes straight to buying.
  if (SellPercent == 0) return 0;
  PrintMessageNNL("Buy or sell? ");
  if (WaitInputKey() == 'S') {
    PrintMessage("SELL");
    return 1;
  }
  PrintMessage("BUY");
  return 0;
}

int CGStore::CheckClassRace(uint16_t classID, uint16_t raceID) const {
  // A store ID of 0 sets no restriction. Class is checked first, so a character failing both sees
  // only the class message.
  if (ClassID && ClassID != classID) {
    PrintMessage("%s", Text(ClassMessage));
    return 0;
  }
  if (RaceID && RaceID != raceID) {
    PrintMessage("%s", Text(RaceMessage));
    return 0;
  }
  return 1;
}

// ---- repairs ----

int CGRepStore::RepairVehicles(int32_t* currency, float priceModifier, CVPList* vehicles, CVPList* items,
                               int16_t partyX, int16_t partyY) {
  // The result is 1 on every path, refusals included, so it does not tell whether a repair was
  // made.
  PrintOr(HeaderM, "Vehicles:");
  if (!vehicles && !items) {
    PrintOr(NoneM, "None");
    return 1;
  }
  auto served = [&](const CGVehicle* v) {
    // Without a type list every vehicle type is served; a definition with no hit points never is.
    return v && v->Def && v->Def->HP > 0 && (!Types || Types->Contains(v->Def->VType));
  };
  std::vector<CGVehicle*> listed;
  for (int32_t i = 1; vehicles && i <= vehicles->GetSize(); ++i) {
    auto* v = static_cast<CGVehicle*>(vehicles->GetList()[i - 1]);
    if (!served(v)) continue;
    listed.push_back(v);
    // The offset is from the party, with y growing to the south: a vehicle at 12,5 and a party at
    // 10,8 print 2E 3N.
    const int dx = v->X - partyX, dy = v->Y - partyY;
    PrintMessage("%d: %s %d/%d (%d%c %d%c)", static_cast<int>(listed.size()), Text(v->GetName()), v->CurHP, v->Def->HP,
                 std::abs(dx), dx >= 0 ? 'E' : 'W', std::abs(dy), dy >= 0 ? 'S' : 'N');
  }
  for (int32_t i = 1; items && i <= items->GetSize(); ++i) {
    auto* item = static_cast<CGItem*>(items->GetList()[i - 1]);
    // Both the item's type and its contents kind must say vehicle before Contents is cast below.
    if (!item || item->Quantity < 1 || !item->Def || item->Def->Type != kVehicleItemType ||
        item->ContentsKind != kVehicleItemType)
      continue;
    auto* v = static_cast<CGVehicle*>(item->Contents);
    if (!served(v)) continue;
    listed.push_back(v);
    PrintMessage("%d: %s %d/%d (inventory)", static_cast<int>(listed.size()), Text(v->GetName()), v->CurHP, v->Def->HP);
  }
  if (listed.empty()) {
    PrintOr(NoneM, "None");
    return 1;
  }
  // A single candidate is taken without asking; otherwise the number typed is its place in listed,
  // which runs on from the map vehicles into the carried ones.
  CGVehicle* vehicle = listed[0];
  if (listed.size() > 1) {
    PrintMessageNNL("%s", PromptM ? PromptM : "Which? ");
    int32_t n = 0;
    if (!InputInt(&n)) {
      PrintOr(NoM, "None");
      return 1;
    }
    if (n < 1 || n > static_cast<int32_t>(listed.size())) {
      PrintOr(InvalidM, "Invalid selection");
      return 1;
    }
    vehicle = listed[static_cast<size_t>(n - 1)];
  }
  const int64_t maxHP = vehicle->Def->HP;
  // A vehicle too badly damaged is turned away: with 80 hit points and MinPercent 25 the limit is
  // 20, so 19 is refused and 20 accepted.
  if (MinPercent && vehicle->CurHP < PercentOf(maxHP, MinPercent)) {
    PrintOr(NoneM, "None");
    return 1;
  }
  // MaxPercent caps how far a repair goes: 75 percent of 80 is 60, so a vehicle at 50 gets 10
  // points.
  const int64_t target = MaxPercent ? PercentOf(maxHP, MaxPercent) : maxHP;
  int64_t hp = target - vehicle->CurHP;
  if (hp <= 0) {
    PrintOr(NoDamageM, MaxPercent ? "No more can be done" : "Not damaged");
    return 1;
  }
  int64_t price = Price.GetPrice(static_cast<int64_t>(PricePerHP) * hp, priceModifier);
  if (VerifyM) {
    PrintMessageNNL("%s", FormatStoreText(VerifyM, {{nullptr, price}}).c_str());
  } else {
    PrintMessageNNL("Cost: %d, pay? ", static_cast<int>(price));
  }
  if (!AskYesNo()) {
    PrintIfSet(NoM);
    return 1;
  }
  // Without a currency only a free repair can go on.
  if (price > 0 && !currency) {
    PrintMessage("You don't have that much! (costs %d, you have no currency)", static_cast<int>(price));
    return 1;
  }
  if (currency && price > *currency) {
    PrintMessage("You don't have that much! (costs %d, you have %d)", static_cast<int>(price), *currency);
    // Also keeps the division below sound: with at least 1 in hand and a price above that, price
    // cannot be 0.
    if (*currency < 1) return 1;
    // Scales the work to the money, rounding down. For 10 points at 40 and 25 in hand, 250 / 40
    // gives 6 points, priced again at 24 when a point costs 4.
    hp = static_cast<int64_t>(*currency) * hp / price;
    if (hp < 1) return 1;
    // Rounding or the minimum price of 1 could lift the new price above what is in hand, so it is
    // capped there.
    price = std::min<int64_t>(Price.GetPrice(static_cast<int64_t>(PricePerHP) * hp, priceModifier), *currency);
    if (PartialM) {
      PrintMessageNNL("%s", FormatStoreText(PartialM, {{nullptr, price}}).c_str());
    } else {
      PrintMessageNNL("Partial work for %d? ", static_cast<int>(price));
    }
    if (!AskYesNo()) {
      PrintOr(NoM, "Canceled");
      return 1;
    }
  }
  if (currency) *currency = static_cast<int32_t>(*currency - price);
  // The sum is limited to what the 16-bit field holds.
  vehicle->CurHP = static_cast<uint16_t>(std::min<int64_t>(vehicle->CurHP + hp, 65535));
  PrintOr(YesM, "Done");
  return 1;
}

void FreeStoreDefs(CVPTList* list) {
  if (!list) return;
  for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
    void* record = list->Get(pos);
    if (!record) continue;
    // The records are untyped pointers, so the tag alone decides which destructor runs. Any tag
    // other than kRepStoreTag is deleted as a CGStore; a new kind of record needs its own branch.
    if (list->GetTag(pos) == kRepStoreTag) {
      delete static_cast<CGRepStore*>(record);
    } else {
      delete static_cast<CGStore*>(record);
    }
    // Clears the slot so that the list holds no pointer to a deleted record when it is deleted
    // itself.
    list->Set(pos, nullptr, 0);
  }
  delete list;
}
