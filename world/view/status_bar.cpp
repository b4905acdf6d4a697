// The status bar: six rows of a five-character label and a number on the
// sidebar text display, drawn whole at the end of a turn and rewritten
// number by number as the values change.
#include <cstdio>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/text/text_display.h"
#include "world/game.h"

namespace {

// The order matters: ClearSBField accepts the range from kFieldTorches to kFieldSP, so the fields
// that can be placed on rows 4 and 5 must stay together at the end.
enum : uint8_t { kFieldHP = 1, kFieldFood, kFieldXP, kFieldGold, kFieldVHP, kFieldTorches, kFieldWind, kFieldSP };
enum : uint16_t { kTypeCurrency = 1, kTypeFood = 2, kTypeLight = 11 };
// Set in SBFlags when the spell points are drawn, dropped when they are cleared. Until it is set,
// UpdateSBField ignores new spell point values.
constexpr uint8_t kSBShowsSP = 0x01;
constexpr int32_t kFoodLimit = 100;
constexpr int kNumberColumn = 5;
// Labels fill columns 0 to 4 and a four-digit number 5 to 8, so this is the column just after the
// number.
constexpr int kMarkColumn = 9;

// The hull of the vehicle the character sits in, when it has one.
const CGVehicle* HullVehicle(const CPCObject* pc) {
  const CGVehicle* vehicle = pc ? pc->Vehicle : nullptr;
  // A vehicle without hull points counts as none, and row 0 then keeps showing the character.
  return vehicle && vehicle->Def && vehicle->Def->HP > 0 ? vehicle : nullptr;
}

int32_t HPLimit(const CPCObject* pc) { return pc && pc->Creature && pc->Creature->Def ? pc->Creature->Def->HP : 0; }

// False for a missing display or a failed move, so callers write only after the cursor is in
// place.
bool AtRow(CTextDisplay* td, int row, int column) { return td && td->SetRow(row) && td->SetColumn(column); }

void Label(CTextDisplay* td, const char* text) { td->PrintClipped(text, 0, 0); }

// The row a configurable field is shown on: 4 or 5, -1 when on neither.
int OptionalRow(const CGame& game, uint8_t code) {
  if (game.SBField4 == code) return 4;
  if (game.SBField5 == code) return 5;
  return -1;
}

void DrawOptionalAt(CGame& game, int row, uint8_t code) {
  // The character is used below without a check, so callers must make sure there is one.
  CPCObject* pc = game.ActivePC;
  CTextDisplay* td = game.SBTextDisplay;
  switch (code) {
    case kFieldTorches:
      if (!AtRow(td, row, 0)) return;
      Label(td, "TRCH=");
      game.PrintSBNumber(GetInvTypeQty(pc->Inventory, kTypeLight));
      break;
    case kFieldWind: {
      // The words are all ten characters long, so a new one covers the old one completely.
      static const char* const kWords[] = {"WIND=NONE ", "WIND=NORTH", "WIND=EAST ",
                                           "WIND=SOUTH", "WIND=WEST ", "WIND=CALM "};
      // Wind indexes the six words, so values above 5 must be stopped before the lookup.
      if (!game.WindSetting || game.Wind > 5 || !AtRow(td, row, 0)) return;
      Label(td, kWords[game.Wind]);
      break;
    }
    case kFieldSP:
      if (pc->SPMax == 0 || !AtRow(td, row, 0)) return;
      Label(td, "S.P.=");
      game.PrintSBNumberLimit(pc->SP, pc->SPMax);
      game.SBFlags |= kSBShowsSP;
      break;
    default: break;
  }
}

}  // namespace

int CGame::PrintSBNumber(int32_t value) {
  CTextDisplay* td = SBTextDisplay;
  if (!td) return 1;
  char text[16];
  // The number is kept to five columns: 37 prints as 0037, 99999 as it is, and 123456 as 0123K.
  if (value >= 100000)
    std::snprintf(text, sizeof text, "%.4dK", value / 1000);
  else
    std::snprintf(text, sizeof text, "%.4d", value);
  // The five blanks are written from the cursor, so it must already stand at the number column.
  // They remove a fifth character left by a longer number.
  td->PrintClipped("     ", 0, 0);
  td->SetColumn(kNumberColumn);
  td->PrintClipped(text, 0, 0);
  return 1;
}

int CGame::PrintSBNumberLimit(int32_t value, int32_t limit) {
  CTextDisplay* td = SBTextDisplay;
  if (!td) return 1;
  // A value below its limit is marked, one at or above it is not: food 99 of 100 is marked, 100 is
  // plain.
  uint8_t attribute = value < limit ? 1 : 0;
  td->PrintClipped("     ", 0, 0);
  td->SetColumn(kNumberColumn);
  td->SetAttribute(attribute);
  PrintSBNumber(value);
  // The attribute is set once before the number and once behind it, so both places must be updated
  // together when the value crosses its limit.
  td->SetColumn(kMarkColumn);
  td->SetAttribute(attribute);
  return 1;
}

