// The object lists of map data files: reading one kind's list, creating a
// save or buffer file and appending a list to it.
#include "data/maps/object_list_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/container_entries.h"
#include "data/items/treasure_ex_table.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/vehicle_line.h"
#include "data/number_fields.h"
#include "data/saves/save_dirs.h"
#include "framework/debug.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/lists/vp_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

namespace {

// The number of record slots a list gets when its header line gives no number.
constexpr int kDefaultListSize = 64;
// Longest text QuotedText keeps, not counting the terminating zero, so a copy takes at most 512
// bytes.
constexpr size_t kMaxText = 511;

// A null from the reader becomes an empty string here, so callers can parse the result without a
// null check. The returned string is the caller's own copy.
std::string Rest(CDataFileReader* reader) {
  const char* rest = reader->RestOfLine();
  return rest ? rest : "";
}

// Empty text counts as blank too, since the search then finds nothing.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

// Follows atoi: text without leading digits gives 0 and anything behind the number is ignored, so
// "12 x" gives 12 and "x" gives 0.
int Number(const std::string& text) { return atoi(text.c_str()); }

// The text between the first double quote of the line and the next one (or
// the line's end), at most 511 characters; null for none, "" or "<NULL>".
char* QuotedText(const std::string& rest, size_t* after = nullptr) {
  // The caller owns the returned array and must free it with delete[]. Through after it learns
  // where the text ended: for the line "Old Mill" 5 with its quotes, the closing quote is at index
  // 9 and after becomes 10, from where the numbers can be scanned. Without an opening quote after
  // is 0. A failed allocation also gives null, so null does not prove that the text was absent.
  size_t open = rest.find('"');
  if (open == std::string::npos) {
    if (after) *after = 0;
    return nullptr;
  }
  size_t close = rest.find('"', open + 1);
  if (after) *after = close == std::string::npos ? rest.size() : close + 1;
  std::string text = rest.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (text.size() > kMaxText) text.resize(kMaxText);
  if (text.empty() || text == "<NULL>") return nullptr;
  char* copy = new (std::nothrow) char[text.size() + 1];
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Takes over text, which must come from new[] or be null, and frees what the holder had. A null
// text clears the field, which is how "<NULL>" removes a message or a name.
void ReplaceText(char** holder, char* text) {
  delete[] * holder;
  *holder = text;
}

// Sets or clears one bit and leaves the others alone. Clearing 0x04 in 0x1F gives 0x1B. The cast
// is there because ~ widens the bit to int.
void SetFlag(uint8_t* flags, uint8_t bit, bool on) {
  if (on)
    *flags |= bit;
  else
    *flags &= static_cast<uint8_t>(~bit);
}

// Only for the error text in Store. Kinds other than C, L and V count as items, the same fallback
// the other switches on the kind use.
const char* KindName(char kind) {
  switch (kind) {
    case 'C': return "creature";
    case 'L': return "location";
    case 'V': return "vehicle";
    default: return "item";
  }
}

// The words of the object lists of every kind, matched whole and in their
// case; each kind's reader takes its own and passes over the rest.
enum class ObjKey {
  // The order of the constants matters, because the readers test ranges of them. A new key has to
  // go inside or outside those ranges on purpose, not simply at the end.
  kNone,
  kEnd,
  kAutoID,
  kCreature,
  kDefault,
  // First of the creature record keys. CreatureKey takes the range from here to kSaveSPC, so a key
  // of another kind placed between them would be treated as a creature key.
  kCStateOff,
  kAnchor,
  kAIDist,
  kAgro,
  kRetreat,
  kAIDir,
  kDelay,
  kCondition,
  kPoison,
  kSleep,
  kGroupID,
  kTargetGroup,
  kCredit,
  kAttackTarget,
  // The four keys from here to kAttacksDefenders are tested as one range and share one branch in
  // CreatureKey.
  kAttacksPCs,
  kAttacksAll,
  kAttacksPCEnemies,
  kAttacksDefenders,
  kDefender,
  kAgroLOS,
  kPeaceful,
  kTempDef,
  kTempRepDef,
  kNoGroupRewards,
  kMet,
  kSaveSPC,
  kLocation,
  kLType,
  kObjLink,
  kEnter,
  kExit,
  kCheckTriggers,
  kVerifyNM,
  kPosType,
  kDirType,
  kNext,
  kLStateOff,
  kLMessage,
  kCShift,
  kDoTriggers,
  kDoAutoSave,
  kScript,
  kVehicle,
  kVDefender,
  kInv,
  kAmmo,
  kName,
  kItem,
  kIDefender,
  kVName,
  kSecCheck,
  kUsed,
  kLookScript,
  kTrTab,
  // From here to kBParam are the item keys that are passed over when no item has been read yet.
  // ItemKey tests them as a range.
  kIStateOff,
  kIRefType,
  kIRefID,
  kITreasure,
  kIRefID2,
  kTrap,
  kConKey,
  kConScript,
  kBParam,
};

// The colon is part of the word, so "C:" is found and "C" is not. An unknown word gives kNone,
// which each kind's reader ignores, so a list may hold words this table lacks. The table is built
// once, on the first call.
ObjKey FindObjKey(const char* word) {
  static const KeywordTable<ObjKey> kKeys({{"END", ObjKey::kEnd},
                                           {"AUTOID:", ObjKey::kAutoID},
                                           {"C:", ObjKey::kCreature},
                                           {"DEFAULT:", ObjKey::kDefault},
                                           {"CSTATEOFF", ObjKey::kCStateOff},
                                           {"ANCHOR:", ObjKey::kAnchor},
                                           {"AIDIST:", ObjKey::kAIDist},
                                           {"AGRO:", ObjKey::kAgro},
                                           {"RETREAT:", ObjKey::kRetreat},
                                           {"AIDIR:", ObjKey::kAIDir},
                                           {"DELAY:", ObjKey::kDelay},
                                           {"CONDITION:", ObjKey::kCondition},
                                           {"POISON:", ObjKey::kPoison},
                                           {"SLEEP:", ObjKey::kSleep},
                                           {"GROUPID:", ObjKey::kGroupID},
                                           {"TARGETGROUP:", ObjKey::kTargetGroup},
                                           {"CREDIT:", ObjKey::kCredit},
                                           {"ATTACKTARGET:", ObjKey::kAttackTarget},
                                           {"ATTACKSPCS:", ObjKey::kAttacksPCs},
                                           {"ATTACKSALL:", ObjKey::kAttacksAll},
                                           {"ATTACKSPCENEMIES:", ObjKey::kAttacksPCEnemies},
                                           {"ATTACKSDEFENDERS:", ObjKey::kAttacksDefenders},
                                           {"DEFENDER", ObjKey::kDefender},
                                           {"AGROLOS", ObjKey::kAgroLOS},
                                           {"PEACEFUL", ObjKey::kPeaceful},
                                           {"TEMPDEF", ObjKey::kTempDef},
                                           {"TEMPREPDEF", ObjKey::kTempRepDef},
                                           {"NOGROUPREWARDS", ObjKey::kNoGroupRewards},
                                           {"MET", ObjKey::kMet},
                                           {"SAVESPC", ObjKey::kSaveSPC},
                                           {"L:", ObjKey::kLocation},
                                           {"LTYPE:", ObjKey::kLType},
                                           {"OBJLINK:", ObjKey::kObjLink},
                                           {"ENTER", ObjKey::kEnter},
                                           {"EXIT", ObjKey::kExit},
                                           {"CHECKTRIGGERS", ObjKey::kCheckTriggers},
                                           {"VERIFYNM", ObjKey::kVerifyNM},
                                           {"POSTYPE:", ObjKey::kPosType},
                                           {"DIRTYPE:", ObjKey::kDirType},
                                           {"NEXT:", ObjKey::kNext},
                                           {"LSTATEOFF", ObjKey::kLStateOff},
                                           {"LMESSAGE:", ObjKey::kLMessage},
                                           {"CSHIFT:", ObjKey::kCShift},
                                           {"DOTRIGGERS", ObjKey::kDoTriggers},
                                           {"DOAUTOSAVE", ObjKey::kDoAutoSave},
                                           {"SCRIPT:", ObjKey::kScript},
                                           {"V:", ObjKey::kVehicle},
                                           {"VDEFENDER:", ObjKey::kVDefender},
                                           {"INV:", ObjKey::kInv},
                                           {"AMMO:", ObjKey::kAmmo},
                                           {"NAME:", ObjKey::kName},
                                           {"I:", ObjKey::kItem},
                                           {"IDEFENDER:", ObjKey::kIDefender},
                                           {"VNAME:", ObjKey::kVName},
                                           {"SECCHECK", ObjKey::kSecCheck},
                                           {"USED", ObjKey::kUsed},
                                           {"LOOKSCRIPT", ObjKey::kLookScript},
                                           {"TRTAB:", ObjKey::kTrTab},
                                           {"ISTATEOFF", ObjKey::kIStateOff},
                                           {"IREFTYPE:", ObjKey::kIRefType},
                                           {"IREFID:", ObjKey::kIRefID},
                                           {"ITREASURE:", ObjKey::kITreasure},
                                           {"IREFID2:", ObjKey::kIRefID2},
                                           {"TRAP:", ObjKey::kTrap},
                                           {"CONKEY:", ObjKey::kConKey},
                                           {"CONSCRIPT:", ObjKey::kConScript},
                                           {"BPARAM:", ObjKey::kBParam}},
                                          ObjKey::kNone);
  return kKeys.Find(word);
}

// The reading of one list: the records, the automatic IDs, the creature
// default and the last record that the keys change.
class ListReader {
 public:
  // The reader and the list are borrowed and must outlive this object. Records stored in the list
  // belong to the list, while the default creature and a stray record belong to this object and go
  // with it.
  ListReader(CDataFileReader* reader, char kind, CVPList* list) : in_(reader), kind_(kind), list_(list) {}
  ~ListReader() {
    DropStray();
    delete default_;
  }

  // 1 at "END" or the end of the file, 0 on a failure.
  int Run() {
    // Each pass takes one keyword, hands it to the reader of the list's kind and then moves to the
    // next line. A record key creates a record and makes it current, and the keys after it change
    // that record until the next one. A 0 from any key ends the load at once.
    for (;;) {
      const char* word = in_->NextKeyword();
      if (!word) return 1;
      // An empty word is no key, so the loop asks for the next one without skipping a line.
      if (!*word) continue;
      // The word is looked up before the rest of the line is read over it.
      const ObjKey key = FindObjKey(word);
      if (key == ObjKey::kEnd) return 1;
      // Handled before the split by kind, so it works in any list. It sets the counter outright
      // and can therefore move it back as well as forward.
      if (key == ObjKey::kAutoID) {
        autoID_ = Number(Rest(in_));
        in_->SkipLine();
        continue;
      }
      int result = 1;
      // Set by keys that read a nested block over several lines and already leave the reader on
      // the line after it. Another SkipLine would then lose the following line.
      bool consumedLines = false;
      switch (kind_) {
        case 'C': result = CreatureKey(key); break;
        case 'L': result = LocationKey(key); break;
        case 'V': result = VehicleKey(key, &consumedLines); break;
        default: result = ItemKey(key, &consumedLines); break;
      }
      if (!result) return 0;
      if (!consumedLines) in_->SkipLine();
    }
  }

 private:
  // The ID rule: 0 takes the counter, which goes up; an ID not below the
  // counter moves it past.
  int TakeID(int id) {
    // With the counter at 1, the IDs 0, 0, 5, 0 become 1, 2, 5, 6. A later explicit 3 stays 3 and
    // leaves the counter at 7, so automatic numbers continue above the highest ID taken since the
    // counter was last set.
    if (id == 0) return autoID_++;
    if (id >= autoID_) autoID_ = id + 1;
    return id;
  }

  // Stores the record at its ID, or keeps it aside (the keys after it still
  // change it) when the ID lies outside the list.
  template <typename Record>
  void Store(Record* record, int id) {
    // The stray may still be the current record, so this leaves the caller's pointer dangling for
    // a moment. Each caller must set its current record to the new one right after Store returns.
    DropStray();
    // IDs count from 1 and the array from 0. In a list of 64 slots, ID 64 goes to index 63, and ID
    // 65 falls through to the message below.
    if (id >= 1 && id <= list_->GetSize() && !list_->GetList()[id - 1]) {
      list_->Set(id, record);
      return;
    }
    if (id >= 1 && id <= list_->GetSize()) {
      // A second record of one ID replaces the first.
      FreeAt(id);
      list_->Set(id, record);
      return;
    }
    // A bad ID does not fail the load. The record stays alive as the stray so that its following
    // keys have something to change, and it is freed by the next Store or by the destructor.
    PrintMessage("ERROR (LoadObjectList): Could not load %s %d", KindName(kind_), id);
    stray_ = record;
  }

  // The ID must lie between 1 and the list size. The slot is emptied before the delete so that the
  // list never points at a freed record.
  void FreeAt(int id) {
    void* old = list_->GetList()[id - 1];
    list_->Set(id, nullptr);
    // The list holds untyped pointers, and deleting through void* is undefined. The kind restores
    // the real type so that the right destructor runs.
    switch (kind_) {
      case 'C': delete static_cast<CGCreature*>(old); break;
      case 'L': delete static_cast<CGLocation*>(old); break;
      case 'V': delete static_cast<CGVehicle*>(old); break;
      default: delete static_cast<CGItem*>(old); break;
    }
  }

  // Does nothing without a stray and clears the pointer afterwards, so Store and the destructor
  // can both call it freely.
  void DropStray() {
    if (!stray_) return;
    switch (kind_) {
      case 'C': delete static_cast<CGCreature*>(stray_); break;
      case 'L': delete static_cast<CGLocation*>(stray_); break;
      case 'V': delete static_cast<CGVehicle*>(stray_); break;
      default: delete static_cast<CGItem*>(stray_); break;
    }
    stray_ = nullptr;
  }

  // ---- creatures ----
  int CreatureKey(ObjKey key) {
    if (key == ObjKey::kCreature) return CreatureRecord();
    // DEFAULT: makes a template the current creature. The keys after it fill the template, and
    // later "C:" records start as copies of it until "DEFAULT: DEL" removes it. The template
    // itself never enters the list.
    if (key == ObjKey::kDefault) {
      std::string rest = Rest(in_);
      char word[16] = "";
      CopyFirstWord(rest.c_str(), word, sizeof(word));
      if (strcmp(word, "DEL") == 0) {
        // If the template was current, the pointer must go before the delete, or the next key
        // would write into freed memory. Keys after this fail until a new "C:" or "DEFAULT:" line.
        if (creature_ == default_) creature_ = nullptr;
        delete default_;
        default_ = nullptr;
        return 1;
      }
      // A template that already exists is kept, so a second "DEFAULT:" line goes on changing it
      // instead of starting afresh.
      if (!default_) {
        default_ = new (std::nothrow) CGCreature;
        if (!default_) return 0;
      }
      creature_ = default_;
      return 1;
    }
    // The keys of a creature record (CSTATEOFF to SAVESPC in the table).
    if (key < ObjKey::kCStateOff || key > ObjKey::kSaveSPC) return 1;
    // The keys change a record: one must come first.
    if (!creature_) return 0;
    CGCreature* c = creature_;
    std::string rest = Rest(in_);
    int a = 0, b = 0, cc = 0, d = 0;
    if (key == ObjKey::kCStateOff) {
      c->State = 1;
    } else if (key == ObjKey::kAnchor) {
      // Both numbers are needed; with only one the anchor stays as it was, perhaps as copied from
      // the default.
      if (sscanf(rest.c_str(), "%d %d", &a, &b) == 2) {
        c->AnchorX = static_cast<int16_t>(a);
        c->AnchorY = static_cast<int16_t>(b);
      }
    } else if (key == ObjKey::kAIDist || key == ObjKey::kAgro) {
      c->AIDist = static_cast<int16_t>(Number(rest));
    } else if (key == ObjKey::kRetreat) {
      c->Retreat = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kAIDir) {
      c->AIDir = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kDelay) {
      c->Delay = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kCondition) {
      // Numbers missing from the line stay 0, so "CONDITION: 3" stores 3 0 0 0 and overwrites what
      // the default had given.
      sscanf(rest.c_str(), "%d %d %d %d", &a, &b, &cc, &d);
      c->Cond1 = static_cast<uint8_t>(a);
      c->Cond2 = static_cast<uint8_t>(b);
      c->Cond3 = static_cast<uint16_t>(cc);
      c->Cond4 = static_cast<uint16_t>(d);
    } else if (key == ObjKey::kPoison) {
      c->Poison = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kSleep) {
      sscanf(rest.c_str(), "%d %d", &a, &b);
      c->Sleep[0] = static_cast<uint8_t>(a);
      c->Sleep[1] = static_cast<uint8_t>(b);
    } else if (key == ObjKey::kGroupID) {
      c->GroupID = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kTargetGroup) {
      c->TargetGroup = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kCredit) {
      c->Credit = static_cast<int16_t>(Number(rest));
    } else if (key == ObjKey::kAttackTarget) {
      sscanf(rest.c_str(), "%d %d %d %d", &a, &b, &cc, &d);
      // Each number steers one bit, and a 0 clears it. "ATTACKTARGET: 1 0 0 1" sets 0x02 and 0x10,
      // which with the mark below makes 0x13 when no higher bits were set.
      SetFlag(&c->TargetFlags, 0x02, a != 0);
      SetFlag(&c->TargetFlags, 0x04, b != 0);
      SetFlag(&c->TargetFlags, 0x08, cc != 0);
      SetFlag(&c->TargetFlags, 0x10, d != 0);
      // Bit 0x01 records that targets were given at all. WriteCreature writes the line only when
      // it is set, so four zeros survive a save as distinct from no line.
      c->TargetFlags |= 0x01;
    } else if (key >= ObjKey::kAttacksPCs && key <= ObjKey::kAttacksDefenders) {
      // These keys change one bit each and keep the other three. "ATTACKSALL: 1" turns 0x13 into
      // 0x17.
      uint8_t bit = key == ObjKey::kAttacksPCs         ? 0x02
                    : key == ObjKey::kAttacksAll       ? 0x04
                    : key == ObjKey::kAttacksPCEnemies ? 0x08
                                                       : 0x10;
      SetFlag(&c->TargetFlags, bit, Number(rest) != 0);
      c->TargetFlags |= 0x01;
    } else if (key == ObjKey::kDefender) {
      c->CrFlags |= CGCreature::kDefender;
    } else if (key == ObjKey::kAgroLOS) {
      c->CrFlags |= CGCreature::kAgroLOS;
    } else if (key == ObjKey::kPeaceful) {
      c->CrFlags2 |= CGCreature::kPeaceful;
    } else if (key == ObjKey::kTempDef) {
      c->CrFlags2 |= CGCreature::kTempDef;
    } else if (key == ObjKey::kTempRepDef) {
      c->CrFlags2 |= CGCreature::kTempRepDef;
    } else if (key == ObjKey::kNoGroupRewards) {
      c->CrFlags2 |= CGCreature::kNoGroupRewards;
    } else if (key == ObjKey::kMet) {
      c->CrFlags2 |= CGCreature::kMet;
    } else if (key == ObjKey::kSaveSPC) {
      c->CrFlags2 |= CGCreature::kSaveSPC;
    }
    return 1;
  }

  int CreatureRecord() {
    const char* rest = in_->RestOfLine();
    const char* p = rest ? rest : "";
    // "%hu %hu %hu %hu; %hu %hu %s"
    int64_t v[6] = {0, 0, 0, 0, 0, 0};
    int read = ScanNumbers(&p, v, 4);
    char mode[64] = "";
    // The part behind the semicolon is read only when all four numbers stand before it.
    if (read == 4 && SkipPast(&p, ';')) {
      read += ScanNumbers(&p, v + 4, 2);
      if (read == 6 && CopyFirstWord(p, mode, sizeof(mode)) > 0) read = 7;
    }
    const auto id = static_cast<uint16_t>(v[0]), def = static_cast<uint16_t>(v[1]);
    const auto x = static_cast<uint16_t>(v[2]), y = static_cast<uint16_t>(v[3]);
    const auto hp = static_cast<uint16_t>(v[4]), npc = static_cast<uint16_t>(v[5]);
    // The ID may be 0, but the definition may not. Returning 0 here fails the whole list, not just
    // this record.
    if (read < 2 || def == 0) {
      PrintMessage("ERROR: Must define type ID");
      return 0;
    }
    auto* c = new (std::nothrow) CGCreature;
    if (!c) return 0;
    // The copy comes before the fields of the line are set, so that the line wins over the
    // template.
    if (default_ && !CopyCreature(default_, c)) {
      delete c;
      return 0;
    }
    int objID = TakeID(id);
    c->ObjID = static_cast<uint16_t>(objID);
    c->DefID = def;
    // The position is always set, even when the line leaves it out, and then becomes 0 0 whatever
    // the template held. The value passes through 16 unsigned bits, so 65535 becomes -1.
    c->X = static_cast<int16_t>(x);
    c->Y = static_cast<int16_t>(y);
    // Values missing from the line are not touched, so they keep what the template or the
    // constructor gave.
    if (read >= 5) c->CurHP = static_cast<int16_t>(hp);
    if (read >= 6) c->NPCDefID = npc;
    if (read >= 7) c->AIMode = static_cast<uint8_t>(GetAIModeID(mode));
    Store(c, objID);
    creature_ = c;
    return 1;
  }

  // ---- locations ----
  int LocationKey(ObjKey key) {
    if (key == ObjKey::kLocation) return LocationRecord();
    CGLocation* l = location_;
    if (!l) return 1;  // before the first record the keys mean nothing
    std::string rest = Rest(in_);
    char word[64] = "";
    CopyFirstWord(rest.c_str(), word, sizeof(word));
    if (key == ObjKey::kLType) {
      l->LType = static_cast<uint8_t>(GetLocationTypeID(word));
    } else if (key == ObjKey::kObjLink) {
      unsigned short map = 0, object = 0, facing = 0;
      // Numbers that are missing leave 0 in their variables, so "OBJLINK: 3 8" links to object 8
      // on map 3 with facing 0.
      sscanf(rest.c_str(), "%hu %hu %hu", &map, &object, &facing);
      // The key implies location type 6, so no "LTYPE:" line is needed; one that follows would
      // replace the type.
      l->LType = 6;
      l->TargetMap = map;
      l->LinkID = object;
      l->TargetFacing = static_cast<uint8_t>(facing);
    } else if (key == ObjKey::kEnter) {
      l->LFlags |= CGLocation::kEnter;
    } else if (key == ObjKey::kExit) {
      l->LFlags |= CGLocation::kExit;
    } else if (key == ObjKey::kCheckTriggers) {
      l->LFlags |= CGLocation::kCheckTriggers;
    } else if (key == ObjKey::kVerifyNM) {
      l->LFlags |= CGLocation::kVerifyNM;
    } else if (key == ObjKey::kPosType) {
      l->PosType = static_cast<uint8_t>(GetPosTypeID(word));
    } else if (key == ObjKey::kDirType) {
      l->DirType = static_cast<uint8_t>(GetPosTypeID(word));
    } else if (key == ObjKey::kNext) {
      int n = Number(rest);
      // "NEXT: 0" means the location that takes the next automatic ID. After location 4 was
      // numbered automatically the counter is 5, so Next becomes 5, and a following "L: 0 ..."
      // record receives exactly that ID.
      l->Next = static_cast<uint16_t>(n != 0 ? n : autoID_);
      // Remembered for the record after this one, which LocationRecord creates with its state off.
      nextOff_ = true;
    } else if (key == ObjKey::kLStateOff) {
      l->State = 1;
    } else if (key == ObjKey::kLMessage) {
      ReplaceText(&l->LMessage, QuotedText(rest));
    } else if (key == ObjKey::kCShift) {
      l->CShift = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kDoTriggers) {
      l->DoTriggers = 1;
    } else if (key == ObjKey::kDoAutoSave) {
      l->DoAutoSave = 1;
    } else if (key == ObjKey::kScript) {
      l->LScript = static_cast<uint16_t>(Number(rest));
    }
    return 1;
  }

  int LocationRecord() {
    std::string rest = Rest(in_);
    const char* p = rest.c_str();
    int64_t v[4] = {0, 0, 0, 0};
    int read = ScanNumbers(&p, v, 4);
    const auto id = static_cast<uint16_t>(v[0]), def = static_cast<uint16_t>(v[1]);
    const auto x = static_cast<uint16_t>(v[2]), y = static_cast<uint16_t>(v[3]);
    if (read < 2 || def == 0) {
      PrintMessage("ERROR: Must define type ID");
      return 0;
    }
    auto* l = new (std::nothrow) CGLocation;
    if (!l) return 0;
    int objID = TakeID(id);
    l->ObjID = static_cast<uint16_t>(objID);
    l->DefID = def;
    l->X = static_cast<int16_t>(x);
    l->Y = static_cast<int16_t>(y);
    // The semicolon is searched for in the whole line, so unlike creatures and items a location
    // may have a tail even when its position is incomplete. The tail is a quoted name, "<NULL>" or
    // nothing, then up to four target numbers. With the name "Gate" and 12 30 40 2 behind it, the
    // target is map 12 at 30 40 with facing 2.
    size_t semicolon = rest.find(';');
    if (semicolon != std::string::npos) {
      std::string tail = rest.substr(semicolon + 1);
      size_t first = tail.find_first_not_of(" \t");
      // Where the numbers start within the tail. It stays 0 when there is no name, so the scan
      // begins at the tail's first character.
      size_t numbersAt = 0;
      if (first != std::string::npos && tail[first] == '"') {
        l->OwnName = QuotedText(tail, &numbersAt);
      } else if (first != std::string::npos && tail.compare(first, 6, "<NULL>") == 0) {
        // Six is the length of "<NULL>"; the name stays unset and the scan starts behind the word.
        numbersAt = first + 6;
      }
      const char* q = tail.c_str() + numbersAt;
      int64_t t[4] = {0, 0, 0, 0};
      int got = ScanNumbers(&q, t, 4);
      if (got >= 1) l->TargetMap = static_cast<uint16_t>(t[0]);
      if (got >= 2) l->TargetX = static_cast<int16_t>(static_cast<uint16_t>(t[1]));
      if (got >= 3) l->TargetY = static_cast<int16_t>(static_cast<uint16_t>(t[2]));
      if (got >= 4) l->TargetFacing = static_cast<uint8_t>(t[3]);
    }
    // The mark left by "NEXT:" is used up by the first record after it, whatever ID that record
    // has.
    if (nextOff_) l->State = 1;
    nextOff_ = false;
    Store(l, objID);
    location_ = l;
    return 1;
  }

  // ---- vehicles ----
  int VehicleKey(ObjKey key, bool* consumedLines) {
    if (key == ObjKey::kVehicle) {
      CGVehicle* v = nullptr;
      // The entry is read straight from the file handle, so the rest of the line must not be
      // fetched through the reader before this call. Run skips what is left of the line
      // afterwards.
      if (!LoadVehicleEntry(in_->file, &v)) return 0;
      int objID = TakeID(v->ObjID);
      v->ObjID = static_cast<uint16_t>(objID);
      Store(v, objID);
      vehicle_ = v;
      return 1;
    }
    // Keys that vehicles do not use are passed over first, so only a real vehicle key without a
    // vehicle before it fails the load.
    if (key != ObjKey::kVDefender && key != ObjKey::kInv && key != ObjKey::kAmmo && key != ObjKey::kName) return 1;
    if (!vehicle_) return 0;
    if (key == ObjKey::kInv) {
      CIContainer* cargo = nullptr;
      *consumedLines = true;
      // The cargo is read into a local pointer, so a failed load leaves the vehicle's present
      // cargo in place.
      if (!LoadContainerEntries(in_, &cargo)) return 0;
      in_->SkipLine();  // the "END" line
      // A second "INV:" block replaces the first instead of adding to it.
      delete vehicle_->Cargo;
      vehicle_->Cargo = cargo;
      return 1;
    }
    std::string rest = Rest(in_);
    if (key == ObjKey::kVDefender)
      vehicle_->VDefender = static_cast<uint8_t>(Number(rest));
    else if (key == ObjKey::kAmmo)
      vehicle_->Ammo = static_cast<uint16_t>(Number(rest));
    else
      ReplaceText(&vehicle_->VName, QuotedText(rest));
    return 1;
  }

  // ---- items ----
  int ItemKey(ObjKey key, bool* consumedLines) {
    if (key == ObjKey::kItem) return ItemRecord();
    // These keys fail the load when no item came before them. In an item list "V:" is one of them,
    // because there it fills the current item with a vehicle instead of starting a record.
    const bool needs = key == ObjKey::kIDefender || key == ObjKey::kVehicle || key == ObjKey::kVName ||
                       key == ObjKey::kInv || key == ObjKey::kSecCheck || key == ObjKey::kUsed ||
                       key == ObjKey::kLookScript || key == ObjKey::kTrTab;
    const bool optional = key >= ObjKey::kIStateOff && key <= ObjKey::kBParam;
    if (!needs && !optional) return 1;
    if (!item_) return needs ? 0 : 1;
    CGItem* i = item_;
    // These three are handled before Rest is called, because their loaders read on from the key
    // themselves.
    if (key == ObjKey::kTrTab || key == ObjKey::kInv || key == ObjKey::kVehicle) {
      // A treasure table refuses a second reference; a vehicle or a container
      // takes the place of what the item held, which is freed.
      if (key == ObjKey::kTrTab && i->Contents) {
        PrintMessage("ERROR (LoadObjectList): Object reference already in use");
        return 0;
      }
      if (key == ObjKey::kTrTab) {
        *consumedLines = true;
        // No SkipLine follows here, in contrast to "INV:": the table's loader has already moved
        // past its own lines.
        CGTreasureExTable* table = LoadTreasureExTable(in_);
        if (!table) return 0;
        i->SetContents(kItemTypeContainer, table);
      } else if (key == ObjKey::kInv) {
        *consumedLines = true;
        CIContainer* container = nullptr;
        if (!LoadContainerEntries(in_, &container)) return 0;
        in_->SkipLine();  // the "END" line
        i->SetContents(kItemTypeIContainer, container);
      } else {
        CGVehicle* v = nullptr;
        if (!LoadVehicleEntry(in_->file, &v)) return 0;
        i->SetContents(kItemTypeVehicle, v);
      }
      return 1;
    }
    std::string rest = Rest(in_);
    char word[64] = "";
    CopyFirstWord(rest.c_str(), word, sizeof(word));
    if (key == ObjKey::kIStateOff) {
      i->State = 1;
    } else if (key == ObjKey::kIRefType) {
      i->RefType = static_cast<uint8_t>(GetItemRefTypeID(word));
    } else if (key == ObjKey::kIRefID || key == ObjKey::kITreasure) {
      // Both words write the same field, so the later one wins, and WriteItem writes the value
      // back as "IREFID:".
      i->RefID = static_cast<uint16_t>(Number(rest));
    } else if (key == ObjKey::kIRefID2) {
      i->RefID2 = static_cast<uint16_t>(Number(rest));
    } else if (key == ObjKey::kTrap || key == ObjKey::kConKey || key == ObjKey::kConScript) {
      const std::string name = key == ObjKey::kTrap ? "TRAP" : key == ObjKey::kConKey ? "CONKEY" : "CONSCRIPT";
      // The three keys are short forms that set the reference type and its ID together: "TRAP: 7"
      // gives type 1 and RefID2 7. When a type is already set the item keeps it, and the load goes
      // on after the message.
      if (i->RefType != 0) {
        const char* used = GetItemRefTypeName(i->RefType);
        PrintMessage("ERROR (LoadObjectList/%s): Reference field in use (%s)", name.c_str(), used ? used : "");
      } else {
        i->RefType = key == ObjKey::kTrap ? 1 : key == ObjKey::kConKey ? 2 : 3;
        i->RefID2 = static_cast<uint16_t>(Number(rest));
      }
    } else if (key == ObjKey::kIDefender) {
      i->IDefender = static_cast<uint8_t>(Number(rest));
    } else if (key == ObjKey::kVName) {
      // Contents is an untyped pointer, so its kind must be checked before the cast. Without a
      // vehicle inside, the name is ignored.
      auto* v = i->ContentsKind == kItemTypeVehicle ? static_cast<CGVehicle*>(i->Contents) : nullptr;
      if (v) ReplaceText(&v->VName, QuotedText(rest));
    } else if (key == ObjKey::kSecCheck) {
      i->ItemFlags |= CGItem::kSecCheck;
    } else if (key == ObjKey::kUsed) {
      i->ItemFlags |= CGItem::kUsed;
    } else if (key == ObjKey::kLookScript) {
      i->ItemFlags |= CGItem::kLookScript;
    } else if (key == ObjKey::kBParam) {
      i->BParam = static_cast<uint8_t>(Number(rest));
    }
    return 1;
  }

  int ItemRecord() {
    const char* rest = in_->RestOfLine();
    const char* p = rest ? rest : "";
    // "%hu %hu %hd %hd; %hu %hu"
    int64_t v[6] = {0, 0, 0, 0, 1, 0};
    int read = ScanNumbers(&p, v, 4);
    if (read == 4 && SkipPast(&p, ';')) read += ScanNumbers(&p, v + 4, 2);
    const auto id = static_cast<uint16_t>(v[0]), def = static_cast<uint16_t>(v[1]);
    const auto x = static_cast<int16_t>(v[2]), y = static_cast<int16_t>(v[3]);
    const auto quantity = static_cast<uint16_t>(v[4]), charges = static_cast<uint16_t>(v[5]);
    if (read < 2 || def == 0) {
      PrintMessage("ERROR: Must define type ID");
      return 0;
    }
    auto* i = new (std::nothrow) CGItem;
    if (!i) return 0;
    int objID = TakeID(id);
    i->ObjID = static_cast<uint16_t>(objID);
    i->DefID = def;
    i->X = x;
    i->Y = y;
    // Only a missing quantity becomes 1; a 0 written in the file stays 0.
    i->Quantity = read >= 5 ? quantity : 1;
    i->CurCharges = static_cast<int16_t>(read >= 6 ? charges : 0);
    Store(i, objID);
    item_ = i;
    return 1;
  }

  CDataFileReader* in_;
  char kind_;
  CVPList* list_;
  // Starts at 1 because that is the first ID a list can hold.
  int autoID_ = 1;
  void* stray_ = nullptr;  // a record whose ID lies outside the list
  // Owned by the reader; CreatureRecord copies it and never stores it.
  CGCreature* default_ = nullptr;
  // Not owned: points at a record in the list, at the stray or at the default, whichever the
  // latest "C:" or "DEFAULT:" line chose.
  CGCreature* creature_ = nullptr;
  CGLocation* location_ = nullptr;
  CGVehicle* vehicle_ = nullptr;
  CGItem* item_ = nullptr;
  // Set by "NEXT:" and cleared by the next location record.
  bool nextOff_ = false;
};

// Frees a list together with its records. The kind must be the one the list was loaded with, since
// the records carry no type of their own.
void FreeListOfKind(CVPList* list, char kind) {
  switch (kind) {
    case 'C': FreeCreatureList(list); break;
    case 'L': FreeLocationList(list); break;
    case 'V': FreeVehicleList(list); break;
    default: FreeItemList(list); break;
  }
}

// ---- writing ----

void WriteCreature(FILE* f, const CGCreature* c) {
  // The record line comes first because the reader applies the following keys to the latest
  // record. After it only values that differ from a plain record are written, which keeps the file
  // short and relies on the reader starting from those same defaults.
  fprintf(f, "C: %d %d %d %d; %d %d %d\n", c->ObjID, c->DefID, c->X, c->Y, c->CurHP, c->NPCDefID, c->AIMode);
  if (c->State == 1) fprintf(f, "CSTATEOFF\n");
  // The anchor is written when the mode is 5, when a distance is set or when the NPC definition
  // asks for one. NPCDef can be null and is checked first.
  if (c->AIMode == 5 || c->AIDist != 0 || (c->NPCDef && c->NPCDef->Anchor))
    fprintf(f, "ANCHOR: %d %d\n", c->AnchorX, c->AnchorY);
  if (c->AIDist) fprintf(f, "AIDIST: %d\n", c->AIDist);
  // The retreat value is written only in mode 6; in other modes a set value is left out of the
  // file.
  if (c->AIMode == 6 && c->Retreat) fprintf(f, "RETREAT: %d\n", c->Retreat);
  if (c->AIDir) fprintf(f, "AIDIR: %d\n", c->AIDir);
  if (c->Delay) fprintf(f, "DELAY: %d\n", c->Delay);
  if (c->Cond1 || c->Cond2 || c->Cond3 || c->Cond4)
    fprintf(f, "CONDITION: %d %d %d %d\n", c->Cond1, c->Cond2, c->Cond3, c->Cond4);
  if (c->Poison) fprintf(f, "POISON: %d\n", c->Poison);
  if (c->Cond4) fprintf(f, "SLEEP: %d %d\n", c->Sleep[0], c->Sleep[1]);
  if (c->GroupID) fprintf(f, "GROUPID: %d\n", c->GroupID);
  if (c->TargetGroup) fprintf(f, "TARGETGROUP: %d\n", c->TargetGroup);
  if (c->Credit) fprintf(f, "CREDIT: %d\n", c->Credit);
  // Turns the bits back into the four numbers CreatureKey reads: 0x13 is written as 1 0 0 1.
  if (c->TargetFlags & 0x01)
    fprintf(f, "ATTACKTARGET: %d %d %d %d\n", (c->TargetFlags & 0x02) ? 1 : 0, (c->TargetFlags & 0x04) ? 1 : 0,
            (c->TargetFlags & 0x08) ? 1 : 0, (c->TargetFlags & 0x10) ? 1 : 0);
  if (c->CrFlags & CGCreature::kDefender) fprintf(f, "DEFENDER\n");
  if (c->CrFlags & CGCreature::kAgroLOS) fprintf(f, "AGROLOS\n");
  if (c->CrFlags2 & CGCreature::kPeaceful) fprintf(f, "PEACEFUL\n");
  if (c->CrFlags2 & CGCreature::kNoGroupRewards) fprintf(f, "NOGROUPREWARDS\n");
  if (c->CrFlags2 & CGCreature::kTempDef) fprintf(f, "TEMPDEF\n");
  if (c->CrFlags2 & CGCreature::kTempRepDef) fprintf(f, "TEMPREPDEF\n");
  if (c->CrFlags2 & CGCreature::kMet) fprintf(f, "MET\n");
  if (c->CrFlags2 & CGCreature::kSaveSPC) fprintf(f, "SAVESPC\n");
}

void WriteItem(FILE* f, const CGItem* i) {
  fprintf(f, "I: %d %d %d %d; %d %d\n", i->ObjID, i->DefID, i->X, i->Y, i->Quantity, i->CurCharges);
  if (i->State == 1) fprintf(f, "ISTATEOFF\n");
  if (i->RefType) {
    // A type without a name is written as its number, so the line is not lost.
    const char* word = GetItemRefTypeName(i->RefType);
    if (word)
      fprintf(f, "IREFTYPE: %s\n", word);
    else
      fprintf(f, "IREFTYPE: %d\n", i->RefType);
  }
  if (i->RefID) fprintf(f, "IREFID: %d\n", i->RefID);
  if (i->RefID2) fprintf(f, "IREFID2: %d\n", i->RefID2);
  if (i->ItemFlags & CGItem::kSecCheck) fprintf(f, "SECCHECK\n");
  if (i->ItemFlags & CGItem::kUsed) fprintf(f, "USED\n");
  if (i->ItemFlags & CGItem::kLookScript) fprintf(f, "LOOKSCRIPT\n");
  if (i->IDefender) fprintf(f, "IDEFENDER: %d\n", i->IDefender);
  if (i->BParam) fprintf(f, "BPARAM: %d\n", i->BParam);
  // The contents go by the kind they were made as, which the definition may
  // no longer say.
  if (!i->Contents) return;
  // The contents are written last, behind the item's own keys. A vehicle's name follows its entry
  // because the reader accepts a name only once the item holds a vehicle.
  switch (i->ContentsKind) {
    case kItemTypeContainer: SaveTreasureExTable(f, static_cast<const CGTreasureExTable*>(i->Contents), "TRTAB"); break;
    case kItemTypeVehicle:
      SaveVehicleEntry(f, static_cast<const CGVehicle*>(i->Contents));
      SaveVehicleName(f, static_cast<const CGVehicle*>(i->Contents));
      break;
    case kItemTypeIContainer: SaveContainerEntries(f, static_cast<const CIContainer*>(i->Contents)); break;
    default: break;
  }
}

void WriteVehicle(FILE* f, const CGVehicle* v) {
  SaveVehicleEntry(f, v);
  if (v->VDefender) fprintf(f, "VDEFENDER: %d\n", v->VDefender);
  // Cargo is left out when the definition gives no cargo capacity. Without a definition that
  // cannot be told, so the cargo is written.
  if (v->Cargo && (!v->Def || v->Def->CargoCap > 0)) SaveContainerEntries(f, v->Cargo);
  if (v->Ammo) fprintf(f, "AMMO: %d\n", v->Ammo);
  // The quotes are needed: QuotedText finds no name in a line without them.
  if (v->VName) fprintf(f, "NAME: \"%s\"\n", v->VName);
}

}  // namespace

// Finds the list of one kind in the file, makes a list of the size its header states and lets
// ListReader fill it. Only a complete load sets *list, and the new list then belongs to the
// caller. On failure *list keeps its old value, and a list already there is not freed on success
// either.
int LoadObjectList(CVPList** list, char kind, const char* path) {
  if (!list) return 0;
  DebugPrint("Loading %c list", kind);
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DebugPrint("LoadObjectList: Could not open file: %s", path ? path : "");
    return 0;
  }
  if (!reader.file) {
    DebugPrint("LoadObjectList: Could not get file handle");
    return 0;
  }
  char key[8];
  // The kind's letter makes the key, so 'C' looks for "CLIST:". That is six characters and a zero,
  // which fits the eight bytes.
  snprintf(key, sizeof(key), "%cLIST:", kind);
  // A file without a list of this kind is a failure, not an empty list.
  if (!reader.FindKey(key)) return 0;
  std::string header = Rest(&reader);
  reader.SkipLine();
  // A header without a number behind the key (nothing, or a word) keeps the
  // default size.
  long size = kDefaultListSize;
  if (!Blank(header)) {
    char* end = nullptr;
    const long read = strtol(header.c_str(), &end, 10);
    // When strtol took no digits, end still points at the start and the default stays. "120" gives
    // 120 slots, a word gives 64.
    if (end != header.c_str()) size = read;
    // IDs are stored in 16 bits, so a slot above 65535 could never be named. The check also stops
    // a negative size before the list is made.
    if (size < 0 || size > 65535) {
      PrintMessage("ERROR (LoadObjectList): Invalid list size: %s", header.c_str());
      return 0;
    }
  }
  auto* made = new (std::nothrow) CVPList;
  if (!made || !made->Init(static_cast<int32_t>(size))) {
    delete made;
    return 0;
  }
  int ok;
  {
    // The inner scope ends the reader's life here, which frees the creature default and a stray
    // record before the result is judged.
    ListReader lr(&reader, kind, made);
    ok = lr.Run();
  }
  if (!ok) {
    // Records read before the failure are already in the list, so they have to be freed with it.
    FreeListOfKind(made, kind);
    return 0;
  }
  *list = made;
  return 1;
}

