// The arguments the scripts' map-object commands share.
#include "world/script_commands/map_object_args.h"

#include <cctype>
#include <cstring>

#include "world/game.h"
#include "world/maps/q_map.h"

// Turns the words and numbers of script arguments into object kinds, ID ranges and the game's
// matching object lists. A kind from MapObjectKindOf can go straight into MapObjectList, since the
// 0 of an unknown word yields a null list there.
uint16_t MapObjectKindOf(const char* word) {
  if (!word) return 0;
  if (strcmp(word, "Creature") == 0) return kQMCreature;
  if (strcmp(word, "Vehicle") == 0) return kQMVehicle;
  if (strcmp(word, "Location") == 0) return kQMLocation;
  if (strcmp(word, "Item") == 0) return kQMItem;
  return 0;
}

namespace {

// A decimal number at *text (blanks skipped, an optional sign), kept in its
// low 16 bits; false when no digit follows.
bool ReadU16(const char** text, uint16_t* value) {
  const char* p = *text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!isdigit(static_cast<unsigned char>(*p))) return false;
  // Unsigned arithmetic wraps without harm to the low 16 bits: "65537" gives 1 and "-1" gives
  // 65535.
  uint32_t n = 0;
  while (isdigit(static_cast<unsigned char>(*p))) n = n * 10u + static_cast<uint32_t>(*p++ - '0');
  *value = static_cast<uint16_t>(negative ? 0u - n : n);
  *text = p;
  return true;
}

}  // namespace

MapObjectIDRange ParseMapObjectIDRange(const char* text) {
  MapObjectIDRange range;
  if (!text || !ReadU16(&text, &range.First)) return range;
  range.Last = range.First;
  uint16_t last = 0;
  if (*text == '-') {
    // The dash is stepped over first, or ReadU16 would take it as a minus sign and read "3-7" as 3
    // and 65529.
    ++text;
    if (ReadU16(&text, &last) && last > range.First) range.Last = last;
  }
  return range;
}

CVPList* MapObjectList(const CGame& game, uint16_t kind) {
  switch (kind) {
    case kQMCreature: return game.CreatureList;
    case kQMVehicle: return game.VehicleList;
    case kQMLocation: return game.LocationList;
    case kQMItem: return game.ItemList;
    default: return nullptr;
  }
}
