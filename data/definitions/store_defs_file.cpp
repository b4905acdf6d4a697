// The stores.dat file: its stores and repair shops into the store list.
#include <cstring>
#include <new>
#include <string>

#include "data/decimal_text.h"
#include "data/items/store.h"
#include "data/keyword_tables.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/b_list_ex.h"
#include "framework/lists/vpt_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"

namespace {

// The double-quoted text of a line at *cursor, moving past it; null for a
// missing text, an empty one or "<NULL>".
char* TakeQuoted(const char** cursor) {
  // With no quote left on the line the cursor stays where it was.
  const char* open = strchr(*cursor, '"');
  if (!open) return nullptr;
  const char* close = strchr(open + 1, '"');
  // An unclosed text moves the cursor to the end of the line, so a following call finds no text
  // instead of starting inside this one.
  if (!close) {
    *cursor = open + strlen(open);
    return nullptr;
  }
  *cursor = close + 1;
  // Copied straight from the line: no text in between is made.
  const size_t n = static_cast<size_t>(close - open - 1);
  // The cursor has already passed the closing quote, so an empty text still counts as one in the
  // sequence: after "" "Sold" the first call gives null and the second gives Sold.
  if (n == 0 || (n == 6 && memcmp(open + 1, "<NULL>", 6) == 0)) return nullptr;
  // Allocated with new[] because SetQuoted and the CLASS: and RACE: branch release such texts with
  // delete[]. The extra byte holds the terminator.
  char* text = new (std::nothrow) char[n + 1];
  if (!text) {
    PrintMessage("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  memcpy(text, open + 1, n);
  text[n] = '\0';
  return text;
}

// Replaces an owned text by the quoted text of the rest; a rest without one
// leaves the line without effect.
void SetQuoted(char** field, const std::string& rest) {
  const char* cursor = rest.c_str();
  // This separates a line without any quote, which keeps the old text, from one with "" or
  // "<NULL>", which goes on and clears the field to null.
  if (!strchr(cursor, '"')) return;
  char* text = TakeQuoted(&cursor);
  delete[] * field;
  *field = text;
}

// The first number of the rest as its low byte; false (nothing set) without one.
bool SetByte(uint8_t* field, const std::string& rest) {
  int64_t v = 0;
  // The cast below keeps only the low byte, so a line giving 300 stores 44 (300 - 256).
  if (ParseNumbers(rest.c_str(), &v, 1) < 1) return false;
  *field = static_cast<uint8_t>(ToU16(v));
  return true;
}

// The words of stores.dat, matched whole and in their case: the list's and
// the records' own first, then the lines inside a record (kEntry on).
enum class Key {
  // An unknown word ends up here. Being below kEntry, it is skipped by Line even when no record is
  // open yet.
  kNone,
  kList,
  kDefUseCredit,
  kStore,
  kRepStore,
  // The position matters: Line compares with kEntry to tell list-level keys from record lines. A
  // new key for use inside a record goes after it, and one that needs no open record goes before
  // it.
  kEntry,
  kUsePriceMod,
  kUseCredit,
  kSell,
  kEMessage,
  kYMessage,
  kNMessage,
  kMPrompt,
  kVPrompt,
  kLHeader,
  kSellHeader,
  kPrompt,
  kClass,
  kRace,
  kPriceMod,
  kTypes,
  kMaxP,
  kMinP,
  kHeaderM,
  kPromptM,
  kVerifyM,
  kYesM,
  kNoM,
  kNoneM,
  kInvalidM,
  kNoDamageM,
  kPartialM,
};

// The table is built once, on the first call. The colon is part of each word, so SELL without it
// is no key.
Key FindKey(const char* word) {
  static const KeywordTable<Key> kKeys({{"LIST:", Key::kList},
                                        {"DEF-USECREDIT:", Key::kDefUseCredit},
                                        {"STORE:", Key::kStore},
                                        {"REPSTORE:", Key::kRepStore},
                                        {"E:", Key::kEntry},
                                        {"USEPRICEMOD:", Key::kUsePriceMod},
                                        {"USECREDIT:", Key::kUseCredit},
                                        {"SELL:", Key::kSell},
                                        {"EMESSAGE:", Key::kEMessage},
                                        {"YMESSAGE:", Key::kYMessage},
                                        {"NMESSAGE:", Key::kNMessage},
                                        {"MPROMPT:", Key::kMPrompt},
                                        {"VPROMPT:", Key::kVPrompt},
                                        {"LHEADER:", Key::kLHeader},
                                        {"SELLHEADER:", Key::kSellHeader},
                                        {"PROMPT:", Key::kPrompt},
                                        {"CLASS:", Key::kClass},
                                        {"RACE:", Key::kRace},
                                        {"PRICEMOD:", Key::kPriceMod},
                                        {"TYPES:", Key::kTypes},
                                        {"MAXP:", Key::kMaxP},
                                        {"MINP:", Key::kMinP},
                                        {"HEADERM:", Key::kHeaderM},
                                        {"PROMPTM:", Key::kPromptM},
                                        {"VERIFYM:", Key::kVerifyM},
                                        {"YESM:", Key::kYesM},
                                        {"NOM:", Key::kNoM},
                                        {"NONEM:", Key::kNoneM},
                                        {"INVALIDM:", Key::kInvalidM},
                                        {"NODAMAGEM:", Key::kNoDamageM},
                                        {"PARTIALM:", Key::kPartialM}},
                                       Key::kNone);
  return kKeys.Find(word);
}

// The state carried from line to line while a file is read. At most one of store and shop is set,
// and it names the record that the following lines fill. Both only point at records owned by list,
// while list itself belongs to this load until LoadStoreDefs hands it over or frees it.
struct Loading {
  CVPTList* list = nullptr;
  // Copied into each store as its STORE: line is read, so a DEF-USECREDIT: line affects only the
  // stores after it. A USECREDIT: line inside a store overrides it.
  uint8_t defaultUseCredit = 0;
  CGStore* store = nullptr;
  CGRepStore* shop = nullptr;

  // Puts a record at position id of the list; false when the list is not
  // there yet or the position is outside it.
  bool Place(uint16_t id, void* record, uint16_t tag) {
    // Positions count from 1, so an id of 0 is refused. On false from this check the record still
    // belongs to the caller, which deletes it.
    if (!list || id < 1 || id > list->GetSize()) return false;
    void* old = list->Get(id);
    if (old) {  // a second record of one ID replaces the first
      // The list holds untyped pointers, so the tag is the only sign of which class to delete. It
      // matters when the kinds differ, as when REPSTORE: 3 follows an earlier STORE: 3.
      if (list->GetTag(id) == kRepStoreTag) {
        delete static_cast<CGRepStore*>(old);
      } else {
        delete static_cast<CGStore*>(old);
      }
    }
    return list->Set(id, record, tag) != 0;
  }

  bool StoreLine(Key key, const std::string& rest);
  bool ShopLine(Key key, const std::string& rest);
  bool Line(Key key, FILE* file, std::string* rest);
};

// The owned text a store's message key sets; null for any other key.
char** StoreText(CGStore* s, Key key) {
  // The address of the field is returned, not its text, so that SetQuoted can free the old string
  // and put the new one in its place.
  switch (key) {
    case Key::kEMessage: return &s->ExitMessage;
    case Key::kYMessage: return &s->YesMessage;
    case Key::kNMessage: return &s->NoMessage;
    case Key::kMPrompt: return &s->MenuPrompt;
    case Key::kVPrompt: return &s->VerifyPrompt;
    case Key::kLHeader: return &s->ListHeader;
    case Key::kSellHeader: return &s->SellHeader;
    default: return nullptr;
  }
}

// Works for repair shops as StoreText does for stores. A null result is how ShopLine recognises a
// key that does not belong to a shop.
char** ShopText(CGRepStore* r, Key key) {
  switch (key) {
    case Key::kHeaderM: return &r->HeaderM;
    case Key::kPromptM: return &r->PromptM;
    case Key::kVerifyM: return &r->VerifyM;
    case Key::kYesM: return &r->YesM;
    case Key::kNoM: return &r->NoM;
    case Key::kNoneM: return &r->NoneM;
    case Key::kInvalidM: return &r->InvalidM;
    case Key::kNoDamageM: return &r->NoDamageM;
    case Key::kPartialM: return &r->PartialM;
    default: return nullptr;
  }
}

// Handles one line for the current store. Lines that are incomplete or belong to a repair shop
// return true and change nothing; false comes only from an entry that finds no free slot, and it
// ends the whole load.
bool Loading::StoreLine(Key key, const std::string& rest) {
  CGStore* s = store;
  if (key == Key::kEntry) {
    char kindWord[64] = "";
    const char* cursor = rest.c_str();
    while (*cursor == ' ' || *cursor == '\t') ++cursor;
    size_t n = strcspn(cursor, " \t");
    if (n == 0) return true;
    // The word is cut to 63 characters so that the strcpy fits kindWord. The cursor still advances
    // by the full length, so the numbers are looked for after the whole word.
    std::string word(cursor, n < sizeof kindWord - 1 ? n : sizeof kindWord - 1);
    strcpy(kindWord, word.c_str());
    cursor += n;
    int64_t v[3] = {0, 0, 0};
    const char* end = cursor;
    // Tested before AddEntry, so a line with fewer than three numbers uses up no slot.
    if (ParseNumbers(cursor, v, 3, &end) < 3) return true;
    CGStoreEntry* entry = nullptr;
    // The number of slots was fixed by the second number of the STORE: line. With a count of 2, a
    // third complete E: line stops the load.
    if (!s->AddEntry(&entry)) return false;  // every slot is used
    int kind = GetOfferTypeID(kindWord);
    // A kind may be given by name or by number: a word that GetOfferTypeID answers with 0 is read
    // as a decimal. For E: 2 12 50 3 "Rope" "Strong", an unnamed 2 gives Kind 2, then ID 12, Price
    // 50, Amount 3, Name Rope and Message Strong.
    entry->Kind = static_cast<uint16_t>(kind ? kind : ToU16(ParseDecimal(kindWord)));
    entry->ID = ToU16(v[0]);
    entry->Price = ToInt32(v[1]);
    entry->Amount = ToInt32(v[2]);
    // Both calls advance the same cursor, which starts after the third number, so the name must be
    // taken before the message.
    entry->Name = TakeQuoted(&end);
    entry->Message = TakeQuoted(&end);
    return true;
  }
  // The comma drops SetByte's result on purpose: a line without a number keeps the old value and
  // reading goes on.
  if (key == Key::kUsePriceMod) return SetByte(&s->UsePriceMod, rest), true;
  if (key == Key::kUseCredit) return SetByte(&s->UseCredit, rest), true;
  if (key == Key::kSell) return SetByte(&s->SellPercent, rest), true;
  if (char** field = StoreText(s, key)) {
    SetQuoted(field, rest);
    return true;
  }
  if (key == Key::kPrompt) {
    int64_t v[3] = {0, 0, 0};
    int read = ParseNumbers(rest.c_str(), v, 3);
    // Each number is optional from the right. PROMPT: 1 0 sets Prompt and Verify and leaves
    // AskQuantity as it was.
    if (read > 0) s->Prompt = static_cast<uint8_t>(ToInt32(v[0]));
    if (read > 1) s->Verify = static_cast<uint8_t>(ToInt32(v[1]));
    if (read > 2) s->AskQuantity = static_cast<uint8_t>(ToInt32(v[2]));
    return true;
  }
  if (key == Key::kClass || key == Key::kRace) {
    int64_t id = 0;
    const char* end = rest.c_str();
    if (ParseNumbers(rest.c_str(), &id, 1, &end) < 1) return true;
    const bool isClass = key == Key::kClass;
    (isClass ? s->ClassID : s->RaceID) = ToU16(id);
    char** field = isClass ? &s->ClassMessage : &s->RaceMessage;
    // Unlike SetQuoted, this clears the message even when the line has no quoted text, so an
    // earlier message does not stay behind with a new ID.
    delete[] * field;
    *field = TakeQuoted(&end);
    return true;
  }
  return true;  // not a store key: skipped with its line
}

// Returns true in every case: a line that a shop does not know, or whose number is missing, leaves
// the shop as it was and does not end the load.
bool Loading::ShopLine(Key key, const std::string& rest) {
  CGRepStore* r = shop;
  if (key == Key::kUsePriceMod) return SetByte(&r->Price.UsePriceMod, rest), true;
  if (key == Key::kPriceMod) {
    const char* p = rest.c_str();
    float f = 0;
    if (ScanFloat(&p, &f)) r->Price.PriceFactor = f;
    return true;
  }
  if (key == Key::kTypes) return true;  // read before the rest of the line (Line)
  if (key == Key::kMaxP) {
    int64_t v = 0;
    if (ParseNumbers(rest.c_str(), &v, 1) == 1) r->MaxPercent = ToU16(v);
    return true;
  }
  if (key == Key::kMinP) return SetByte(&r->MinPercent, rest), true;
  if (char** field = ShopText(r, key)) SetQuoted(field, rest);
  return true;
}

// Carries out one line whose first word is already read. False ends the load, and LoadStoreDefs
// then discards all that was built. A header line without its required numbers is merely skipped,
// so the record opened before it stays current.
bool Loading::Line(Key key, FILE* file, std::string* rest) {
  // The types are read straight from the file, so this must come before the rest of the line is
  // taken into the string. If the read fails, the shop keeps the types it had.
  if (key == Key::kTypes && shop) {
    CBListEx* types = nullptr;
    if (LoadCreateBListExOpenFile(file, &types)) {
      delete shop->Types;
      shop->Types = types;
    }
  }
  ScanRestOfLineInto(file, rest);
  if (key == Key::kList) {
    int64_t count = 0;
    if (ParseNumbers(rest->c_str(), &count, 1) < 1) return true;
    auto* made = new (std::nothrow) CVPTList;
    if (!made || !made->Init(ToInt32(count))) {
      delete made;
      return false;
    }
    // The new list is ready before the old one is freed. A second LIST: line thus throws away the
    // records read so far, and store and shop must be reset because they may point at one of them.
    FreeStoreDefs(list);
    list = made;
    store = nullptr;
    shop = nullptr;
    return true;
  }
  if (key == Key::kDefUseCredit) return SetByte(&defaultUseCredit, *rest), true;
  if (key == Key::kStore) {
    int64_t v[2] = {0, 0};
    const char* end = rest->c_str();
    if (ParseNumbers(rest->c_str(), v, 2, &end) < 2) return true;
    if (!list) return false;
    float factor = 1.0f;
    // The price factor is an optional third value; a line with only an ID and a count gets 1.0.
    if (!ScanFloat(&end, &factor)) factor = 1.0f;
    auto* made = new (std::nothrow) CGStore;
    // The count is checked before it is narrowed to 16 bits, since a plain cast would turn 65537
    // into 1. Anything over 32767 ends the load, and anything under -32768 is passed on as -1.
    if (!made || v[1] > INT16_MAX || !made->InitEntries(static_cast<int16_t>(v[1] < INT16_MIN ? -1 : v[1]))) {
      delete made;
      return false;
    }
    made->PriceFactor = factor;
    made->UseCredit = defaultUseCredit;
    // Until Place succeeds the store belongs to this function; afterwards it belongs to the list,
    // and store is only a pointer to it.
    if (!Place(ToU16(v[0]), made, kStoreTag)) {
      delete made;
      return false;
    }
    store = made;
    shop = nullptr;
    return true;
  }
  if (key == Key::kRepStore) {
    int64_t v[2] = {0, 0};
    if (ParseNumbers(rest->c_str(), v, 2) < 2) return true;
    if (!list) return false;
    auto* made = new (std::nothrow) CGRepStore;
    if (!made) return false;
    made->PricePerHP = static_cast<int16_t>(ToU16(v[1]));
    if (!Place(ToU16(v[0]), made, kRepStoreTag)) {
      delete made;
      return false;
    }
    shop = made;
    // Clearing store sends the following lines to the shop, because Line tries store first.
    store = nullptr;
    return true;
  }
  if (key < Key::kEntry) return true;  // not a record's key: skipped with its line
  if (store) return StoreLine(key, *rest);
  if (shop) return ShopLine(key, *rest);
  return false;  // a line of a record before any record
}

}  // namespace

// Reads the file word by word: the first word of a line picks the key and Line consumes the rest.
// The caller's pointer is set only after a complete read, so it is null after a failure. A file
// with no LIST: line and no record lines returns 1 with a null list.
int LoadStoreDefs(CVPTList** list, const char* path) {
  if (!list) return 0;
  *list = nullptr;
  DebugPrint("Loading store definitions");
  FILE* file = CheckedFOpen(path, "r");
  if (!file) {
    DebugPrint("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  Loading loading;
  char key[64];
  std::string rest;
  bool ok = true;
  // Testing ok first means that no further word is read after a failure, so key still holds the
  // word that the error message prints.
  while (ok && ScanToken(file, key, sizeof key) != kScanEnd) {
    ok = loading.Line(FindKey(key), file, &rest);
    SkipRestOfLine(file);
  }
  fclose(file);
  if (!ok) {
    PrintMessage("ERROR (LoadStoreDefs): Could not read the line beginning %s", key);
    // Records already placed are freed with the list, so a failed file yields nothing rather than
    // a part of its stores.
    FreeStoreDefs(loading.list);
    return 0;
  }
  *list = loading.list;
  return 1;
}

// Adds only the path to LoadStoreDefs, whose result and handling of *list pass through unchanged.
int LoadStoreDefsDefault(CVPTList** list, uint16_t scenarioNum) {
  char path[64];
  BuildDataPath(path, sizeof(path), scenarioNum, "stores.dat");
  return LoadStoreDefs(list, path);
}
