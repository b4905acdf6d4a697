// The statistics pages, the detailed statistics list and the inventory list.
#include "world/view/stats_commands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "data/characters/class_def.h"
#include "data/characters/effect.h"
#include "data/characters/pc_morale.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/characters/power.h"
#include "data/definitions/object_defs.h"
#include "data/items/container.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "platform/win.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/party/party_list.h"
#include "world/rules.h"

namespace {

// Item types and the listing's filter classes.
enum : uint16_t { kCurrency = 1, kFood = 2, kKey = 4, kTool = 5, kShield = 8, kSpell = 10, kLight = 11 };
// These values go to ListInvItems as its kind argument. They are not the item types above: spells
// are 10 in both, but shields are type 8 and light sources, type 11, have no class of their own
// here.
enum : uint8_t { kListWeapons = 6, kListArmour = 7, kListShields = 8, kListSpells = 10, kListOthers = 18 };

// A missing list, an unknown id and a definition without a name all give "None", so callers can
// pass the result straight to a %s.
const char* NameByID(CVPIList* defs, uint16_t id) {
  const auto* def = defs ? static_cast<const CGClassDef*>(defs->GetByID(id)) : nullptr;
  return def && def->Name ? def->Name : "None";
}

const char* ClassName(const CPCObject* pc) { return pc->Class && pc->Class->Name ? pc->Class->Name : "None"; }

const char* CharName(const CPCObject* pc) {
  // The empty string stands in for a missing name because the result is handed to %s and to
  // std::string, neither of which may get null.
  const char* name = PartyMemberName(pc);
  return name ? name : "";
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // Text beyond 511 characters is cut off. The result is copied into a string, so several
  // formatted texts can be kept side by side, as the page layouts do with their columns.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Prints the text at a column of the current row, clipped to the row.
void At(CTextDisplay* td, int column, const std::string& text, int newline = 0) {
  // A negative column is raised to 0, so callers may pass an aligned column without checking it.
  td->SetColumn(std::max(0, column));
  td->PrintClipped(text.c_str(), newline, 0);
}

const char* ItemDefName(const CGame& g, uint16_t id) {
  // Id 0 means no item and is never looked up.
  const CGItemDef* def = id ? RecordAt<CGItemDef>(g.ItemDefs, id) : nullptr;
  return def && def->Name ? def->Name : "None";
}

// The vehicle the page shows: the character's own, else the one kept
// during a zoom fight.
CGVehicle* ShownVehicle(CGame& g, const CPCObject* pc) { return pc->Vehicle ? pc->Vehicle : g.ZMVehicle; }

void ListLine(const char* label, const CGInventory* inventory, uint8_t kind, const CWORDList* order) {
  // The label ends without a line break so that the list follows on the same line. Neither call
  // takes a display, so on the full-screen pages this relies on StatsFS having switched the
  // current display first.
  PrintMessageNNL("%s", label);
  ListInvItems(inventory, 2, kind, order);
}

// This layout puts its blocks on fixed rows: name and description from 0, equipment on 3 to 5,
// attributes on 7 and 8, lists from 10. A block that grows must not run into the next one's row.
void PageLayout0(CGame& g, CTextDisplay* td, CPCObject* pc) {
  const CGInventory* inv = pc->Inventory;
  const int16_t* a = pc->Attributes;
  // The columns are measured from sample texts, the x's standing for digits, so they stay put
  // whatever the values are. Changing a label below means changing its sample here too.
  const int right = td->GetAlignedColumn(1.0, "TORCHES-xxxxx");
  const int middle = td->GetAlignedColumn(0.5, " STAMINA-xx");
  const int attrRight = td->GetAlignedColumn(1.0, "WISDOM-xx");
  td->SetRow(0);
  At(td, 0, CharName(pc), 1);
  At(td, 0,
     Format("A level %d %s %s %s", pc->Level, NameByID(g.GenderDefs, pc->GenderID), NameByID(g.RaceDefs, pc->RaceID),
            ClassName(pc)),
     1);
  td->NewLine();
  const std::string left[3] = {Format("WEAPON: %s", g.GetEquipSlotName(6, pc)),
                               Format("ARMOUR: %s", g.GetEquipSlotName(7, pc)),
                               Format(" SPELL: %s", g.GetEquipSlotName(10, pc))};
  const std::string rightText[3] = {Format("TORCHES-%d", GetInvTypeQty(inv, kLight)),
                                    Format("   KEYS-%d", GetInvTypeQty(inv, kKey)),
                                    Format("  TOOLS-%d", GetInvTypeQty(inv, kTool))};
  for (int i = 0; i < 3; ++i) {
    td->SetRow(3 + i);
    At(td, 0, left[i]);
    At(td, right, rightText[i]);
  }
  td->SetRow(7);
  // The attribute array runs strength, agility, stamina, intelligence, wisdom, charisma. The page
  // does not follow that order: this row shows 0, 2 and 4, the next one 1, 5 and 3.
  At(td, 0, Format("STRENGTH-%d", a[0]));
  At(td, middle, Format(" STAMINA-%d", a[2]));
  At(td, attrRight, Format("WISDOM-%d", a[4]));
  td->SetRow(8);
  At(td, 0, Format(" AGILITY-%d", a[1]));
  At(td, middle, Format("CHARISMA-%d", a[5]));
  At(td, attrRight, Format("INTEL.-%d", a[3]));
  td->SetRow(10);
  // The lists print from the cursor, so it is placed by hand here instead of through At.
  td->SetColumn(0);
  ListLine("WEAPONS: ", inv, kListWeapons, g.InvOrderList);
  ListLine("ARMOUR: ", inv, kListArmour, g.InvOrderList);
  ListLine("SPELLS: ", inv, kListSpells, g.InvOrderList);
  ListLine("ITEMS: ", inv, kListOthers, g.InvOrderList);
}

// Unlike the other layout this one flows: optional lines are left out and the rest moves up, so
// after the heading it advances by line breaks and sets no fixed rows.
void PageLayout1(CGame& g, CTextDisplay* td, CPCObject* pc) {
  const CGInventory* inv = pc->Inventory;
  const CGCreature* c = pc->Creature;
  // Both the creature and its definition may be missing. Hit points then show as 0/0 and the
  // combat rows are dropped.
  const CGCreatureDef* def = c ? c->Def : nullptr;
  const int16_t* a = pc->Attributes;
  td->SetRow(0);
  At(td, 0, CharName(pc), 1);
  At(td, 0, Format("%s %s %s", NameByID(g.GenderDefs, pc->GenderID), NameByID(g.RaceDefs, pc->RaceID), ClassName(pc)));
  const std::string level = Format("LVL: %d  EXP: %d", pc->Level, pc->XP);
  // The column comes from the finished text itself, not from a sample, so the line ends at the
  // right edge however long the numbers are.
  At(td, td->GetAlignedColumn(1.0, level.c_str()), level, 1);
  // No line break here: the conditions are printed on from the colon.
  At(td, 0, Format("HP: %d/%d  CONDITION:", c ? c->CurHP : 0, def ? def->HP : 0));
  DisplayConditions(c, pc);
  // The rows are gathered before any is printed because the weight shares the line of the last
  // one, and which row is last depends on the character.
  std::vector<std::string> rows;
  if (def) {
    rows.push_back(
        Format("AC: %d  ATTACK: %d (%dd%d+%d)", def->AC, def->AB, def->Damage[0], def->Damage[1], def->Damage[2]));
    // Range 0 or 1 without an attack delay is the ordinary case and gets no row.
    if (def->Range > 1 || def->AttackDelay)
      rows.push_back(Format("RANGE: %d  DELAY: %d", def->Range, def->AttackDelay));
  }
  if (pc->SPMax) rows.push_back(Format("SP: %d/%d", pc->SP, pc->SPMax));
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool last = i + 1 == rows.size();
    // With combat, range and spell point rows present, the weight lands beside the spell points;
    // without spell points it lands beside the range.
    if (last && g.EncumbranceOn) {
      At(td, 0, rows[i]);
      // Weights are divided by 1000 in whole numbers, so 12750 shows as 12. The detailed list
      // divides by 1000.0 and shows 12.75.
      const std::string weight = Format("WEIGHT: %d/%d", pc->Weight / 1000, pc->MaxWeight / 1000);
      At(td, td->GetAlignedColumn(1.0, weight.c_str()), weight, 1);
    } else {
      At(td, 0, rows[i], 1);
    }
  }
  td->NewLine();
  if (const CGVehicle* v = ShownVehicle(g, pc)) {
    std::string line = Format("VEHICLE: %s", v->GetName() ? v->GetName() : "");
    // Hull points appear only for a vehicle whose definition has some, and a negative armour class
    // means there is none to show.
    if (v->Def && v->Def->HP) line += Format("  HP: %d/%d", v->CurHP, v->Def->HP);
    if (pc->VehicleAC >= 0) line += Format("  AC: %d", pc->VehicleAC);
    At(td, 0, line, 1);
    if (v->Ammo) {
      // The vehicle's ammunition is counted in its own cargo, not in the character's inventory;
      // without cargo the count is 0.
      At(td, 0, Format("AMMO: %s (%d)", ItemDefName(g, v->Ammo), v->Cargo ? v->Cargo->GetItemQty(v->Ammo) : 0), 1);
    }
    td->NewLine();
  }
  // The left column holds two to five entries, since ammunition, shield and spell appear only when
  // set. The right column has three in any case.
  std::vector<std::string> left;
  left.push_back(
      Format("WEAPON: %s%s", g.GetEquipSlotName(6, pc), IsItemTwoHanded(g.ItemDefs, pc->Weapon) ? " (2H)" : ""));
  if (pc->Ammo) left.push_back(Format("AMMO: %s (%d)", g.GetEquipSlotName(9, pc), GetInvItemQty(inv, pc->Ammo)));
  left.push_back(Format("ARMOUR: %s", g.GetEquipSlotName(7, pc)));
  if (pc->Shield) left.push_back(Format("SHIELD: %s", g.GetEquipSlotName(8, pc)));
  if (pc->ReadySpell) left.push_back(Format(" SPELL: %s", g.GetEquipSlotName(10, pc)));
  const std::string right[3] = {Format("   GOLD: %d", GetInvTypeQty(inv, kCurrency)),
                                Format("   FOOD: %d", GetInvTypeQty(inv, kFood)),
                                Format("TORCHES: %d", GetInvTypeQty(inv, kLight))};
  const int rightColumn = td->GetAlignedColumn(1.0, "TORCHES: xxxxx");
  // The loop runs to the longer column. With just a weapon and armour on the left, the third line
  // still prints the torches; with five entries, the last two lines have nothing on the right.
  for (size_t i = 0; i < std::max<size_t>(left.size(), 3); ++i) {
    if (i < left.size()) At(td, 0, left[i]);
    if (i < 3) At(td, rightColumn, right[i]);
    td->NewLine();
  }
  const int middle = td->GetAlignedColumn(0.5, "AGILITY: xx");
  const int attrRight = td->GetAlignedColumn(1.0, " STAMINA: xx");
  At(td, 0, Format("STRENGTH: %d", a[0]));
  At(td, middle, Format("AGILITY: %d", a[1]));
  At(td, attrRight, Format(" STAMINA: %d", a[2]), 1);
  At(td, 0, Format("  INTEL.: %d", a[3]));
  At(td, middle, Format(" WISDOM: %d", a[4]));
  At(td, attrRight, Format("CHARISMA: %d", a[5]), 1);
  td->NewLine();
  td->SetColumn(0);
  ListLine("WEAPONS: ", inv, kListWeapons, g.InvOrderList);
  ListLine("ARMOUR: ", inv, kListArmour, g.InvOrderList);
  // Shields and spells get a line only when the inventory holds some. The other layout prints its
  // spells line regardless.
  if (inv && inv->FindHeldByType(kShield)) ListLine("SHIELDS: ", inv, kListShields, g.InvOrderList);
  if (inv && inv->FindHeldByType(kSpell)) ListLine("SPELLS: ", inv, kListSpells, g.InvOrderList);
  ListLine("ITEMS: ", inv, kListOthers, g.InvOrderList);
}

void PartyPage(CGame& g) {
  // The text goes out through the message functions, so it lands on whatever display is current.
  // StatsFS switches to the full-screen one before it calls this.
  PrintMessage("PARTY");
  PrintMessage("Active: %s", g.ActivePC ? CharName(g.ActivePC) : "");
  if (g.PartySplit) PrintMessage("Party is split");
  PrintNewLine();
  DisplayPartyList(g.PartyList, 1);
}

// The page after (or before) the given one in the ring of the party page (0)
// and the members with a named creature.
uint8_t NextPage(CVPList* party, uint8_t page, bool backwards) {
  // The member stays null when no search is made or a search finds nobody, and the result is then
  // 0, the party page. That is what closes the ring at both ends.
  CPCObject* member = nullptr;
  uint8_t position = 0;
  if (backwards) {
    // Going back from the party page searches from position 0 with the backward flag set. Going
    // back from page 1 makes no search at all and so returns to the party page, while page 3
    // starts looking at 2.
    if (page == 0) {
      GetCheckPMNW(party, 0, 1, &member, &position);
    } else if (page > 1) {
      GetCheckPMNW(party, static_cast<uint8_t>(page - 1), 1, &member, &position);
    }
  } else if (page < 255) {
    GetCheckPMNW(party, static_cast<uint8_t>(page + 1), 0, &member, &position);
  }
  return member ? position : 0;
}

}  // namespace

