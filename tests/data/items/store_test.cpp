// Stores and repair shops: stores.dat, prices, and the buying, selling and
// repair dialogues answered by keys.
#include "data/items/store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list_ex.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/messages.h"
#include "framework/text_console_fixture.h"
#include "support/scenario_dir.h"
#include "support/text_match.h"

using testsupport::Has;

namespace {

// Runs stores and repair shops from their data file to the finished dialogue. A test writes a
// stores.dat text into a scenario directory, Load parses it into a tagged list, and the test then
// works on the record at one ID. Answers are queued with Keys before the call that reads them, and
// results are checked in the display's text, the purse and the records. The list owns the records,
// so a pointer from Load is good only until the next Load or TearDown.
class StoreTest : public TextConsoleTest {
 protected:
  void SetUp() override {
    TextConsoleTest::SetUp();
    td = MakeDisplay(80, 25, 400);
    MakeCurrent(td.get());
  }
  void TearDown() override {
    // Also runs after tests that never load a file, so FreeStoreDefs has to accept null.
    FreeStoreDefs(stores);
    TextConsoleTest::TearDown();
  }
  std::vector<std::string> Lines() const { return td->GetRingText(); }
  bool Shows(const std::string& text) const { return Has(Lines(), text); }

  // Loads DATA1\stores.dat; the store or shop at id.
  template <typename Record>
  Record* Load(const std::string& text, int id) {
    dir.Write("stores.dat", text);
    FreeStoreDefs(stores);
    // Reset at once, so that a load that fails cannot leave TearDown a list that was already
    // freed.
    stores = nullptr;
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. A failed load goes on
    // to return null, which callers catch with ASSERT_NE.
    EXPECT_EQ(LoadStoreDefsDefault(&stores, 1), 1);
    // The cast is unchecked: the caller must name the type that really stands at id. The list's
    // tag tells a store from a repair shop.
    return stores ? static_cast<Record*>(stores->Get(id)) : nullptr;
  }