int LoadObjectListDataMap(CVPList** list, char kind, uint16_t dataSet, uint16_t map) {
  char path[64];
  // The longest result, with 65535 for both numbers, is 22 characters and fits easily.
  snprintf(path, sizeof(path), "DATA%d\\map%d.dat", dataSet, map);
  return LoadObjectList(list, kind, path);
}

int LoadObjectListDataNamed(CVPList** list, char kind, uint16_t dataSet, const char* name) {
  char path[1024];
  // The null check must come first, since a std::string cannot be built from null. A path that
  // cannot be built is reported like a file that does not open.
  if (!name || !BuildDataPath(path, sizeof(path), dataSet, (std::string(name) + ".dat").c_str())) {
    DebugPrint("LoadObjectList: Could not open file: %s", name ? name : "");
    return 0;
  }
  return LoadObjectList(list, kind, path);
}

// Reads from the map file of a save slot; a path that cannot be built fails without a message.
int LoadObjectListSaveMap(CVPList** list, char kind, uint16_t slot, uint16_t map) {
  char path[64];
  if (!GetSaveMapPath(path, sizeof(path), slot, map)) return 0;
  return LoadObjectList(list, kind, path);
}

// The same for a group's buffer file, the counterpart of SaveObjectListBufferMap.
int LoadObjectListBufferMap(CVPList** list, char kind, uint16_t group, uint16_t map) {
  char path[64];
  if (!GetBufferMapPath(path, sizeof(path), group, map)) return 0;
  return LoadObjectList(list, kind, path);
}

