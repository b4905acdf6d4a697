// The location section of "objdefs.dat": its header and its keys.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/decimal_text.h"
#include "data/definitions/defs_section.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace objdefs {
namespace {

// Reads the location section: a header line makes a new definition current and places it in the
// list, and each key line after it changes that definition in place. The lines share only the
// current definition, so keys may come in any order, and a later value replaces an earlier one.
// Flags are only added, as no key here clears one.
enum class LKey {
  kNone,
  kEnter,
  kLook,
  kVTile,
  kLSound,
  kLFX,
  kBMessage,
  kAMessage,
  kVehicles,
  kWait,
  kCBuffering,
  kNoBaseTile,
  kAMessageDark
};

LKey LocationKey(std::string_view word) {
  static const KeyWord<LKey> kKeys[] = {
      {"ENTER", LKey::kEnter},
      {"LOOK:", LKey::kLook},
      {"VTILE:", LKey::kVTile},
      {"LSOUND:", LKey::kLSound},
      {"LFX:", LKey::kLFX},
      {"BMESSAGE:", LKey::kBMessage},
      {"AMESSAGE:", LKey::kAMessage},
      {"VEHICLES", LKey::kVehicles},
      {"WAIT:", LKey::kWait},
      {"CBUFFERING", LKey::kCBuffering},
      {"NOBASETILE", LKey::kNoBaseTile},
      {"AMESSAGEDARK", LKey::kAMessageDark},
  };
  return FindKey(kKeys, word);
}

SectionResult ReadLocationHeader(LineScanner& values, Section<CGLocationDef>& section, CVPList* list) {
  SectionResult result;
  CGLocationDef* def = BeginNamedHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  // The values are positional: without a tile number the kind, type and mark are not looked for,
  // and the fields keep their defaults.
  if (values.U16(&def->Tile) && values.Word(&text)) {
    def->Type = static_cast<uint16_t>(GetLocationKindID(text.c_str()));
    if (values.Word(&text)) {
      def->LocType = static_cast<uint8_t>(GetLocationTypeID(text.c_str()));
      int mark = 0;
      // Only the low 8 bits are kept, so 258 is stored as 2 and -1 as 255.
      if (values.Int(&mark)) def->TriggerMark = static_cast<uint8_t>(mark);
    }
  }
  // Runs after a short header too. A definition already held at this ID is deleted and replaced,
  // so the last one in the section stays.
  AddDefinition(section, list, "location");
  return SectionResult::kGoOn;
}

SectionResult ReadLocationKey(LKey key, LineScanner& values, Section<CGLocationDef>& section) {
  CGLocationDef* def = section.Current();
  // Null after a header without an ID; its key lines are read and dropped.
  if (!def) return SectionResult::kGoOn;
  switch (key) {
    case LKey::kEnter: def->LocFlags |= CGLocationDef::kEnter; break;
    case LKey::kLook:
      // Abandons only when the copy cannot be allocated; a missing quote, an empty text or
      // "<NULL>" leaves the field null and goes on.
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case LKey::kVTile: values.U16(&def->VTile); break;
    // Fills the array in order and stops at the first missing number, leaving the later elements
    // as they were.
    case LKey::kLSound: values.U16s(def->LSound); break;
    case LKey::kLFX: values.U16s(def->LFX); break;
    case LKey::kBMessage:
      if (!SetQuotedField(values, &def->BMessage)) return SectionResult::kAbandon;
      break;
    case LKey::kAMessage:
      if (!SetQuotedField(values, &def->AMessage)) return SectionResult::kAbandon;
      break;
    case LKey::kVehicles: def->LocFlags |= CGLocationDef::kVehicles; break;
    case LKey::kWait: values.U16(&def->Wait); break;
    case LKey::kCBuffering: def->CBuffering = 1; break;
    case LKey::kNoBaseTile: def->LocFlags |= CGLocationDef::kNoBaseTile; break;
    case LKey::kAMessageDark: def->LocFlags |= CGLocationDef::kAMessageDark; break;
    default: break;
  }
  return SectionResult::kGoOn;
}

}  // namespace

bool ReadLocationSection(DefsStream& in, CVPList* list) {
  return ReadSection<CGLocationDef, LKey>(in, list, "L:", LocationKey,
                                          ReadLineHeader<CGLocationDef, ReadLocationHeader>, ReadLocationKey);
}

}  // namespace objdefs