int CGame::Stats() {
  // Only layouts 0 and 1 exist. StatsFS treats any value other than 0 as layout 1, so the check
  // has to be made here.
  if (StatsLayout > 1) {
    PrintMessage("ERROR (Stats): Invalid type %d", StatsLayout);
    return 0;
  }
  return StatsFS(StatsLayout, ActivePC);
}

// Shows the pages in a loop that waits for a key after each one. It borrows the current text
// display, the auto pause setting and the interface mode, and hands them back after the loop, so a
// key that ends the paging must break out and not return.
int CGame::StatsFS(uint8_t layout, CPCObject* character) {
  if (!character) {
    PrintMessage("ERROR (StatsFS): Missing param(s)");
    return 0;
  }
  CTextDisplay* td = FSTextDisplay;
  if (!td) return 0;
  if (MainTextDisplay) MainTextDisplay->ScrollToBottom();
  DisplayActiveView();
  if (SBTextDisplay) SBTextDisplay->Blank();
  PDispErase();
  // The current display is noted before the switch below, or there would be nothing to go back to.
  CTextDisplay* previous = GetCurrentTD();
  const uint8_t paging = td->GetAutoPause();
  // Auto pause is off while the pages are up, so the key handling is left to the loop below.
  td->SetAutoPause(0);
  SwitchTD(td);
  if (UIControl) UIControl->UIMode = 0;

  CVPList* party = PartyList;
  // Without a party the page number is 1, which is enough to select the character's page and not
  // the party page.
  uint8_t page = party ? GetPartyPos(party, character) : 1;
  CPCObject* shown = character;
  // The last arrow direction is kept so that P can carry on from the party page the way the player
  // was going.
  int lastStep = 0;  // -1 left, 1 right, 0 none yet
  int result = 1;
  for (;;) {
    td->Clear();
    td->HideCaret();
    if (page == 0) {
      PartyPage(*this);
    } else if (layout == 0) {
      PageLayout0(*this, td, shown);
    } else {
      PageLayout1(*this, td, shown);
    }
    td->ScrollToTop();
    td->Redraw();
    // The page is drawn in full before the wait, and each pass of the loop starts with a cleared
    // display, so a key only has to change page and shown.
    const uint32_t key = static_cast<uint32_t>(WaitInputKey());
    // Without a party there is nothing to page through, so any key closes the view.
    if (!party || key == 0) break;
    int step = 0;
    if (key == win::VK_LEFT) {
      step = -1;
    } else if (key == win::VK_RIGHT) {
      step = 1;
    } else if (key == 'P') {
      // P on a member's page goes to the party page. On the party page it acts like the last arrow
      // used, or closes the view when no arrow has been pressed yet.
      if (page != 0) {
        page = 0;
        continue;
      }
      if (!lastStep) break;
      step = lastStep;
    } else if ((key >= '1' && key <= '9') || (key >= 'A' && key <= 'F')) {
      // For example the key C gives 67 - 65 + 10 = 12, matching the roster's letters.
      const uint8_t position = static_cast<uint8_t>(key <= '9' ? key - '0' : key - 'A' + 10);
      CPCObject* member = GetPartyMemberAt(party, position);
      // A position without a named member closes the view instead of staying on the page.
      if (!member || !PartyMemberName(member)) break;
      page = position;
      shown = member;
      continue;
    } else {
      break;
    }
    lastStep = step;
    page = NextPage(party, page, step < 0);
    // On page 0 the shown character is left as it was; the party page does not use it.
    if (page) shown = GetPartyMemberAt(party, page);
    if (page && !shown) break;
  }

  // The former display comes back first, with the main one in its place if there was none. The
  // map, messages, status bar and roster are then drawn again, since the sidebar and roster were
  // blanked on entry.
  SwitchTD(previous ? previous : MainTextDisplay);
  td->SetAutoPause(paging);
  SetUIModeByDisplay();
  RedrawAll();
  if (MainTextDisplay) MainTextDisplay->Redraw();
  DrawStatusBar();
  PDispUpdate();
  return result;
}