  testsupport::ScenarioDir dir;
  std::unique_ptr<CTextDisplay> td;
  CVPTList* stores = nullptr;
};

TEST_F(StoreTest, EveryKeyOfStoresDatReachesItsField) {
  // One store and one repair shop use the keys, with slot 2 left undefined. The NONSENSE: line
  // shows that an unknown key is skipped without failing the load.
  CGStore* s = Load<CGStore>(
      "LIST: 3\n"
      "DEF-USECREDIT: 1\n"
      "STORE: 1 4 1.5\n"
      "E: ITEM 7 10 2 \"Bread\" \"Fresh!\"\n"
      "E: 4 12 5 1 \"A map\" <NULL>\n"
      "E: FLAG 3 5 1 \"Blessing\"\n"
      "USEPRICEMOD: 0\n"
      "USECREDIT: 0\n"
      "SELL: 50\n"
      "EMESSAGE: \"Bye.\"\n"
      "YMESSAGE: \"Thanks.\"\n"
      "NMESSAGE: \"Pity.\"\n"
      "MPROMPT: \"Choose: \"\n"
      "VPROMPT: \"%s for %d (%d)? \"\n"
      "LHEADER: \"For sale:\"\n"
      "SELLHEADER: \"We buy:\"\n"
      "PROMPT: 0 0\n"
      "CLASS: 2 \"Fighters only\" \"unused\"\n"
      "RACE: 3 \"Elves only\"\n"
      "NONSENSE: 1 2 3\n"
      "REPSTORE: 3 4\n"
      "USEPRICEMOD: 0\n"
      "PRICEMOD: 2.5\n"
      "TYPES: 2 1 5\n"
      "MAXP: 80\n"
      "MINP: 10\n"
      "HEADERM: \"H\"\nPROMPTM: \"P\"\nVERIFYM: \"V\"\nYESM: \"Y\"\nNOM: \"N\"\nNONEM: \"O\"\n"
      "INVALIDM: \"I\"\nNODAMAGEM: \"D\"\nPARTIALM: \"A\"\n",
      1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(stores->GetTag(1), kStoreTag);
  EXPECT_FLOAT_EQ(s->PriceFactor, 1.5f);
  // The capacity comes from the STORE: line, while the count grows with each E: line. Here one of
  // the four slots stays unused.
  EXPECT_EQ(s->GetCapacity(), 4);
  ASSERT_EQ(s->GetCount(), 3);
  const CGStoreEntry* bread = s->GetEntry(1);
  EXPECT_EQ(bread->Kind, CGStoreEntry::kItem);
  EXPECT_EQ(bread->ID, 7);
  EXPECT_EQ(bread->Price, 10);
  EXPECT_EQ(bread->Amount, 2);
  EXPECT_STREQ(bread->Name, "Bread");
  EXPECT_STREQ(bread->Message, "Fresh!");
  EXPECT_EQ(s->GetEntry(2)->Kind, 4);  // a number for the kind word
  // A message written as <NULL> and one left out altogether, as in the third entry, both end up as
  // a null pointer.
  EXPECT_EQ(s->GetEntry(2)->Message, nullptr);
  EXPECT_EQ(s->GetEntry(3)->Kind, CGStoreEntry::kFlag);
  EXPECT_EQ(s->GetEntry(3)->Message, nullptr);
  EXPECT_EQ(s->UsePriceMod, 0);
  // The store's own USECREDIT: 0 wins over the DEF-USECREDIT: 1 given before it.
  EXPECT_EQ(s->UseCredit, 0);
  EXPECT_EQ(s->SellPercent, 50);
  EXPECT_STREQ(s->ExitMessage, "Bye.");
  EXPECT_STREQ(s->YesMessage, "Thanks.");
  EXPECT_STREQ(s->NoMessage, "Pity.");
  EXPECT_STREQ(s->MenuPrompt, "Choose: ");
  EXPECT_STREQ(s->VerifyPrompt, "%s for %d (%d)? ");
  EXPECT_STREQ(s->ListHeader, "For sale:");
  EXPECT_STREQ(s->SellHeader, "We buy:");
  EXPECT_EQ(s->Prompt, 0);
  EXPECT_EQ(s->Verify, 0);
  EXPECT_EQ(s->AskQuantity, 0);  // not given: the default
  EXPECT_EQ(s->ClassID, 2);
  EXPECT_STREQ(s->ClassMessage, "Fighters only");
  EXPECT_EQ(s->RaceID, 3);
  EXPECT_STREQ(s->RaceMessage, "Elves only");

  EXPECT_EQ(stores->Get(2), nullptr);
  // The tag is asserted before the cast, since a wrong cast would read the shop through the layout
  // of a store.
  ASSERT_EQ(stores->GetTag(3), kRepStoreTag);
  auto* r = static_cast<CGRepStore*>(stores->Get(3));
  EXPECT_EQ(r->PricePerHP, 4);
  EXPECT_EQ(r->Price.UsePriceMod, 0);
  EXPECT_FLOAT_EQ(r->Price.PriceFactor, 2.5f);
  ASSERT_NE(r->Types, nullptr);
  // The first number of TYPES: is how many follow, so "2 1 5" holds the types 1 and 5.
  EXPECT_EQ(r->Types->count, 2);
  EXPECT_TRUE(r->Types->Contains(5));
  EXPECT_EQ(r->MaxPercent, 80);
  EXPECT_EQ(r->MinPercent, 10);
  for (const char* t :
       {r->HeaderM, r->PromptM, r->VerifyM, r->YesM, r->NoM, r->NoneM, r->InvalidM, r->NoDamageM, r->PartialM})
    EXPECT_NE(t, nullptr);
  EXPECT_STREQ(r->PartialM, "A");

  // DEF-USECREDIT gives its value to the stores after it; a bare key changes nothing.
  s = Load<CGStore>("LIST: 2\nSTORE: 1 1\nDEF-USECREDIT: 1\nSTORE: 2 1\nSELL:\nPROMPT: 1\n", 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->UseCredit, 1);
  EXPECT_EQ(s->SellPercent, 0);
  // STORE: 2 1 gives no third number, so the factor stays at 1.
  EXPECT_FLOAT_EQ(s->PriceFactor, 1.0f);
  EXPECT_EQ(static_cast<CGStore*>(stores->Get(1))->UseCredit, 0);
}

TEST_F(StoreTest, EveryFaultOfStoresDatFailsTheLoad) {
  const char* const kBroken[] = {
      "STORE: 1 2\n",                                                     // before LIST:
      "REPSTORE: 1 2\n",                                                  // before LIST:
      "LIST: -1\n",                                                       // no list
      "LIST: 2\nSTORE: 3 1\n",                                            // outside the list
      "LIST: 2\nSTORE: 0 1\n",                                            // outside the list
      "LIST: 2\nSTORE: 1 -1\n",                                           // cannot be sized
      "LIST: 2\nE: ITEM 1 1 1 \"A\"\n",                                   // an entry before any store
      "LIST: 2\nSTORE: 1 1\nE: ITEM 1 1 1 \"A\"\nE: ITEM 2 1 1 \"B\"\n",  // every slot used
      "LIST: 2\nSELL: 50\n",                                              // a store line before any store
  };
  for (const char* text : kBroken) {
    SCOPED_TRACE(text);
    dir.Write("stores.dat", text);
    // A pointer that is not null and must never be followed. It proves that a failed load
    // overwrites the caller's variable with null instead of leaving it as it was.
    CVPTList* list = reinterpret_cast<CVPTList*>(1);
    EXPECT_EQ(LoadStoreDefsDefault(&list, 1), 0);
    EXPECT_EQ(list, nullptr);
  }
  CVPTList* list = nullptr;
  EXPECT_EQ(LoadStoreDefsDefault(&list, 4), 0);  // no file
}

// Words are matched whole and in their case; a shop's keys on a store and a
// store's keys on a shop change nothing; the failure names the line's word.
TEST_F(StoreTest, WordsNearAKeyAndTheOtherRecordsKeysChangeNothing) {
  // The near misses are lower case, a missing or doubled colon and a doubled letter. The load
  // still succeeds, so a mistyped key in a data file is dropped without an error. The keys of the
  // other record type are spelled correctly but stand under the wrong record.
  CGStore* s = Load<CGStore>(
      "LIST: 3\n"
      "list: 9\nLIST 9\nDEF-USECREDIT 1\ndef-usecredit: 1\n"
      "STORE: 1 2\n"
      "e: ITEM 7 10 2 \"x\"\nE ITEM 7 10 2 \"x\"\nEE: ITEM 7 10 2 \"x\"\n"
      "sell: 50\nSELL 50\nSELL:: 50\nEMESSAGE \"x\"\nemessage: \"x\"\nCLASS 2 \"x\"\nRACE:: 3 \"x\"\n"
      "MAXP: 80\nMINP: 10\nPRICEMOD: 2.5\nHEADERM: \"H\"\nTYPES: 2 1 5\n"
      "STORE 2 1\nstore: 2 1\nREPSTORE 3 4\n"
      "REPSTORE: 3 4\n"
      "maxp: 80\nMAXP 80\nSELL: 50\nEMESSAGE: \"x\"\nE: ITEM 7 10 2 \"x\"\nPROMPT: 1 1 1\nTYPES 2 1 5\n",
      1);
  ASSERT_NE(s, nullptr);
  // Also shows that the E: line under the repair shop did not reach back to the store defined
  // before it.
  EXPECT_EQ(s->GetCount(), 0);
  EXPECT_EQ(s->UseCredit, 0);
  EXPECT_EQ(s->SellPercent, 0);
  EXPECT_EQ(s->ExitMessage, nullptr);
  EXPECT_EQ(s->ClassID, 0);
  EXPECT_EQ(s->RaceID, 0);
  EXPECT_FLOAT_EQ(s->PriceFactor, 1.0f);
  // STORE without its colon and store: in lower case both name ID 2, and neither creates a record.
  EXPECT_EQ(stores->Get(2), nullptr);
  ASSERT_EQ(stores->GetTag(3), kRepStoreTag);
  auto* r = static_cast<CGRepStore*>(stores->Get(3));
  EXPECT_EQ(r->MaxPercent, 0);
  EXPECT_EQ(r->Types, nullptr);
  EXPECT_EQ(r->HeaderM, nullptr);

  struct Broken {
    const char* text;
    const char* message;
  };
  // SELL: and MAXP: are ignored under the other kind of record, but with no record at all they
  // stop the load.
  const Broken kBroken[] = {
      {"LIST: 2\nSELL: 50\n", "ERROR (LoadStoreDefs): Could not read the line beginning SELL:"},
      {"LIST: 2\nMAXP: 50\n", "ERROR (LoadStoreDefs): Could not read the line beginning MAXP:"},
      {"STORE: 1 2\n", "ERROR (LoadStoreDefs): Could not read the line beginning STORE:"},
      {"LIST: 2\nSTORE: 1 1\nE: ITEM 1 1 1 \"A\"\nE: ITEM 2 1 1 \"B\"\n",
       "ERROR (LoadStoreDefs): Could not read the line beginning E:"},
  };
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.text);
    dir.Write("stores.dat", b.text);
    // Without this a message printed for an earlier case could satisfy the check.
    ClearPrintedLines();
    CVPTList* list = nullptr;
    EXPECT_EQ(LoadStoreDefsDefault(&list, 1), 0);
    EXPECT_TRUE(Has(PrintedLines(), b.message));
  }
}