int CGame::DrawStatusBar() {
  CPCObject* pc = ActivePC;
  CTextDisplay* td = SBTextDisplay;
  // Without a character there is nothing to show.
  if (!td || !pc || !pc->Creature) return 1;
  if (AtRow(td, 0, 0)) {
    Label(td, "H.P.=");
    // A vehicle with a hull takes over the hit point row from its occupant.
    if (const CGVehicle* vehicle = HullVehicle(pc))
      PrintSBNumberLimit(vehicle->CurHP, vehicle->Def->HP);
    else
      PrintSBNumberLimit(pc->Creature->CurHP, HPLimit(pc));
  }
  if (AtRow(td, 1, 0)) {
    Label(td, "FOOD=");
    PrintSBNumberLimit(GetInvTypeQty(pc->Inventory, kTypeFood), kFoodLimit);
  }
  if (AtRow(td, 2, 0)) {
    Label(td, "EXP.=");
    PrintSBNumber(pc->XP);
  }
  if (AtRow(td, 3, 0)) {
    Label(td, "GOLD=");
    PrintSBNumber(GetInvTypeQty(pc->Inventory, kTypeCurrency));
  }
  DrawOptionalAt(*this, 4, SBField4);
  DrawOptionalAt(*this, 5, SBField5);
  return 1;
}

int CGame::DrawSBOptionalField(uint8_t code) {
  int row = OptionalRow(*this, code);
  // Supplies the character and display that DrawOptionalAt relies on. The whole field is redrawn,
  // label included.
  if (row >= 0 && ActivePC && SBTextDisplay) DrawOptionalAt(*this, row, code);
  return 1;
}

// Rewrites just the number, from column 5 on; the label must have been drawn earlier. The code
// decides the row and whether the value is measured against a limit.
int CGame::UpdateSBField(uint8_t code, int32_t value) {
  CPCObject* pc = ActivePC;
  int row = -1;
  bool limited = false;
  int32_t limit = 0;
  switch (code) {
    case kFieldHP:
      // In a vehicle with a hull, row 0 belongs to the hull, so the character's own hit points are
      // ignored here. The vehicle case below is the reverse.
      if (!pc || HullVehicle(pc)) return 1;
      row = 0, limited = true, limit = HPLimit(pc);
      break;
    case kFieldFood: row = 1, limited = true, limit = kFoodLimit; break;
    case kFieldXP: row = 2; break;
    case kFieldGold: row = 3; break;
    case kFieldVHP: {
      const CGVehicle* vehicle = HullVehicle(pc);
      if (!vehicle) return 1;
      row = 0, limited = true, limit = vehicle->Def->HP;
      break;
    }
    case kFieldTorches: row = OptionalRow(*this, code); break;
    case kFieldSP:
      if (!pc || !(SBFlags & kSBShowsSP)) return 1;
      row = OptionalRow(*this, code), limited = true, limit = pc->SPMax;
      break;
    // Wind ends up here too, as it has no number; DrawSBOptionalField redraws it.
    default: return 1;
  }
  // The row is -1 when an optional field is placed on neither row.
  if (row < 0 || !AtRow(SBTextDisplay, row, kNumberColumn)) return 1;
  if (limited)
    PrintSBNumberLimit(value, limit);
  else
    PrintSBNumber(value);
  return 1;
}

void CGame::SetSBRowValue(uint8_t row, int32_t value) {
  if (!AtRow(SBTextDisplay, row, kNumberColumn)) return;
  if (row == 0)
    PrintSBNumberLimit(value, HPLimit(ActivePC));
  else if (row == 1)
    PrintSBNumberLimit(value, kFoodLimit);
  else
    PrintSBNumber(value);
}

int CGame::ClearSBField(uint8_t code) {
  // Only torches, wind and spell points can be cleared; the fixed rows give 0.
  if (code < kFieldTorches || code > kFieldSP) return 0;
  // The flag is dropped before the row is looked up, so later spell point updates stop even if the
  // field is on neither row.
  if (code == kFieldSP) SBFlags &= static_cast<uint8_t>(~kSBShowsSP);
  int row = OptionalRow(*this, code);
  CTextDisplay* td = SBTextDisplay;
  if (row < 0 || !AtRow(td, row, 0)) return 1;
  td->PrintClipped("          ", 0, 0);
  // Spell points are printed with attributes at these two columns. They are reset so that the next
  // field on this row does not take over the mark.
  if (code == kFieldSP) {
    td->SetColumn(kNumberColumn);
    td->StoreAttribute(0);
    td->SetColumn(kMarkColumn);
    td->StoreAttribute(0);
  }
  return 1;
}

int CGame::UpdateSBItemField(CGItem* item) {
  if (!item || !item->Def) return 1;
  // Item types and field codes are separate numberings: light sources are type 11 but field 6.
  // Other types have no row and change nothing.
  switch (item->Def->Type) {
    case kTypeCurrency: return UpdateSBField(kFieldGold, item->Quantity);
    case kTypeFood: return UpdateSBField(kFieldFood, item->Quantity);
    case kTypeLight: return UpdateSBField(kFieldTorches, item->Quantity);
    default: return 1;
  }
}