// Prints the same figures as the pages through the message functions, one below the other, with no
// key handling. The paths all end in CMDPrompt, also when there is no active character.
int CGame::StatsList() {
  CPCObject* pc = ActivePC;
  if (!pc) return CMDPrompt();
  const CGCreature* c = pc->Creature;
  const CGCreatureDef* def = c ? c->Def : nullptr;
  const int16_t* a = pc->Attributes;
  PrintMessage("Stats:");
  PrintNewLine();
  PrintMessage("Name: %s", CharName(pc));
  PrintMessage("Class: %s", ClassName(pc));
  PrintMessage("Race: %s", NameByID(RaceDefs, pc->RaceID));
  PrintMessage("Gender: %s", NameByID(GenderDefs, pc->GenderID));
  PrintMessageNNL("Condition:");
  DisplayConditions(c, pc);
  PrintMessage("HP: %d/%d", c ? c->CurHP : 0, def ? def->HP : 0);
  PrintMessage("LVL and XP: %d %d", pc->Level, pc->XP);
  PrintMessage("Attributes: %d %d %d %d %d %d", a[0], a[1], a[2], a[3], a[4], a[5]);
  if (def) {
    PrintMessage("AC: %d  Attack: %d (%dd%d+%d)", def->AC, def->AB, def->Damage[0], def->Damage[1], def->Damage[2]);
    if (def->Range > 1 || def->AttackDelay) PrintMessage("Range: %d  Delay: %d", def->Range, def->AttackDelay);
    // The effect is named only when its id leads to a power that has a name.
    if (def->AREffect) {
      const CGPower* power = GetEffectPower(def->AREffect);
      if (power && power->Name) PrintMessage("Attack effect: %s", power->Name);
    }
    PrintMessage("Saves: %d %d %d", def->Saves[0], def->Saves[1], def->Saves[2]);
  }
  if (pc->SPMax) PrintMessage("SP: %d/%d", pc->SP, pc->SPMax);
  CPCMorale::Display(pc);
  // %g drops trailing zeros, so 12500 prints as 12.5 and 12000 as 12.
  if (EncumbranceOn) PrintMessage("Weight: %g/%g", pc->Weight / 1000.0, pc->MaxWeight / 1000.0);
  PrintMessage("Weapon: %s%s", GetEquipSlotName(6, pc), IsItemTwoHanded(ItemDefs, pc->Weapon) ? " (2H)" : "");
  if (pc->Ammo) PrintMessage("Ammo: %s (%d)", GetEquipSlotName(9, pc), GetInvItemQty(pc->Inventory, pc->Ammo));
  PrintMessage("Armor: %s", GetEquipSlotName(7, pc));
  if (pc->Shield) PrintMessage("Shield: %s", GetEquipSlotName(8, pc));
  if (pc->ReadySpell) PrintMessage("Spell: %s", GetEquipSlotName(10, pc));
  if (const CGVehicle* v = ShownVehicle(*this, pc)) {
    PrintMessage("Vehicle: %s", v->GetName() ? v->GetName() : "");
    // The hull points end without a line break, so that the armour class can follow on the same
    // line.
    if (v->Def && v->Def->HP)
      PrintMessageNNL("VHP: %d/%d  ", v->CurHP, v->Def->HP);
    else
      PrintNewLine();
    if (pc->VehicleAC >= 0) PrintMessage("VAC: %d", pc->VehicleAC);
    if (v->Ammo)
      PrintMessage("VAMMO: %s (%d)", ItemDefName(*this, v->Ammo), v->Cargo ? v->Cargo->GetItemQty(v->Ammo) : 0);
  }
  if (pc->PointCMs) DisplayPointCMs(pc->PointCMs);
  if (pc->Resistances) pc->Resistances->DisplayCharges();
  if (LightPoints) PrintMessage("Light: %d", LightPoints);
  PrintNewLine();
  return CMDPrompt();
}

int CGame::InventoryListCmd() {
  CPCObject* pc = ActivePC;
  // Without an active character only the prompt is given.
  if (pc) {
    DisplayInventory(pc->Inventory, EncumbranceOn, InvOrderList);
    if (EncumbranceOn) {
      PrintMessage("Weight: %g/%g", pc->Weight / 1000.0, pc->MaxWeight / 1000.0);
      PrintNewLine();
    }
  }
  return CMDPrompt();
}

// These wrappers let callers work without the class definition; a null game gives 0.
int Stats(CGame* game) { return game ? game->Stats() : 0; }
int StatsList(CGame* game) { return game ? game->StatsList() : 0; }
int InventoryListCmd(CGame* game) { return game ? game->InventoryListCmd() : 0; }