TEST_F(StoreTest, PricesFollowFactorModifierAndSellPercentage) {
  struct Case {
    float factor;
    uint8_t usePriceMod;
    uint8_t sell;
    int32_t base;
    float modifier;
    uint8_t mode;
    int32_t price;
  };
  // Buying multiplies base, factor and, if enabled, modifier: 10 * 0.945 = 9.45 gives 9. Selling
  // takes the percentage as well: 50% of 10 is 5, and 10% of 1 is 0.1, which is raised to 1. A
  // base of 0 stays 0 either way, so the minimum does not put a price on free goods.
  const Case kCases[] = {
      {1.5f, 1, 0, 10, 1.0f, CGStore::kBuying, 15},
      {1.0f, 0, 0, 10, 2.0f, CGStore::kBuying, 10},  // the modifier is ignored
      {1.0f, 1, 0, 10, 0.945f, CGStore::kBuying, 9},
      {1.0f, 1, 50, 10, 1.0f, CGStore::kSelling, 5},
      {1.0f, 1, 10, 1, 1.0f, CGStore::kSelling, 1},  // never below 1
      {1.0f, 1, 50, 0, 1.0f, CGStore::kSelling, 0},
      {1.0f, 1, 0, 0, 1.0f, CGStore::kBuying, 0},
      {1000.0f, 1, 0, 2000000000, 1.0f, CGStore::kBuying, 2147483647},  // clamped, not wrapped
  };
  for (const Case& c : kCases) {
    CGStore s;
    s.PriceFactor = c.factor;
    s.UsePriceMod = c.usePriceMod;
    s.SellPercent = c.sell;
    EXPECT_EQ(s.GetPrice(c.base, c.modifier, c.mode), c.price) << c.base << " " << c.factor << " " << c.sell;
  }
  CGPriceSpec spec;
  spec.PriceFactor = 1.5f;
  EXPECT_EQ(spec.GetPrice(10, 1.0f), 15);
  EXPECT_EQ(spec.GetPrice(0, 1.0f), 0);
}

