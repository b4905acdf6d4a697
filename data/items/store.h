// The stores and repair shops of stores.dat: CGStore with its entries and
// its buying and selling dialogues, CGRepStore with its price rule and its
// repair dialogue, their loader and free routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/lists/block_pool.h"

class CBListEx;
class CGCreature;
class CPCObject;
class CVPList;
class CVPTList;

// Tags of the store list's records.
enum : uint16_t { kStoreTag = 0, kRepStoreTag = 1 };

// What a dialogue hands over: the kind (ITEM 1, XHP 2, VEHICLE 3, FLAG 4,
// ATTRIB 5), its number and how many.
struct StoreChoice {
  uint16_t Kind = 0;
  uint16_t ID = 0;
  int32_t Amount = 0;
};

// A store file holds thousands of entries, so they come from a pool of
// blocks; each is still made with new and freed with delete.
class CGStoreEntry {
 public:
  enum : uint16_t { kItem = 1, kXHP = 2, kVehicle = 3, kFlag = 4, kAttrib = 5 };

  CGStoreEntry() = default;
  ~CGStoreEntry();
  CGStoreEntry(const CGStoreEntry&) = delete;
  CGStoreEntry& operator=(const CGStoreEntry&) = delete;

  uint16_t Kind = 0;
  uint16_t ID = 0;
  int32_t Price = 0;
  int32_t Amount = 0;
  char* Name = nullptr;     // owned
  char* Message = nullptr;  // owned; null for none

  static void* operator new(size_t size) { return PooledNew<CGStoreEntry>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    return PooledNew<CGStoreEntry>(size, tag);
  }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CGStoreEntry>(p, size); }
};

class CGStore {
 public:
  enum : uint8_t { kBuying = 0, kSelling = 1 };

  CGStore() = default;
  ~CGStore();
  CGStore(const CGStore&) = delete;
  CGStore& operator=(const CGStore&) = delete;

  // n empty entry slots (earlier entries are deleted); 0 for n < 0. The
  // slots are a limit: they are made as entries come.
  int InitEntries(int16_t n);
  // A new entry in the next slot; 0 when every slot is used.
  int AddEntry(CGStoreEntry** entry);
  int16_t GetCapacity() const { return capacity_; }
  int16_t GetCount() const { return static_cast<int16_t>(entries_.size()); }
  // 1-based position; null for an empty or missing slot.
  CGStoreEntry* GetEntry(int32_t position) const;

  // The price of a base amount: mode kSelling the store's buying-back price,
  // else the selling price. 0 for a base of 0, else at least 1.
  int32_t GetPrice(int32_t base, float priceModifier, uint8_t mode) const;
  // "%d: %d %s for %d" per entry (in selling mode ITEM entries only, still
  // numbered by position); the number of lines printed.
  int ListEntries(float priceModifier, uint8_t mode) const;
  // The buying dialogue; true when something was bought. currency is the
  // gold at hand, paid from; a merchant holds the credit of a credit store.
  bool Buy(StoreChoice* choice, int32_t* currency, float priceModifier, CGCreature* merchant) const;
  // The selling dialogue; 1 when a sale was agreed (the caller takes the
  // items and pays *price).
  int Sell(StoreChoice* choice, int32_t* price, float priceModifier, const CPCObject* character) const;
  // 0 buy, 1 sell; a store that buys nothing gives 0 without asking.
  int AskBuyOrSell() const;
  // 1 when a character of this class and race may shop here; else the
  // store's refusal is printed and 0.
  int CheckClassRace(uint16_t classID, uint16_t raceID) const;

  uint8_t UsePriceMod = 1;
  float PriceFactor = 1.0f;
  uint8_t Prompt = 1;
  char* MenuPrompt = nullptr;
  uint8_t Verify = 1;
  char* VerifyPrompt = nullptr;  // data: "%s" and "%d" take name, price, amount in order
  uint8_t AskQuantity = 0;
  char* ExitMessage = nullptr;
  char* YesMessage = nullptr;
  char* NoMessage = nullptr;
  char* ListHeader = nullptr;
  uint8_t UseCredit = 0;
  uint16_t ClassID = 0;
  char* ClassMessage = nullptr;
  uint16_t RaceID = 0;
  char* RaceMessage = nullptr;
  uint8_t SellPercent = 0;
  char* SellHeader = nullptr;

 private:
  void PrintExit() const;

  std::vector<std::unique_ptr<CGStoreEntry>> entries_;
  int16_t capacity_ = 0;
};

// A price rule: the base times the factor and (when used) the modifier.
struct CGPriceSpec {
  int32_t GetPrice(int64_t base, float priceModifier) const;

  uint8_t UsePriceMod = 1;
  float PriceFactor = 1.0f;
};

class CGRepStore {
 public:
  CGRepStore() = default;
  ~CGRepStore();
  CGRepStore(const CGRepStore&) = delete;
  CGRepStore& operator=(const CGRepStore&) = delete;

  // The repair dialogue over the map's vehicles and those carried as items;
  // currency may be null (the character has none). Always 1.
  int RepairVehicles(int32_t* currency, float priceModifier, CVPList* vehicles, CVPList* items, int16_t partyX,
                     int16_t partyY);

  CGPriceSpec Price;
  int16_t PricePerHP = 0;
  uint8_t MinPercent = 0;
  uint16_t MaxPercent = 0;
  CBListEx* Types = nullptr;  // owned; null serves every type
  char* HeaderM = nullptr;
  char* PromptM = nullptr;
  char* VerifyM = nullptr;  // data: "%d" takes the price
  char* YesM = nullptr;
  char* NoM = nullptr;
  char* NoneM = nullptr;
  char* InvalidM = nullptr;
  char* NoDamageM = nullptr;
  char* PartialM = nullptr;  // data: "%d" takes the price
};

// One value of a data text's place holders.
struct StoreTextValue {
  const char* Text = nullptr;  // printed as it is when set
  int64_t Number = 0;
};

// A text from the data with place holders: each "%s" or "%d" takes the next
// value (whatever its kind), "%%" gives "%", and any other "%" sequence, or a
// place holder beyond the values, stands as it is. Never a format string.
std::string FormatStoreText(const char* text, const std::vector<StoreTextValue>& values);

int LoadStoreDefs(CVPTList** list, const char* path);
int LoadStoreDefsDefault(CVPTList** list, uint16_t scenarioNum);
// Deletes every store and repair shop by its tag, then the list.
void FreeStoreDefs(CVPTList* list);