// Starts a new file and empties an old one at the same path. It has to run before the lists are
// saved, because SaveObjectList only appends; run later, it would wipe them.
int CreateOLSaveFile(const char* path) {
  DebugPrint("Creating map save file: %s", path ? path : "");
  FILE* file = CheckedFOpen(path, "wb");
  if (!file) {
    PrintMessage("ERROR (CreateOLSaveFile): Could not open file: %s", path ? path : "");
    return 0;
  }
  fprintf(file, "QUORVELDAN1987 DATA V1\n");
  // Output is buffered, so a full disk may show only on closing. The result of the close therefore
  // decides whether the file counts as written.
  if (!CheckedFClose(file)) {
    PrintMessage("ERROR (CreateOLSaveFile): Could not write file: %s", path);
    return 0;
  }
  return 1;
}

int CreateOLBufferFile(uint16_t group, uint16_t map) {
  char path[64];
  if (!GetBufferMapPath(path, sizeof(path), group, map)) return 0;
  return CreateOLSaveFile(path);
}

int SaveObjectList(const CVPList* list, char kind, const char* path) {
  // No list counts as success and writes nothing, not even a header, so loading this kind from the
  // file would then fail.
  if (!list) return 1;
  DebugPrint("Saving %c list", kind);
  // Appending lets the lists of several kinds follow one another in one file, each between its own
  // header and "END".
  FILE* f = CheckedFOpen(path, "ab");
  if (!f) {
    PrintMessage("ERROR (SaveObjectList): Could not open file: %s", path ? path : "");
    return 0;
  }
  // This is the number of slots, not of records, so the loaded list has room for the same IDs. A
  // list of 64 slots with three records writes 64.
  fprintf(f, "%cLIST: %d\n", kind, list->GetSize());
  // Locations are scenario data: their list is never written out.
  if (kind != 'L') {
    for (int32_t pos = 1; pos <= list->GetSize(); ++pos) {
      const void* record = list->GetList()[pos - 1];
      // Empty slots leave no trace in the file. Each record's line carries its ID, which puts it
      // back into its slot on loading.
      if (!record) continue;
      if (kind == 'C')
        WriteCreature(f, static_cast<const CGCreature*>(record));
      else if (kind == 'V')
        WriteVehicle(f, static_cast<const CGVehicle*>(record));
      else
        WriteItem(f, static_cast<const CGItem*>(record));
    }
  }
  // Ends the list for ListReader, which would otherwise read on into the next list's lines. A
  // location list consists of just its header and this line.
  fprintf(f, "END\n");
  if (!CheckedFClose(f)) {
    PrintMessage("ERROR (SaveObjectList): Could not write file: %s", path);
    return 0;
  }
  return 1;
}

// Appends to the slot's map file; 0 when the path cannot be built or the write fails.
int SaveObjectListSaveMap(const CVPList* list, char kind, uint16_t slot, uint16_t map) {
  char path[64];
  if (!GetSaveMapPath(path, sizeof(path), slot, map)) return 0;
  return SaveObjectList(list, kind, path);
}

// Appends to the buffer file that CreateOLBufferFile makes for the same group and map.
int SaveObjectListBufferMap(const CVPList* list, char kind, uint16_t group, uint16_t map) {
  char path[64];
  if (!GetBufferMapPath(path, sizeof(path), group, map)) return 0;
  return SaveObjectList(list, kind, path);
}