TEST_F(StoreTest, DataTextsTakeTheirValuesButAreNeverFormats) {
  // Each value is a text or, where the text is null, a number. Placeholders take them from left to
  // right.
  const std::vector<StoreTextValue> values = {{"Bread", 0}, {nullptr, 30}, {nullptr, 2}};
  EXPECT_EQ(FormatStoreText("%s for %d (%d)? ", values), "Bread for 30 (2)? ");
  // Only %s, %d and %% are replaced. %n, %x and %5d stay as written and use up no value, so the
  // first plain %d still gets 30. The last %s finds no value left and is kept too.
  EXPECT_EQ(FormatStoreText("%n%s %x %5d 100%% %d %d %s", values), "%nBread %x %5d 100% 30 2 %s");
  EXPECT_EQ(FormatStoreText("%", values), "%");
  EXPECT_EQ(FormatStoreText(nullptr, values), "");
}

// Adds what a purchase fills in or draws on: the choice handed back to the caller and a merchant
// who can hold credit.
class StoreBuyTest : public StoreTest {
 protected:
  // Bread comes in lots of 2 for 3 gold, a torch singly for 50. The extra lines go last so that
  // they fall under STORE: 1.
  CGStore* Market(const std::string& extra = "") {
    return Load<CGStore>(
        "LIST: 1\nSTORE: 1 3\n"
        "E: ITEM 7 3 2 \"Bread\" \"Enjoy it.\"\n"
        "E: ITEM 8 50 1 \"Torch\"\n"
        "EMESSAGE: \"Come again.\"\n"
        "LHEADER: \"Marta sells:\"\n" +
            extra,
        1);
  }
  StoreChoice choice;
  CGCreature merchant;
};

TEST_F(StoreBuyTest, ListsChoosesAndPays) {
  CGStore* s = Market("YMESSAGE: \"Thank you!\"\n");
  ASSERT_NE(s, nullptr);
  int32_t gold = 10;
  // The menu number is typed as a line and needs ENTER, while yes or no questions later on take a
  // single key.
  Keys("1{ENTER}");
  EXPECT_TRUE(s->Buy(&choice, &gold, 1.0f, nullptr));
  EXPECT_TRUE(Shows("Marta sells:"));
  EXPECT_TRUE(Shows("1: 2 Bread for 3"));
  EXPECT_TRUE(Shows("2: 1 Torch for 50"));
  EXPECT_TRUE(Shows("? 1"));
  EXPECT_TRUE(Shows("Enjoy it."));
  EXPECT_TRUE(Shows("Thank you!"));
  // The price is for the whole lot, not per piece: 10 - 3 = 7 gold buys both loaves.
  EXPECT_EQ(gold, 7);
  EXPECT_EQ(choice.Kind, CGStoreEntry::kItem);
  EXPECT_EQ(choice.ID, 7);
  EXPECT_EQ(choice.Amount, 2);

  // An empty answer, 0 and a number past the list leave with the exit message.
  for (const char* keys : {"{ENTER}", "0{ENTER}", "3{ENTER}"}) {
    // Clears the exit message of the previous round, which would otherwise satisfy the check.
    td->Clear();
    Keys(keys);
    EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, nullptr));
    EXPECT_TRUE(Shows("Come again.")) << keys;
  }
  td->Clear();
  Keys("2{ENTER}");
  EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, nullptr));
  EXPECT_TRUE(Shows("You don't have that much! (costs 50, you have 7)"));
  EXPECT_EQ(gold, 7);

  // No keys are queued, so a missing parameter or a modifier of 0 has to be refused before the
  // menu asks for an answer.
  EXPECT_FALSE(s->Buy(nullptr, &gold, 1.0f, nullptr));
  EXPECT_TRUE(Shows("ERROR (CGStore::Buy): Missing parameter"));
  EXPECT_FALSE(s->Buy(&choice, &gold, 0.0f, nullptr));
  EXPECT_TRUE(Shows("ERROR (CGStore::Buy): Price modifer out of range"));
}

