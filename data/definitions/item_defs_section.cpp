// The item section of "objdefs.dat": its header, its keys, spells and resistances.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/decimal_text.h"
#include "data/definitions/defs_section.h"
#include "data/definitions/item_res_def.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace objdefs {
namespace {

// Reads the item section line by line, with ReadSection running the loop over a header reader, a
// key table and a key reader. A header makes a new definition current and places it in the list at
// once; the key lines after it fill that same object through the section's current pointer. The
// Section carries what the lines share: the current item and the latest spell record. Order
// counts, since GET looks at the type set so far and SPM needs a spell made before it.
enum class IKey {
  kNone,
  kLook,
  kCore,
  kWeapon,
  kTwoHanded,
  kNDMult,
  kRangeFX,
  kArmor,
  kShield,
  kAmmo,
  kAmmoType,
  kSpell,
  kSPM,
  kSPPower,
  kVTile,
  kUseCharges,
  kCharges,
  kTreasure,
  kEffect,
  kISound,
  kIMessage,
  kRefID,
  kVehicle,
  kIScript,
  kGScript,
  kGet,
  kMax,
  kPower,
  kCapacity,
  kSecurity,
  kType,
  kBParam,
  kNoDark,
  kHidden,
  kCoverUse,
  kRes,
};

// Words match exactly, colon and case included, so "LOOK" without its colon gives kNone, and
// ReadSection then steps over that word alone. A word that is found takes the whole rest of its
// line with it, so a second key after "CORE" on the same line is not seen.
IKey ItemKey(std::string_view word) {
  static const KeyWord<IKey> kKeys[] = {
      {"LOOK:", IKey::kLook},         {"CORE", IKey::kCore},          {"WEAPON:", IKey::kWeapon},
      {"2H", IKey::kTwoHanded},       {"NDMULT:", IKey::kNDMult},     {"RANGEFX:", IKey::kRangeFX},
      {"ARMOR:", IKey::kArmor},       {"SHIELD:", IKey::kShield},     {"AMMO:", IKey::kAmmo},
      {"AMMOTYPE:", IKey::kAmmoType}, {"SPELL:", IKey::kSpell},       {"SPM:", IKey::kSPM},
      {"SPPOWER:", IKey::kSPPower},   {"VTILE:", IKey::kVTile},       {"USECHARGES:", IKey::kUseCharges},
      {"CHARGES:", IKey::kCharges},   {"TREASURE:", IKey::kTreasure}, {"EFFECT:", IKey::kEffect},
      {"ISOUND:", IKey::kISound},     {"IMESSAGE:", IKey::kIMessage}, {"REFID:", IKey::kRefID},
      {"VEHICLE:", IKey::kVehicle},   {"ISCRIPT:", IKey::kIScript},   {"GSCRIPT:", IKey::kGScript},
      {"GET:", IKey::kGet},           {"MAX:", IKey::kMax},           {"POWER:", IKey::kPower},
      {"CAPACITY:", IKey::kCapacity}, {"SECURITY:", IKey::kSecurity}, {"TYPE:", IKey::kType},
      {"BPARAM:", IKey::kBParam},     {"NODARK", IKey::kNoDark},      {"HIDDEN", IKey::kHidden},
      {"COVERUSE", IKey::kCoverUse},  {"RES:", IKey::kRes},
  };
  return FindKey(kKeys, word);
}

// The weight word: whole units times 1000, or thousandths with "m".
uint32_t ReadWeight(const std::string& word, bool* read) {
  const char* p = word.c_str();
  int value = 0;
  *read = ScanDecimal(&p, &value) != 0;
  // *read tells a missing number from a real zero: "0" and "-5" both give weight 0 with *read
  // true.
  if (!*read || value <= 0) return 0;
  if (*p == 'm') return static_cast<uint32_t>(value);
  // "5" becomes 5000, while "250m" has already returned 250. The product is formed in 64 bits, so
  // a value from 4294968 up is held at UINT32_MAX instead of wrapping.
  const uint64_t units = static_cast<uint64_t>(value) * 1000u;
  return units > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(units);
}

SectionResult ReadItemHeader(LineScanner& values, Section<CGItemDef>& section, CVPList* list) {
  SectionResult result;
  CGItemDef* def = BeginNamedHeader(values, section, &result);
  // Null covers two cases that result tells apart: a line without an ID goes on, a failed
  // allocation abandons the section.
  if (!def) return result;
  std::string text;
  // Each value is tried only when the one before it was there, so a short line leaves the rest at
  // their defaults and the item is still added.
  if (values.U16(&def->Tile) && values.Word(&text)) {
    def->Type = static_cast<uint16_t>(GetItemTypeID(text.c_str()));
    if (def->Type == kItemTypeIContainer) def->IFlags &= ~CGItemDef::kGettable;
    bool read = false;
    if (values.Word(&text)) {
      uint32_t weight = ReadWeight(text, &read);
      if (read) def->Weight = weight;
    }
  }
  // An ID of 0 or past the list's size is reported and not stored. The definition stays current
  // all the same, so it takes its own key lines until the next header or the section's end frees
  // it.
  AddDefinition(section, list, "item");
  return SectionResult::kGoOn;
}

// RES: resistance or G<group>, then CHANCE n, UCHARGES n, REPITEM n in any order.
SectionResult ReadItemRes(LineScanner& values, CGItemDef* def) {
  // The first RES line wins; a later one for the same item is left unread.
  if (def->IFlags & CGItemDef::kOwnsRes) return SectionResult::kGoOn;
  auto* res = new (std::nothrow) ItemResDef;
  if (!res) {
    PrintMessage("ERROR (LoadCreateDefs RES): Could not create object");
    return SectionResult::kAbandon;
  }
  // Attached before the line is parsed, so the item owns the record however short the line is.
  // What the line leaves out keeps its default, such as a Chance of 100.
  def->Res = res;
  def->IFlags |= CGItemDef::kOwnsRes;
  std::string word;
  if (!values.Word(&word)) return SectionResult::kGoOn;
  const char* p = word.c_str();
  // "G12" sets kGroup and reads 12 as the group ID; a plain "12" is a resistance type.
  if (*p == 'G') {
    res->Flags |= ItemResDef::kGroup;
    ++p;
  }
  ScanU16(&p, &res->ResID);
  // An unknown word is passed over and the loop goes on. Chance and Charges keep the low 8 bits,
  // so 300 is stored as 44.
  while (values.Word(&word)) {
    uint16_t value = 0;
    if (word == "CHANCE") {
      if (values.U16(&value)) res->Chance = static_cast<uint8_t>(value);
    } else if (word == "UCHARGES") {
      if (values.U16(&value)) res->Charges = static_cast<uint8_t>(value);
    } else if (word == "REPITEM") {
      values.U16(&res->RepairItem);
    }
  }
  return SectionResult::kGoOn;
}

SectionResult ReadItemKey(IKey key, LineScanner& values, Section<CGItemDef>& section) {
  CGItemDef* def = section.Current();
  // SPM works on the section's latest spell record, not on the current definition, so it comes
  // before the null check. Section clears Sub when it frees the item owning that record, and SPM
  // then does nothing.
  if (key == IKey::kSPM) {
    if (auto* spell = static_cast<ItemSpell*>(section.Sub)) {
      std::string word;
      // "-PURE" counts only after a full set of numbers; a short line still stores the numbers it
      // had.
      if (values.U16s(spell->SPM) && values.Word(&word) && word == "-PURE") spell->Pure = 1;
    }
    return SectionResult::kGoOn;
  }
  // After a header without an ID nothing is current, and the key lines under it are dropped here.
  if (!def) return SectionResult::kGoOn;
  std::string word;
  uint16_t value = 0;
  switch (key) {
    case IKey::kLook:
      // The old text is freed first, so a LOOK line without a quote clears it. False means only
      // that the copy could not be allocated.
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case IKey::kCore: def->IFlags |= CGItemDef::kCore; break;
    case IKey::kWeapon:
      def->IFlags |= CGItemDef::kWeapon;
      if (values.U16s(def->WeaponValues)) values.Byte(&def->WeaponValue6);
      break;
    case IKey::kTwoHanded: def->IFlags |= CGItemDef::kTwoHanded; break;
    case IKey::kNDMult: values.Byte(&def->NDMult); break;
    case IKey::kRangeFX: values.U16(&def->IRangeFX); break;
    case IKey::kArmor:
      def->IFlags |= CGItemDef::kArmor;
      values.U16(&def->ArmorValue);
      break;
    case IKey::kShield:
      def->Type = kItemTypeShield;
      values.U16(&def->ArmorValue);
      break;
    case IKey::kAmmo:
      def->Type = kItemTypeAmmo;
      // Undoes an earlier WEAPON line; a WEAPON line after this one sets the flag again.
      def->IFlags &= ~CGItemDef::kWeapon;
      values.Byte(&def->AmmoType);
      break;
    case IKey::kAmmoType: values.Byte(&def->AmmoType); break;
    case IKey::kSpell: {
      auto* spell = ReplaceRecord(&def->Spell);
      if (!spell) return SectionResult::kAbandon;
      def->Type = kItemTypeSpell;
      // Registered before the values are read, so SPM reaches the record even when the line is
      // empty. A second SPELL line has just freed the old record, and this also moves Sub off it.
      section.SetSub(spell, def);
      section.SubCreated = true;
      if (!values.Word(&word)) break;
      spell->SpellKind = static_cast<uint16_t>(GetSpellKindID(word.c_str()));
      if (values.U16(&spell->SValue1) && values.U16(&spell->SValue2) && values.U16(&spell->SValue3) &&
          values.U16(&spell->SValue4))
        values.U16(&spell->SValue5);
      break;
    }
    case IKey::kSPPower:
      // SubCreated stays set once a SPELL line of this section has made a record. POWER writes the
      // same field without this condition, and the later line wins.
      if (section.SubCreated) values.U16(&def->PowerID);
      break;
    case IKey::kVTile: values.U16(&def->VTile); break;
    case IKey::kUseCharges: values.Byte(&def->UseCharges); break;
    case IKey::kCharges: values.U16(&def->Charges); break;
    case IKey::kTreasure: values.U16(&def->ITreasure); break;
    case IKey::kEffect: values.U16(&def->IEffect); break;
    case IKey::kISound: values.U16s(def->ISound); break;
    case IKey::kIMessage:
      if (!SetQuotedField(values, &def->IMessage)) return SectionResult::kAbandon;
      break;
    case IKey::kRefID: values.U16(&def->RefID); break;
    case IKey::kVehicle:
      // Max changes only when the number was read; a MAX line further down replaces it.
      if (values.U16(&def->RefID)) def->Max = 1;
      break;
    case IKey::kIScript: values.U16(&def->IScript); break;
    case IKey::kGScript: values.U16(&def->GScript); break;
    case IKey::kGet:
      if (!values.U16(&value)) break;
      if (value == 0) {
        def->IFlags &= ~CGItemDef::kGettable;
      } else if (def->Type == kItemTypeIContainer) {
        // The type may come from the header or from an earlier key, and for this one any nonzero
        // GET ends up the same as GET 0.
        PrintMessage("ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting");
        def->IFlags &= ~CGItemDef::kGettable;
      } else {
        def->IFlags |= CGItemDef::kGettable;
      }
      break;
    case IKey::kMax: values.Into(&def->Max); break;
    case IKey::kPower: values.U16(&def->PowerID); break;
    case IKey::kCapacity: values.Into(&def->Capacity); break;
    case IKey::kSecurity:
      if (values.Word(&word)) def->Security = static_cast<uint8_t>(GetSecurityID(word.c_str()));
      break;
    case IKey::kType: values.Byte(&def->IType); break;
    case IKey::kBParam: values.Byte(&def->BParam); break;
    case IKey::kNoDark: def->IFlags |= CGItemDef::kNoDark; break;
    case IKey::kHidden: def->IFlags |= CGItemDef::kHidden; break;
    case IKey::kCoverUse: def->IFlags2 |= CGItemDef::kCoverUse; break;
    case IKey::kRes: return ReadItemRes(values, def);
    default: break;
  }
  return SectionResult::kGoOn;
}

}  // namespace

bool ReadItemSection(DefsStream& in, CVPList* list) {
  return ReadSection<CGItemDef, IKey>(in, list, "I:", ItemKey, ReadLineHeader<CGItemDef, ReadItemHeader>, ReadItemKey);
}

}  // namespace objdefs
