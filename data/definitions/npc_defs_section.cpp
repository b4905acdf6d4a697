// The NPC section of "objdefs.dat": its header, its keys, offers and gifts.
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

// Reads the NPC section: a header makes a definition current and places it in the list, and the
// key lines after it fill that object, including the offer and gift records it holds. OFFER also
// registers its record with the Section, which is how a later OFFERONCE line finds it. A repeated
// OFFER or GIVE line starts again from a fresh record, so nothing from the earlier line carries
// over.
enum class NKey {
  kNone,
  kLook,
  kOffer,
  kOfferOnce,
  kGive,
  kCConv,
  kAnchor,
  kNoCheckRep,
  kCombatTalk,
  kNoCombat,
  kHideName,
  kNoSetMet
};

NKey NPCKey(std::string_view word) {
  static const KeyWord<NKey> kKeys[] = {
      {"LOOK:", NKey::kLook},
      {"OFFER:", NKey::kOffer},
      {"OFFERONCE:", NKey::kOfferOnce},
      {"GIVE:", NKey::kGive},
      {"CCONV:", NKey::kCConv},
      {"ANCHOR:", NKey::kAnchor},
      {"NOCHECKREP", NKey::kNoCheckRep},
      {"COMBATTALK", NKey::kCombatTalk},
      {"NOCOMBAT", NKey::kNoCombat},
      {"HIDENAME", NKey::kHideName},
      {"NOSETMET", NKey::kNoSetMet},
  };
  return FindKey(kKeys, word);
}

SectionResult ReadNPCHeader(LineScanner& values, Section<CGNPCDef>& section, CVPList* list) {
  SectionResult result;
  CGNPCDef* def = BeginHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  std::string_view quoted;
  // The name is optional here: when no quote follows, the scanner has not moved and the next word
  // is read as the AI mode. An empty name or "<NULL>" leaves a null Name, unlike the headers read
  // through BeginNamedHeader.
  if (values.Quoted(&quoted)) def->Name = CopyTextUnlessNull(quoted);
  if (values.Word(&text)) {
    def->AIMode = static_cast<uint8_t>(GetAIModeID(text.c_str()));
    // The quoted text is looked for only after a store number, so a line without a store cannot
    // give one.
    if (values.U16(&def->Store) && values.Quoted(&quoted)) def->SConv = CopyTextUnlessNull(quoted);
  }
  AddDefinition(section, list, "NPC");
  return SectionResult::kGoOn;
}

// The success text of an offer or a gift and, after it, its failure text.
template <typename Record>
void ReadOutcomeTexts(LineScanner& values, Record* record) {
  std::string_view quoted;
  // Failure text is reached only past a success text. To give just the failure text, the first is
  // written as "" or "<NULL>", which still counts as found but stores null.
  if (!values.Quoted(&quoted)) return;
  record->SuccessText = CopyTextUnlessNull(quoted);
  if (values.Quoted(&quoted)) record->FailText = CopyTextUnlessNull(quoted);
}

SectionResult ReadNPCKey(NKey key, LineScanner& values, Section<CGNPCDef>& section) {
  CGNPCDef* def = section.Current();
  // Handled before the null check because it needs the registered offer, not the current
  // definition; with no offer registered the line is ignored.
  if (key == NKey::kOfferOnce) {
    if (auto* offer = static_cast<NPCOffer*>(section.Sub)) values.U16(&offer->OnceFlag);
    return SectionResult::kGoOn;
  }
  if (!def) return SectionResult::kGoOn;
  std::string text;
  switch (key) {
    case NKey::kLook:
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case NKey::kOffer: {
      auto* offer = ReplaceRecord(&def->Offer);
      if (!offer) return SectionResult::kAbandon;
      // ReplaceRecord has freed any earlier offer, so Sub must move to the new one before another
      // OFFERONCE line uses it.
      section.SetSub(offer, def);
      if (!values.Word(&text)) break;
      offer->Kind = static_cast<uint16_t>(GetOfferTypeID(text.c_str()));
      // A line going on 12 3 50 80 0 gives ResultID 12, Amount 3, MinGold 50, Chance 80 and
      // NeedFlag 0. The first missing number ends the reading, so the texts need all five.
      if (values.U16(&offer->ResultID) && values.Into(&offer->Amount) && values.Into(&offer->MinGold) &&
          values.Byte(&offer->Chance) && values.U16(&offer->NeedFlag))
        ReadOutcomeTexts(values, offer);
      break;
    }
    case NKey::kGive: {
      // Not registered with the Section: a gift has its once flag on its own line.
      auto* give = ReplaceRecord(&def->Give);
      if (!give) return SectionResult::kAbandon;
      if (!values.Word(&text)) break;
      give->Kind = static_cast<uint16_t>(GetOfferTypeID(text.c_str()));
      if (values.U16(&give->ResultID) && values.Into(&give->Amount) && values.U16(&give->OnceFlag) &&
          values.U16(&give->NeedFlag))
        ReadOutcomeTexts(values, give);
      break;
    }
    case NKey::kCConv: values.U16(&def->CConv); break;
    case NKey::kAnchor: values.Byte(&def->Anchor); break;
    case NKey::kNoCheckRep: def->NPCFlags |= CGNPCDef::kNoCheckRep; break;
    case NKey::kCombatTalk: def->NPCFlags |= CGNPCDef::kCombatTalk; break;
    case NKey::kNoCombat: def->NPCFlags |= CGNPCDef::kNoCombat; break;
    case NKey::kHideName: def->NPCFlags |= CGNPCDef::kHideName; break;
    case NKey::kNoSetMet: def->NPCFlags |= CGNPCDef::kNoSetMet; break;
    default: break;
  }
  return SectionResult::kGoOn;
}

}  // namespace

bool ReadNPCSection(DefsStream& in, CVPList* list) {
  return ReadSection<CGNPCDef, NKey>(in, list, "N:", NPCKey, ReadLineHeader<CGNPCDef, ReadNPCHeader>, ReadNPCKey);
}

}  // namespace objdefs