TEST_F(StoreBuyTest, QuantityAndTheVerifyPrompt) {
  // The three ones switch on the quantity and verify questions. VPROMPT: receives the name, the
  // total price and the number of pieces, in that order.
  CGStore* s = Market("PROMPT: 1 1 1\nVPROMPT: \"%n%s: %d gold for %d? \"\nNMESSAGE: \"Another time.\"\n");
  ASSERT_NE(s, nullptr);
  int32_t gold = 100;
  // The quantity counts lots: 4 lots cost 4 * 3 = 12 gold and hold 4 * 2 = 8 pieces, which leaves
  // 88 of 100.
  Keys("1{ENTER}4{ENTER}Y");
  EXPECT_TRUE(s->Buy(&choice, &gold, 1.0f, nullptr));
  EXPECT_TRUE(Shows("How many? 4"));
  EXPECT_TRUE(Shows("%nBread: 12 gold for 8? YES"));
  EXPECT_EQ(gold, 88);
  EXPECT_EQ(choice.Amount, 8);

  td->Clear();
  Keys("1{ENTER}1{ENTER}N");
  EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, nullptr));
  EXPECT_TRUE(Shows("Another time."));
  EXPECT_EQ(gold, 88);

  // A quantity of nothing, or one whose total no purse holds, buys nothing.
  for (const char* keys : {"1{ENTER}0{ENTER}", "1{ENTER}2000000000{ENTER}"}) {
    td->Clear();
    Keys(keys);
    // 2000000000 lots at 3 gold come to 6000000000, beyond a 32-bit total. If that wrapped, it
    // could look affordable. No verify key is queued, since both answers end the purchase first.
    EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, nullptr)) << keys;
    EXPECT_TRUE(Shows("Come again.")) << keys;
    EXPECT_EQ(gold, 88);
  }
}

TEST_F(StoreBuyTest, CreditPaysFirstAndPartPaymentsBecomeCredit) {
  // Credit is off by default, so the store has to enable it; the amount itself is kept in the
  // merchant.
  CGStore* s = Market("USECREDIT: 1\n");
  ASSERT_NE(s, nullptr);
  // Credit 20 toward the torch of 50 with 40 at hand: the credit is spent, 10 left.
  merchant.Credit = 20;
  int32_t gold = 40;
  Keys("2{ENTER}");
  EXPECT_TRUE(s->Buy(&choice, &gold, 1.0f, &merchant));
  EXPECT_TRUE(Shows("Credit: 20"));
  EXPECT_TRUE(Shows("You have already paid 20 of 50"));
  EXPECT_EQ(merchant.Credit, 0);
  // The credit of 20 goes first, and the remaining 50 - 20 = 30 comes out of the 40 gold.
  EXPECT_EQ(gold, 10);

  // 30 at hand toward 50 and no credit: paying some leaves it with the merchant.
  td->Clear();
  gold = 30;
  Keys("2{ENTER}Y");
  // False means that no goods were bought, not that the purse is untouched: the part payment has
  // moved all 30 gold into Credit.
  EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, &merchant));
  EXPECT_TRUE(Shows("You don't have that much! (costs 50, you have 30)"));
  EXPECT_TRUE(Shows("Would you like to pay for some of that now? YES"));
  EXPECT_EQ(merchant.Credit, 30);
  EXPECT_EQ(gold, 0);

  // The 16-bit credit takes what fits; the rest stays in the purse.
  td->Clear();
  merchant.Credit = 32000;
  gold = 1000;
  // Changes the loaded entry directly. At its old price of 50 the credit alone would pay for the
  // torch and no part payment would be offered.
  s->GetEntry(2)->Price = 100000;
  Keys("2{ENTER}Y");
  EXPECT_FALSE(s->Buy(&choice, &gold, 1.0f, &merchant));
  EXPECT_EQ(merchant.Credit, 32767);
  // There is room for 32767 - 32000 = 767 more credit, so 1000 - 767 = 233 gold stays.
  EXPECT_EQ(gold, 233);

  // Credit beyond a price stays for the next purchase.
  td->Clear();
  merchant.Credit = 10;
  gold = 0;
  Keys("1{ENTER}");
  EXPECT_TRUE(s->Buy(&choice, &gold, 1.0f, &merchant));
  // The bread costs 3, all of it from credit: 10 - 3 = 7, and an empty purse is no obstacle.
  EXPECT_EQ(merchant.Credit, 7);
  EXPECT_EQ(gold, 0);
}

