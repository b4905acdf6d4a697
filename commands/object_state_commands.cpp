// The object state display: choosing the property and drawing its markers
// over the overhead screen until a key is pressed.
#include "commands/object_state_commands.h"

#include <cstdint>
#include <memory>
#include <new>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "display/std_fx.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// Two steps share the filter values below: the command settles which one applies and keeps it in
// SGOFilter, then ShowGObjectState marks the screen by it. The marking runs in two passes. The
// first asks Marker for one byte per screen cell, and the second draws the non-zero bytes in the
// colours of MarkerColour. Drawing starts only when the byte map is complete, so a failure in the
// first pass leaves no half-drawn markers. The menu table, the name table and the switch in Marker
// depend on these values and must change together with them.
enum : uint8_t {
  kCreatures = 1,
  kNotMet = 2,
  kNotAttacking = 3,
  kWounded = 4,
  kDisabled = 5,
  kDelayed = 6,
  kAllies = 7,
};
constexpr uint8_t kAllyFlag = 0x08;
constexpr uint8_t kAIRetreat = 6, kAICornered = 11;
constexpr uint16_t kEffectHidesCreature = 8;

// Red, green and blue of a marker code.
void MarkerColour(uint8_t code, uint8_t rgb[3]) {
  static const uint8_t kColours[][3] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},    {0, 255, 0},
                                        {0, 0, 255},     {255, 255, 0}, {127, 127, 127}};
  // Codes 3 to 8 index the table two places lower, so 4 gives entry 2, red, and 8 gives entry 6,
  // grey. Other codes, 1 and 2 among them, come out white, so the index stays within the seven
  // entries.
  const uint8_t* c = code >= 3 && code <= 8 ? kColours[code - 2] : kColours[0];
  rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

// The marker of a creature (or of a party member, then `member` is set) by
// the filter; 0 for none.
uint8_t Marker(CGame& g, const CGCreature* c, bool member, uint8_t filter) {
  const bool delayed = c->Delay != 0;
  const bool asleep = c->Cond4 != 0;
  const bool arms = c->Cond1 != 0, legs = c->Cond2 != 0;
  switch (filter) {
    case kNotMet: return !member && !(c->CrFlags2 & CGCreature::kMet) ? 1 : 0;
    // The order ranks the reasons: a peaceful creature that is also delayed is green, not white.
    // One with no reason to hold back gets 0 and stays unmarked.
    case kNotAttacking:
      if (member || (c->TargetFlags & kAllyFlag)) return 6;
      if (g.IsCreaturePeaceful(c)) return 5;
      if (delayed || arms || asleep) return 2;
      return c->AIMode == kAIRetreat || c->AIMode == kAICornered ? 7 : 0;
    case kWounded: {
      // A result of 30 gives red, 75 yellow, and 100 or more no marker. The caller checks Def for
      // map creatures but not for party members, hence the test here.
      const uint16_t percent = CalcPercent(c->CurHP, c->Def ? c->Def->HP : 0);
      return percent < 50 ? 4 : percent < 100 ? 7 : 0;
    }
    // The first match decides, so a delayed creature that is also asleep shows green. Both limb
    // conditions together show white, Cond1 alone red and Cond2 alone grey.
    case kDisabled:
      if (delayed) return 5;
      if (asleep) return 6;
      if (arms && legs) return 2;
      if (arms) return 4;
      return legs ? 8 : 0;
    case kDelayed: return delayed ? 1 : 0;
    case kAllies: return member ? 6 : (c->TargetFlags & kAllyFlag) ? 1 : 0;
    // kCreatures has no case of its own and lands here, so whatever stands on the cell is marked
    // white.
    default: return 1;
  }
}

}  // namespace

int CGame::ShowObjectStateCmd(uint8_t select, uint8_t filter) {
  PrintMessageNNL("SHOW OBJECT STATE");
  if (select == 1) {
    PrintNewLine();
    PrintMessage("M: Not met creatures");
    PrintMessage("A: Non-attacking creatures");
    PrintMessage("H: HP of wounded creatures");
    PrintMessage("D: Disabled creatures");
    PrintMessageNNL("> ");
    // The keys 0, 1 and 2 work as well, although the printed menu lists only the four letters.
    static const struct {
      uint32_t key;
      uint8_t filter;
      const char* name;
    } kChoices[] = {{'M', kNotMet, "NOT MET"},    {'A', kNotAttacking, "NOT ATTACKING"}, {'H', kWounded, "HP"},
                    {'D', kDisabled, "DISABLED"}, {'0', kCreatures, "CREATURES"},        {'1', kDelayed, "DELAYED"},
                    {'2', kAllies, "ALLIES"}};
    const uint32_t key = static_cast<uint32_t>(WaitInputKey());
    bool chosen = false;
    for (const auto& choice : kChoices)
      if (choice.key == key) {
        PrintMessage("%s", choice.name);
        SGOFilter = choice.filter;
        chosen = true;
      }
    if (!chosen) {
      PrintMessage("NONE!");
      return CMDPrompt();
    }
  } else {
    if (select == 2) SGOFilter = filter;
    static const char* const kNames[] = {"",      " - CREATURES", " - NOT MET", " - NOT ATTACKING",
                                         " - HP", " - DISABLED",  " - DELAYED", " - ALLIES"};
    // The stored or given value may be out of range, and it indexes the eight names below; 0 or 9,
    // for example, becomes kNotMet.
    if (SGOFilter < kCreatures || SGOFilter > kAllies) SGOFilter = kNotMet;
    PrintMessage("%s", kNames[SGOFilter]);
  }
  const int result = ShowGObjectState(SGOFilter);
  CMDPrompt();
  return result;
}

