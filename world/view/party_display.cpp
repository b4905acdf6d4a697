// The party roster: a text display beside the map with one line per member,
// the active character's name shown inverted.
#include <cstdio>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/party/party_list.h"

namespace {

// Positions 10 to 15 become A to F, so 12 gives C, the same characters that pick a member on the
// statistics pages.
char PositionChar(int32_t pos) {
  if (pos >= 1 && pos <= 9) return static_cast<char>('0' + pos);
  if (pos >= 10 && pos <= 15) return static_cast<char>('A' + pos - 10);
  return ' ';
}

}  // namespace

int CGame::PDispUpdate() {
  if (!PartyDisplay || PartyDisplayOn != 1 || !PartyList || PartyList->GetSize() < 1) return 1;
  PartyDisplay->SetRow(0);
  PartyDisplay->SetColumn(0);
  bool first = true;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    const char* name = PartyMemberName(m);
    // A member without a defined creature takes up no line, but the numbering keeps its gap: if
    // position 2 is skipped, the lines read 1, 3.
    if (!m || !m->Creature || !m->Creature->Def) continue;
    if (!first) PartyDisplay->NewLine();
    first = false;
    char number[4];
    std::snprintf(number, sizeof(number), "%c ", PositionChar(pos));
    PartyDisplay->PrintClipped(number, 0, 0);
    char padded[16];
    // The name is padded or cut to exactly eight characters, so a short name covers whatever a
    // longer one left on that line.
    std::snprintf(padded, sizeof(padded), "%-8.8s", name ? name : "");
    const bool active = m == ActivePC;
    if (active) PartyDisplay->SetAttribute(1);
    PartyDisplay->PrintClipped(padded, 0, 0);
    if (active) PartyDisplay->SetAttribute(1);
  }
  return 1;
}

int CGame::PDispSetEnabled(uint8_t on) {
  PartyDisplayOn = on;
  return 1;
}

int CGame::PDispErase() {
  // StatsFS calls this before its pages go up and PDispUpdate when they close, which writes the
  // lines again.
  if (PartyDisplay && PartyDisplayOn == 1 && PartyList) PartyDisplay->Blank();
  return 1;
}

int CGame::PDispClear() {
  if (PartyDisplay && PartyDisplayOn == 1) PartyDisplay->Clear();
  return 1;
}