// Gives the player one stack of 7 arrows. It sits in the slot equal to its DefID, 5, which is also
// the ID that the store's ITEM lines name.
class StoreSellTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Allocated with new[], room for the terminator included, because the definition owns its name
    // and a literal could not be freed.
    arrowsDef.Name = new char[7]{"Arrows"};
    pc.Inventory = new CGInventory;
    pc.Inventory->Items = new CVPList;
    ASSERT_EQ(pc.Inventory->Items->Init(10), 1);
    arrows = new CGItem;
    arrows->DefID = 5;
    arrows->Def = &arrowsDef;
    arrows->Quantity = 7;
    pc.Inventory->Items->Set(5, arrows);
  }
  void TearDown() override {
    // pc outlives TearDown, so its inventory must let go of the stack before the stack is deleted
    // here.
    pc.Inventory->Items->Set(5, nullptr);
    delete arrows;
    StoreTest::TearDown();
  }
  // At SELL: 50 a lot of 3 arrows brings half of 4, so 2 gold. The flag entry and the entry with
  // lots of 0 pieces are there for the refusals.
  CGStore* Fletcher() {
    return Load<CGStore>(
        "LIST: 1\nSTORE: 1 3\nSELL: 50\n"
        "E: ITEM 5 4 3 \"Arrows\"\n"
        "E: FLAG 2 9 1 \"Blessing\"\n"
        "E: ITEM 5 4 0 \"Nothing\"\n"
        "EMESSAGE: \"Farewell.\"\n",
        1);
  }
  CGItemDef arrowsDef;
  CGItem* arrows = nullptr;
  CPCObject pc;
  StoreChoice choice;
  int32_t price = 0;
};

TEST_F(StoreSellTest, SellsWholeLotsOfWhatIsHeld) {
  CGStore* s = Fletcher();
  ASSERT_NE(s, nullptr);
  // 7 arrows hold two whole lots of 3, with one left over, so a request for 3 lots is refused.
  Keys("1{ENTER}3{ENTER}");
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 0);
  EXPECT_TRUE(Shows("1: 3 Arrows for 2"));
  EXPECT_FALSE(Shows("Blessing"));  // only items are bought back
  // The number stays that of the entry: hiding the flag leaves a gap at 2 and does not renumber
  // the list.
  EXPECT_TRUE(Shows("3: 0 Nothing for 2"));
  EXPECT_TRUE(Shows("How many (you have 2)? 3"));
  EXPECT_TRUE(Shows("You don't have that many!"));

  td->Clear();
  Keys("1{ENTER}2{ENTER}");
  // Two lots make 2 * 3 = 6 pieces for 2 * 2 = 4 gold. Sell only reports this through choice and
  // price.
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 1);
  EXPECT_TRUE(Shows("You sell 6 Arrows for 4"));
  EXPECT_EQ(price, 4);
  EXPECT_EQ(choice.ID, 5);
  EXPECT_EQ(choice.Amount, 6);
  EXPECT_EQ(arrows->Quantity, 7);  // taking them is the caller's

  // An entry of no pieces per lot is not sellable; a flag entry names no stack.
  for (const char* keys : {"3{ENTER}", "2{ENTER}"}) {
    td->Clear();
    Keys(keys);
    // With 0 pieces per lot, no division can tell how many lots are held. The hidden entry 2 can
    // still be typed, and it ends the dialogue like an invalid number.
    EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 0) << keys;
    EXPECT_TRUE(Shows(keys[0] == '3' ? "You don't have enough!" : "Farewell.")) << keys;
  }

  // The last lot of a readied stack stays.
  arrows->Quantity = 3;
  // Ammo names the readied item by ID. The stack is now exactly one lot, so selling it would leave
  // nothing readied.
  pc.Ammo = 5;
  td->Clear();
  Keys("1{ENTER}");
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 0);
  EXPECT_TRUE(Shows("In use!  You may not sell this item."));
  // Fewer than one lot gets the message about quantity, even though the stack is still readied; an
  // empty stack gets a third message.
  arrows->Quantity = 2;
  td->Clear();
  Keys("1{ENTER}");
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 0);
  EXPECT_TRUE(Shows("You don't have enough!"));
  arrows->Quantity = 0;
  td->Clear();
  Keys("1{ENTER}");
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &pc), 0);
  EXPECT_TRUE(Shows("You don't have any!"));
}

