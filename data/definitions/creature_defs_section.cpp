// The creature section of "objdefs.dat": its header read over several lines, its keys and the POWER- keys of its
// current power.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/characters/power.h"
#include "data/decimal_text.h"
#include "data/definitions/defs_section.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/tile_keywords.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace objdefs {
namespace {

// Reads the creature definitions of one section into a list. ReadSection drives the work: the
// header reader makes a creature, CreatureKey turns each key word into a CKey, and ReadCreatureKey
// stores the values. The Section object carries the state between calls, namely the current
// creature and the power that its POWER- keys fill. A key therefore acts on the latest header or
// POWER: before it. Malformed values mostly leave fields as they were, while kAbandon is kept for
// failed allocations and for keys that come too early or lack required values.
SectionResult ReadCreatureHeader(DefsStream& in, Section<CGCreatureDef>& section, CVPList* list) {
  section.MarkHeader();
  int id = 0;
  if (!in.Number(&id)) {
    // Without an ID there is no creature, so the current one is cleared; otherwise the keys that
    // follow would change the previous creature.
    section.SetCurrent(nullptr);
    in.SkipLine();
    return SectionResult::kGoOn;
  }
  auto* def = new (std::nothrow) CGCreatureDef;
  if (!def) return SectionResult::kAbandon;
  section.SetCurrent(def);
  // Keeps the low 16 bits, so 65537 becomes 1.
  def->DefID = static_cast<uint16_t>(static_cast<unsigned>(id));
  std::string text;
  std::string_view name;
  in.Quoted(&name);
  // The view does not own its text, so the creature gets its own copy.
  def->Name = CopyView(name);
  if (!def->Name) return SectionResult::kAbandon;
  // The values may run over several lines; reading stops at the first that
  // is missing, and the rest keep their defaults.
  int value = 0;
  bool ok = in.Number(&value);
  if (ok) def->Tile = static_cast<uint16_t>(value);
  // Each step runs only while ok holds and stores its own result in ok, so the first missing value
  // turns off all later steps. The order of these lines is the order of the values in the file.
  if (ok && (ok = in.Number(&value))) def->Type = static_cast<uint16_t>(value);
  if (ok && (ok = in.NextWord(&text))) def->TCap = static_cast<uint16_t>(ParseTerrainKeyword(text.c_str()));
  if (ok && (ok = in.NextWord(&text))) def->AIMode = static_cast<uint8_t>(GetAIModeID(text.c_str()));
  if (ok && (ok = in.Number(&value))) def->HP = static_cast<int16_t>(value);
  // Going through uint16_t keeps the low 16 bits, so a file may write minus one as -1 or as 65535.
  if (ok && (ok = in.Number(&value))) def->AC = static_cast<int16_t>(static_cast<uint16_t>(value));
  if (ok && (ok = in.Number(&value))) def->AB = static_cast<int16_t>(static_cast<uint16_t>(value));
  for (int i = 0; i < 3 && ok; ++i)
    if ((ok = in.Number(&value))) def->Damage[i] = static_cast<int16_t>(static_cast<uint16_t>(value));
  if (ok && (ok = in.Number(&value))) def->XP = value;
  if (ok && (ok = in.Number(&value))) def->Treasure = static_cast<uint16_t>(value);
  in.SkipLine();
  // Reached also when the header was cut short, so such a creature is still added, with defaults
  // in the fields not read.
  AddDefinition(section, list, "creature");
  return SectionResult::kGoOn;
}

// POWER-IDRANGES: count; low-high low ...
bool ReadIDRanges(LineScanner& in, CGPower* power) {
  // False is returned only when memory runs out. A bad count or a missing semicolon returns true
  // and leaves the ranges the power already had.
  int count = 0;
  // The upper limit is what the 16-bit IDRangeCount can hold.
  if (!in.Int(&count) || count < 0 || count > 65535) return true;
  const char* p = in.Position();
  while (IsBlank(*p)) ++p;
  if (*p != ';') return true;
  in.SetPosition(p + 1);
  if (count == 0) {
    power->SetIDRanges(nullptr, 0);
    return true;
  }
  // Sized by what the line holds, never by the count alone.
  std::basic_string<uint16_t> pairs;
  std::string word;
  // Stops at the given count or at the end of the line, whichever comes first; words beyond the
  // count are ignored.
  while (static_cast<int>(pairs.size() / 2) < count && in.Word(&word)) {
    const char* w = word.c_str();
    uint16_t low = 0, high = 0;
    // A word that is no number, or an ID of 0, ends the list, but the pairs before it are kept.
    if (!ScanU16(&w, &low) || low == 0) break;
    // A single ID is stored as a range of one: "7" gives 7 to 7.
    high = low;
    if (*w == '-') {
      // The hyphen has to be stepped over, or "5-9" would read its second number as -9, which
      // wraps to 65527.
      ++w;
      uint16_t value = 0;
      // A high end below the low one is raised to it, so "20-5" gives 20 to 20; with no number
      // after the hyphen, high also stays at low.
      if (ScanU16(&w, &value)) high = value < low ? low : value;
    }
    pairs.push_back(low);
    pairs.push_back(high);
  }
  if (pairs.empty()) {
    power->SetIDRanges(nullptr, 0);
    return true;
  }
  // Made with new[] because the power takes the array over and frees it as such.
  auto* array = new (std::nothrow) uint16_t[pairs.size()];
  if (!array) return false;
  memcpy(array, pairs.data(), pairs.size() * sizeof(uint16_t));
  // The count stored is that of the pairs read, not the one in the file: "5; 1-3 7" stores 1, 3,
  // 7, 7 and a count of 2.
  power->SetIDRanges(array, static_cast<uint16_t>(pairs.size() / 2));
  return true;
}

// One value for each key word of the section. kNone matches no case in ReadCreatureKey and so
// changes nothing.
enum class CKey {
  kNone,
  kSaves,
  kRange,
  kRangeFX,
  kAttackDelay,
  kLook,
  kVTile,
  kDefender,
  kFearless,
  kZoomRanged,
  kBoard,
  kVehicle,
  kBoardTile,
  kWind,
  kEGroup,
  kEGTreasure,
  kAREffect,
  kEPower,
  kResistance,
  kKillScript,
  kRefID,
  kType,
  kPLevel,
  kMoveEffect,
  kPower,
  kPowerCheckLOS,
  kPowerIDRange,
  kPowerIDRanges,
  kPowerSave,
  kPowerDamage,
  kPowerResItem,
  kPowerRID,
  kPowerFX,
  kPowerRangeFX,
  kPowerRIFX,
};

// Words with a colon take values and those without are plain flags. A new key needs a CKey value,
// a row here and a case in ReadCreatureKey.
CKey CreatureKey(std::string_view word) {
  static const KeyWord<CKey> kKeys[] = {
      {"SAVES:", CKey::kSaves},
      {"RANGE:", CKey::kRange},
      {"RANGEFX:", CKey::kRangeFX},
      {"ATTACKDELAY:", CKey::kAttackDelay},
      {"LOOK:", CKey::kLook},
      {"VTILE:", CKey::kVTile},
      {"DEFENDER", CKey::kDefender},
      {"FEARLESS", CKey::kFearless},
      {"ZOOMRANGED", CKey::kZoomRanged},
      {"BOARD:", CKey::kBoard},
      {"VEHICLE:", CKey::kVehicle},
      {"BOARDTILE", CKey::kBoardTile},
      {"WIND:", CKey::kWind},
      {"EGROUP:", CKey::kEGroup},
      {"EGTREASURE:", CKey::kEGTreasure},
      {"AREFFECT:", CKey::kAREffect},
      {"EPOWER:", CKey::kEPower},
      {"RESISTANCE:", CKey::kResistance},
      {"KILLSCRIPT:", CKey::kKillScript},
      {"REFID:", CKey::kRefID},
      {"TYPE:", CKey::kType},
      {"PLEVEL:", CKey::kPLevel},
      {"MOVEEFFECT", CKey::kMoveEffect},
      {"POWER:", CKey::kPower},
      {"POWER-CHECKLOS", CKey::kPowerCheckLOS},
      {"POWER-IDRANGE:", CKey::kPowerIDRange},
      {"POWER-IDRANGES:", CKey::kPowerIDRanges},
      {"POWER-SAVE:", CKey::kPowerSave},
      {"POWER-DAMAGE:", CKey::kPowerDamage},
      {"POWER-RESITEM:", CKey::kPowerResItem},
      {"POWER-RID:", CKey::kPowerRID},
      {"POWER-FX:", CKey::kPowerFX},
      {"POWER-RANGEFX:", CKey::kPowerRangeFX},
      {"POWER-RIFX:", CKey::kPowerRIFX},
  };
  return FindKey(kKeys, word);
}

// Works in three stages: refuse keys that come too early, serve the POWER- keys from the current
// power, then serve the rest from the current creature. Only the last stage needs a creature.
SectionResult ReadCreatureKey(CKey key, LineScanner& values, Section<CGCreatureDef>& section) {
  CGCreatureDef* def = section.Current();
  // Sub is untyped; the POWER: case below puts a CGPower there, which makes this cast valid.
  auto* power = static_cast<CGPower*>(section.Sub);

  // Keys that the loader refuses before any creature has been read, and the
  // POWER- keys, which need a power of this section.
  switch (key) {
    case CKey::kEPower:
    case CKey::kResistance:
    case CKey::kMoveEffect:
    case CKey::kBoardTile:
      if (!section.SawHeader()) return SectionResult::kAbandon;
      break;
    case CKey::kType:
    case CKey::kPLevel:
      // These two keys also demand a value; an empty line abandons the section.
      if (!section.SawHeader() || values.Empty()) return SectionResult::kAbandon;
      break;
    case CKey::kPowerCheckLOS:
    case CKey::kPowerSave:
    case CKey::kPowerDamage:
    case CKey::kPowerResItem:
    case CKey::kPowerRID:
    case CKey::kPowerFX:
    case CKey::kPowerRangeFX:
    case CKey::kPowerRIFX:
      if (!section.SubCreated) return SectionResult::kAbandon;
      break;
    default: break;
  }

  switch (key) {
    case CKey::kPowerCheckLOS:
      if (power) power->CheckLOS = 1;
      return SectionResult::kGoOn;
    // The two ID range keys are not in the check above, so without a power they are skipped and
    // reading goes on.
    case CKey::kPowerIDRange:
      if (power) {
        // The ends are compared only when both were read; "9 4" becomes 4 to 4.
        if (values.U16(&power->IDLow) && values.U16(&power->IDHigh) && power->IDLow > power->IDHigh)
          power->IDLow = power->IDHigh;
      }
      return SectionResult::kGoOn;
    case CKey::kPowerIDRanges:
      if (power && !ReadIDRanges(values, power)) return SectionResult::kAbandon;
      return SectionResult::kGoOn;
    case CKey::kPowerSave:
      if (power) values.Byte(&power->Save);
      return SectionResult::kGoOn;
    case CKey::kPowerDamage:
      if (power) values.U16s(power->Damage);
      return SectionResult::kGoOn;
    case CKey::kPowerResItem:
      if (power && values.U16(&power->ResItem)) values.U16(&power->ResItem2);
      return SectionResult::kGoOn;
    case CKey::kPowerRID:
      if (power) values.U16(&power->RID);
      return SectionResult::kGoOn;
    case CKey::kPowerFX:
      if (power) values.U16s(power->FX);
      return SectionResult::kGoOn;
    case CKey::kPowerRangeFX:
      if (power) values.U16(&power->RangeFX);
      return SectionResult::kGoOn;
    case CKey::kPowerRIFX:
      if (power) values.U16s(power->RIFX);
      return SectionResult::kGoOn;
    default: break;
  }

  // A header without an ID leaves no current creature, and its keys are passed over here.
  if (!def) return SectionResult::kGoOn;
  std::string word;
  switch (key) {
    // The array starts from the present saves, so a value the line does not give can keep what it
    // had.
    case CKey::kSaves: {
      // Read as unsigned; the same bits are kept as the signed saves.
      uint16_t saves[3] = {static_cast<uint16_t>(def->Saves[0]), static_cast<uint16_t>(def->Saves[1]),
                           static_cast<uint16_t>(def->Saves[2])};
      values.U16s(saves);
      for (int i = 0; i < 3; ++i) def->Saves[i] = static_cast<int16_t>(saves[i]);
      break;
    }
    case CKey::kRange: values.U16(&def->Range); break;
    case CKey::kRangeFX:
      if (values.Word(&word)) def->RangeFX = static_cast<uint16_t>(GetColorID(word.c_str()));
      break;
    case CKey::kAttackDelay: values.Byte(&def->AttackDelay); break;
    case CKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case CKey::kVTile: values.U16(&def->VTile); break;
    // Flags are added to the bits already set, so the order of the flag keys does not matter and a
    // repeat changes nothing.
    case CKey::kDefender: def->CombatFlags |= CGCreatureDef::kDefender; break;
    case CKey::kFearless: def->CombatFlags |= CGCreatureDef::kFearless; break;
    case CKey::kZoomRanged: def->CombatFlags |= CGCreatureDef::kZoomRanged; break;
    case CKey::kBoard:
      // The flag is set only if a first ID was read; the second ID is optional.
      if (values.U16(&def->BoardID)) {
        values.U16(&def->BoardID2);
        def->BoardFlags |= CGCreatureDef::kBoardGiven;
      }
      break;
    case CKey::kVehicle:
      // Shares BoardID with BOARD:, so the flag is what tells which key supplied the number.
      if (values.U16(&def->BoardID)) def->BoardFlags |= CGCreatureDef::kVehicleGiven;
      break;
    case CKey::kBoardTile: def->BoardFlags |= CGCreatureDef::kBoardTile; break;
    case CKey::kWind: values.Byte(&def->Wind); break;
    case CKey::kEGroup: values.U16(&def->EGroup); break;
    case CKey::kEGTreasure: values.U16(&def->EGTreasure); break;
    case CKey::kAREffect: values.U16(&def->AREffect); break;
    case CKey::kEPower: values.U16(&def->EPower); break;
    case CKey::kResistance: values.U16(&def->Resistance); break;
    case CKey::kKillScript: values.U16(&def->KillScript); break;
    case CKey::kRefID: values.U16(&def->RefID); break;
    case CKey::kType:
      if (values.Byte(&def->CType[0])) values.Byte(&def->CType[1]);
      break;
    case CKey::kPLevel: values.Byte(&def->PLevel); break;
    case CKey::kMoveEffect: def->CFlags |= CGCreatureDef::kMoveEffect; break;
    case CKey::kPower: {
      // A later POWER: of the same creature takes the place of the earlier one, and the POWER-
      // keys after it go to the new record.
      auto* created = ReplaceRecord(&def->Power);
      if (!created) return SectionResult::kAbandon;
      section.SetSub(created, def);
      section.SubCreated = true;
      if (!SetQuotedField(values, &created->Name)) return SectionResult::kAbandon;
      // A power without a type word is kept, with its name and with defaults elsewhere.
      if (!values.Word(&word)) break;
      created->PowerType = static_cast<uint16_t>(GetPowerTypeID(word.c_str()));
      // Reading stops at the first missing value: "75 6 10" sets Chance 75, Range 6 and Duration
      // 10 and leaves ResItem and both FX at 0. FX[1] comes before FX[0] on this line, so the two
      // must not be swapped into index order.
      if (values.Byte(&created->Chance) && values.U16(&created->Range) && values.U16(&created->Duration) &&
          values.U16(&created->ResItem) && values.U16(&created->FX[1]))
        values.U16(&created->FX[0]);
      break;
    }
    default: break;
  }
  return SectionResult::kGoOn;
}

}  // namespace

bool ReadCreatureSection(DefsStream& in, CVPList* list) {
  // "C:" is the word that opens a creature header. The lambda only fits ReadCreatureHeader to the
  // signature ReadSection calls, dropping the string it has no use for.
  return ReadSection<CGCreatureDef, CKey>(
      in, list, "C:", CreatureKey,
      [](DefsStream& s, Section<CGCreatureDef>& sec, CVPList* l, std::string&) {
        return ReadCreatureHeader(s, sec, l);
      },
      ReadCreatureKey);
}

}  // namespace objdefs