// Darkness and a switched-off display count as success, since there is nothing to mark; 0 is kept
// for real failures.
int CGame::ShowGObjectState(uint8_t filter) {
  if (Darkness) {
    PrintMessage("IT IS TOO DARK!");
    return 1;
  }
  if (!DisplayOn) return 1;
  CMDisplay* display = OHDisplay;
  int across = 0, down = 0, left = 0, top = 0;
  // A missing display also leaves stMap null, so the one test below covers both.
  const CBArray* stMap = display ? display->GetSTMap() : nullptr;
  if (!stMap) {
    PrintMessage("ERROR (ShowGObjectState): Could not get screen tile map");
    return 0;
  }
  display->GetCellCount(&across, &down);
  display->ScreenToMapPos(&left, &top, 0, 0);  // the top-left cell may lie off the map
  const uint8_t* st = stMap->data;
  // The loops run over the visible cells, so a tile map smaller than the screen would be read past
  // its end.
  if (!st || stMap->width < across || stMap->height < down) {
    PrintMessage("ERROR (ShowGObjectState): Could not get screen tile map array");
    return 0;
  }
  const int64_t cells = static_cast<int64_t>(across) * down;
  // The trailing parentheses zero the array, and the cells skipped below rely on that to stay
  // unmarked. An empty screen gives a null pointer and ends in the error line.
  std::unique_ptr<uint8_t[]> markers(cells > 0 ? new (std::nothrow) uint8_t[static_cast<size_t>(cells)]() : nullptr);
  if (!markers) {
    PrintMessage("ERROR (ShowGObjectState): Could not init FX map");
    return 0;
  }
  for (int sy = 0; sy < down; ++sy) {
    for (int sx = 0; sx < across; ++sx) {
      const int64_t index = static_cast<int64_t>(sy) * across + sx;
      uint8_t& marker = markers[static_cast<size_t>(index)];
      int32_t mx = left + sx, my = top + sy;
      // The tile map has its own row width, while the markers are packed by the visible width.
      // With a width of 20 and 11 cells across, column 3 of row 2 is entry 43 here but marker 25.
      const int64_t stIndex = static_cast<int64_t>(sy) * stMap->width + sx;
      if (ResolveBorderCellXY(&mx, &my, nullptr) != 0) continue;
      // An entry is two bytes, low byte first, so entry 43 lies at bytes 86 and 87. Cells whose
      // entry is 0 get no marker, even if a creature stands there.
      if ((st[stIndex * 2] | (st[stIndex * 2 + 1] << 8)) == 0) continue;
      const CGCreature* creature = GetCreatureAt(mx, my, 0);
      if (creature && (!creature->Def || !creature->Def->Tile)) creature = nullptr;
      if (creature) {
        const CGEffect* effect = GetTileEffect(creature->Def->Tile);
        if (effect && effect->Type == kEffectHidesCreature) creature = nullptr;
      }
      bool member = false;
      // Members are looked up only in a split party and only where no visible creature was found.
      // The active character is left out.
      if (!creature && PartySplit) {
        const CPCObject* pm = GetPMAtPos(mx, my);
        if (!pm || pm == ActivePC || !pm->Creature) continue;
        creature = pm->Creature;
        member = true;
      }
      if (creature) marker = Marker(*this, creature, member, filter);
    }
  }

  CStdFX fx;
  if (!fx.Init(display)) {
    PrintMessage("ERROR (ShowGObjectState): Could not init FX object");
    return 0;
  }
  fx.SetType(5);
  // No marker to be drawn has code 0, so the first one sets the colour; after that it is set only
  // when the code changes.
  uint8_t drawn = 0;
  int result = 1;
  for (int sy = 0; sy < down && result; ++sy) {
    for (int sx = 0; sx < across; ++sx) {
      const uint8_t code = markers[static_cast<size_t>(static_cast<int64_t>(sy) * across + sx)];
      if (!code) continue;
      if (code != drawn) {
        uint8_t rgb[3];
        MarkerColour(code, rgb);
        fx.SetColor(rgb[0], rgb[1], rgb[2]);
        drawn = code;
      }
      if (!fx.DrawAt(sx, sy)) {
        PrintMessage("ERROR (ShowGObjectState): Error in draw function at pos %d %d", sx, sy);
        result = 0;
        break;
      }
    }
  }
  if (result) {
    PressAnyKey();
    if (!RedrawAll()) result = 0;
  } else {
    // Markers drawn before the error must still be wiped, but there is no wait for a key and the
    // result is already 0.
    RedrawAll();
  }
  fx.Restore();
  return result;
}

// The casts keep only the low eight bits, so a select of 257 acts as 1.
int ShowObjectStateCmd(CGame* game, int select, int filter) {
  return game ? game->ShowObjectStateCmd(static_cast<uint8_t>(select), static_cast<uint8_t>(filter)) : 0;
}