TEST_F(StoreSellTest, BuyOrSellAndWhoMayShop) {
  CGStore* s = Fletcher();
  ASSERT_NE(s, nullptr);
  Keys("S");
  EXPECT_EQ(s->AskBuyOrSell(), 1);
  EXPECT_TRUE(Shows("Buy or sell? SELL"));
  // X is neither choice and falls back to buying, the answer 0.
  Keys("X");
  EXPECT_EQ(s->AskBuyOrSell(), 0);
  EXPECT_TRUE(Shows("Buy or sell? BUY"));
  // A store that pays 0 percent buys nothing back, so the question is skipped and no key is
  // needed.
  s->SellPercent = 0;
  td->Clear();
  EXPECT_EQ(s->AskBuyOrSell(), 0);
  EXPECT_FALSE(Shows("Buy or sell?"));

  s->ClassID = 2;
  s->ClassMessage = new char[14]{"Fighters only"};
  s->RaceID = 3;
  s->RaceMessage = new char[11]{"Elves only"};
  // The arguments are class, then race. Each refusal breaks one rule alone, so the message shows
  // which check stopped the customer.
  EXPECT_EQ(s->CheckClassRace(1, 3), 0);
  EXPECT_TRUE(Shows("Fighters only"));
  EXPECT_EQ(s->CheckClassRace(2, 1), 0);
  EXPECT_TRUE(Shows("Elves only"));
  EXPECT_EQ(s->CheckClassRace(2, 3), 1);

  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, nullptr), 0);
  EXPECT_TRUE(Shows("ERROR (CGStore::Sell): Missing parameter"));
  EXPECT_EQ(s->Sell(&choice, &price, -1.0f, &pc), 0);
  EXPECT_TRUE(Shows("ERROR (CGStore::Sell): Price modifer out of range"));
  CPCObject bare;
  // A character without an inventory is reported as an error of its own, separate from a null
  // character.
  EXPECT_EQ(s->Sell(&choice, &price, 1.0f, &bare), 0);
  EXPECT_TRUE(Shows("ERROR (CGStore::Sell): Missing inventory"));
}

// Provides one ship at 40 of 100 hit points, at position 2, 9, in the first of three slots.
class RepairTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    shipDef.Name = new char[5]{"Ship"};
    shipDef.HP = 100;
    shipDef.VType = 1;
    ASSERT_EQ(vehicles.Init(3), 1);
    ship.Def = &shipDef;
    ship.X = 2;
    ship.Y = 9;
    ship.CurHP = 40;
    vehicles.Set(1, &ship);
  }
  void TearDown() override {
    // The list points at fixture members and, in one test, at a local cart. Its slots are emptied
    // so that it holds none of them when it is destroyed.
    vehicles.Set(1, nullptr);
    vehicles.Set(2, nullptr);
    StoreTest::TearDown();
  }
  // REPSTORE: 1 2 is shop 1 at 2 gold per hit point.
  CGRepStore* Harbour(const std::string& extra = "") { return Load<CGRepStore>("LIST: 1\nREPSTORE: 1 2\n" + extra, 1); }
  CGVehicleDef shipDef;
  CGVehicle ship;
  CVPList vehicles;
};

TEST_F(RepairTest, ListsPricesAndRepairs) {
  CGRepStore* r = Harbour();
  ASSERT_NE(r, nullptr);
  int32_t gold = 500;
  // With one vehicle on offer there is no selection question, so the only key answers the price.
  Keys("Y");
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, nullptr, 5, 4), 1);
  EXPECT_TRUE(Shows("Vehicles:"));
  // Seen from 5, 4 the ship at 2, 9 lies 5 - 2 = 3 to the west and 9 - 4 = 5 to the south, so Y
  // grows southward.
  EXPECT_TRUE(Shows("1: Ship 40/100 (3W 5S)"));
  EXPECT_TRUE(Shows("Cost: 120, pay? YES"));
  EXPECT_TRUE(Shows("Done"));
  EXPECT_EQ(ship.CurHP, 100);
  // 60 missing hit points at 2 gold cost 120, leaving 380 of 500.
  EXPECT_EQ(gold, 380);

  td->Clear();
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, nullptr, 5, 4), 1);
  EXPECT_TRUE(Shows("Not damaged"));

  td->Clear();
  // A null vehicle list counts as an empty one. The result is 1 here too, as in each checked call
  // of these repair tests, so it does not tell whether anything was repaired.
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, nullptr, nullptr, 5, 4), 1);
  EXPECT_TRUE(Shows("None"));
}

