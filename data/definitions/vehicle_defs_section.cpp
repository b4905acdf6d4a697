// The vehicle section of "objdefs.dat": its header and its keys.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "data/decimal_text.h"
#include "data/definitions/defs_section.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/tile_keywords.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"

namespace objdefs {
namespace {

// kNone has no row in VehicleKey's table; ReadVehicleKey takes it in its default branch and
// changes nothing.
enum class VKey { kNone, kLook, kVTile, kVLTerrain, kVSound, kItems, kItemDef, kHP, kAC, kWind, kType, kCargoCap };

VKey VehicleKey(std::string_view word) {
  static const KeyWord<VKey> kKeys[] = {
      {"LOOK:", VKey::kLook},
      {"VTILE:", VKey::kVTile},
      {"VLTERRAIN:", VKey::kVLTerrain},
      {"VSOUND:", VKey::kVSound},
      {"ITEMS:", VKey::kItems},
      {"ITEMDEF:", VKey::kItemDef},
      {"HP:", VKey::kHP},
      {"AC:", VKey::kAC},
      {"WIND:", VKey::kWind},
      {"TYPE:", VKey::kType},
      {"CARGOCAP:", VKey::kCargoCap},
  };
  return FindKey(kKeys, word);
}

// Starts a vehicle from its header line. A null definition means that there is nothing to fill,
// and the result set by BeginNamedHeader is passed on.
SectionResult ReadVehicleHeader(LineScanner& values, Section<CGVehicleDef>& section, CVPList* list) {
  SectionResult result;
  CGVehicleDef* def = BeginNamedHeader(values, section, &result);
  if (!def) return result;
  std::string text;
  // The values are positional, so reading stops at the first missing one. A header with only tile
  // and type leaves TCap at 0, RateMult at 1.0 and VValue at 0, and the vehicle is still added.
  if (values.U16(&def->Tile) && values.U16(&def->Type) && values.Word(&text)) {
    def->TCap = static_cast<uint16_t>(ParseTerrainKeyword(text.c_str()));
    if (values.Float(&def->RateMult)) values.U16(&def->VValue);
  }
  AddDefinition(section, list, "vehicle");
  return SectionResult::kGoOn;
}

SectionResult ReadVehicleKey(VKey key, LineScanner& values, Section<CGVehicleDef>& section) {
  CGVehicleDef* def = section.Current();
  if (!def) return SectionResult::kGoOn;
  switch (key) {
    case VKey::kLook:
      // The only key that can abandon the section, in which case LoadSection frees the list and
      // the vehicles in it.
      if (!SetQuotedField(values, &def->Look)) return SectionResult::kAbandon;
      break;
    case VKey::kVTile: values.U16(&def->VTile); break;
    case VKey::kVLTerrain: values.U16(&def->VLTerrain); break;
    case VKey::kVSound: values.U16s(def->VSound); break;
    case VKey::kItems: values.U16s(def->Items); break;
    case VKey::kItemDef: {
      uint16_t itemDef = 0;
      if (!values.U16(&itemDef)) break;
      // ItemDef and CargoCap exclude each other, and the line that comes first wins. After
      // CARGOCAP: 500, a line ITEMDEF: 12 prints the message and ItemDef stays 0.
      if (def->CargoCap != 0) {
        PrintMessage("ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable");
        break;
      }
      def->ItemDef = itemDef;
      break;
    }
    case VKey::kHP: values.U16(&def->HP); break;
    case VKey::kAC: values.Into(&def->AC); break;
    case VKey::kWind: values.Byte(&def->Wind); break;
    case VKey::kType: values.Byte(&def->VType); break;
    case VKey::kCargoCap: {
      int cap = 0;
      if (!values.Int(&cap)) break;
      // Only ItemDef is tested, so once it is set even CARGOCAP: 0 is refused with the message.
      if (def->ItemDef != 0) {
        PrintMessage("ERROR (LoadCreateDefs): A portable vehicle may not hold cargo");
        break;
      }
      def->CargoCap = cap;
      break;
    }
    default: break;
  }
  return SectionResult::kGoOn;
}

}  // namespace

// Expects the stream just past the section's count and a list already sized to it. On false the
// list stays with the caller.
bool ReadVehicleSection(DefsStream& in, CVPList* list) {
  return ReadSection<CGVehicleDef, VKey>(in, list, "V:", VehicleKey, ReadLineHeader<CGVehicleDef, ReadVehicleHeader>,
                                         ReadVehicleKey);
}

}  // namespace objdefs