TEST_F(RepairTest, ChoosesAmongMapAndCarriedVehicles) {
  CGRepStore* r = Harbour("TYPES: 1 1\nMINP: 30\n");
  ASSERT_NE(r, nullptr);
  CGVehicleDef boatDef;
  boatDef.Name = new char[5]{"Boat"};
  boatDef.HP = 10;
  boatDef.VType = 1;
  CGVehicleDef cartDef;
  cartDef.HP = 10;
  cartDef.VType = 2;  // not served here
  CGVehicle cart;
  cart.Def = &cartDef;
  // The cart stands in slot 2 of the map list but its type is not served. It gets no number, which
  // is why the boat is 2 and not 3.
  vehicles.Set(2, &cart);
  auto* boat = new CGVehicle;
  boat->Def = &boatDef;
  boat->CurHP = 2;
  CGItemDef boatItemDef;
  boatItemDef.Type = 15;
  CGItem boatItem;
  boatItem.Def = &boatItemDef;
  boatItem.Quantity = 1;
  // The item takes over the boat, so the test never deletes it.
  boatItem.SetContents(15, boat);
  CVPList items;
  ASSERT_EQ(items.Init(2), 1);
  items.Set(1, &boatItem);

  int32_t gold = 500;
  Keys("2{ENTER}");
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, &items, 2, 9), 1);
  // The customer stands on the ship's own position; a distance of 0 is written as E and S.
  EXPECT_TRUE(Shows("1: Ship 40/100 (0E 0S)"));
  EXPECT_TRUE(Shows("2: Boat 2/10 (inventory)"));
  EXPECT_FALSE(Shows("3:"));
  EXPECT_TRUE(Shows("Which? 2"));
  EXPECT_TRUE(Shows("None"));  // 2 of 10 is below the shop's 30%
  EXPECT_EQ(boat->CurHP, 2);

  for (const char* keys : {"3{ENTER}", "{ENTER}"}) {
    td->Clear();
    Keys(keys);
    EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, &items, 2, 9), 1);
  }
  // The display is cleared in each round, so this sees only the last one, the empty answer. The 3
  // is entered again below to check its own message.
  EXPECT_TRUE(Shows("None"));
  td->Clear();
  Keys("3{ENTER}");
  r->RepairVehicles(&gold, 1.0f, &vehicles, &items, 2, 9);
  EXPECT_TRUE(Shows("Invalid selection"));
  // The item is a local object, so the list has to drop it before going out of scope.
  items.Set(1, nullptr);
}

TEST_F(RepairTest, AMaximumAndTooLittleMoney) {
  CGRepStore* r = Harbour("MAXP: 80\nPARTIALM: \"Only %d worth (100%%)? \"\n");
  ASSERT_NE(r, nullptr);
  ship.CurHP = 80;
  // The ship already has the 80% the shop can reach, so the call ends before any price is asked
  // and the null purse does not matter.
  EXPECT_EQ(r->RepairVehicles(nullptr, 1.0f, &vehicles, nullptr, 0, 0), 1);
  EXPECT_TRUE(Shows("No more can be done"));

  // 20 hit points cost 40; 25 gold pays for 12 of them.
  ship.CurHP = 60;
  int32_t gold = 25;
  td->Clear();
  // The first Y accepts the full cost, the second the smaller repair.
  Keys("YY");
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, nullptr, 0, 0), 1);
  EXPECT_TRUE(Shows("Cost: 40, pay? YES"));
  EXPECT_TRUE(Shows("You don't have that much! (costs 40, you have 25)"));
  EXPECT_TRUE(Shows("Only 24 worth (100%)? YES"));
  EXPECT_EQ(ship.CurHP, 72);
  // 25 gold buys 12 whole points at 2 each, so 24 is paid, 60 + 12 = 72 is reached and the odd
  // coin stays.
  EXPECT_EQ(gold, 1);

  td->Clear();
  Keys("YN");
  // 8 points are missing up to 80, which costs 16. 4 gold would pay for 2 of them, but the N to
  // that offer leaves ship and purse as they were.
  gold = 4;
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, nullptr, 0, 0), 1);
  EXPECT_TRUE(Shows("Canceled"));
  EXPECT_EQ(ship.CurHP, 72);
  EXPECT_EQ(gold, 4);

  td->Clear();
  Keys("Y");
  // A null purse is noticed only after the price is accepted. It gets its own wording, and with a
  // single key queued no part repair can be asked about.
  EXPECT_EQ(r->RepairVehicles(nullptr, 1.0f, &vehicles, nullptr, 0, 0), 1);
  EXPECT_TRUE(Shows("You don't have that much! (costs 16, you have no currency)"));
  td->Clear();
  Keys("N");
  EXPECT_EQ(r->RepairVehicles(&gold, 1.0f, &vehicles, nullptr, 0, 0), 1);
  EXPECT_TRUE(Shows("Cost: 16, pay? NO"));
  EXPECT_EQ(ship.CurHP, 72);
}

}  // namespace
