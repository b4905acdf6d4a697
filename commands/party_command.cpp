// The PARTY command: choosing the active character, listing, trading,
// splitting and joining, statistics, passing and waiting, and the party's
// options.
#include <cstring>
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/array_moves.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/win.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/party/party_list.h"
#include "world/rules.h"

namespace {

// PartyCmd reads a key and passes it to a function in party_cmd; O opens a second menu there for
// changes to the party itself. They work on shared state in CGame: PartyList, whose positions
// count from 1, ActivePC and PartySplit. Actions that cost a turn finish with EndPlayerTurn, while
// refusals and free actions mostly finish with CMDPrompt. Changes to the list's members are
// followed by PDispClear, in most cases with PDispUpdate after it. The values here are the map's
// rule for splitting, which Split reads.
enum : uint8_t { kSplitNever = 1, kSplitAllowed = 2, kSplitAlways = 3, kSplitECheck = 4, kSplitHostile = 5 };

bool Living(const CPCObject* m) { return m && m->Creature && m->Creature->CurHP >= 1; }
bool OnMap(const CPCObject* m) { return m && m->Creature && m->Creature->State != 1; }
// The result goes straight to %s, so a missing name becomes an empty string instead of null.
const char* Name(const CPCObject* m) {
  const char* name = PartyMemberName(m);
  return name ? name : "";
}

// The text display's auto-pause off while a menu of several lines prints.
void PauseOff(CGame& g) {
  // A menu that calls this must call RestoreTextPause before it waits for its key, as Wait and
  // Options do.
  if (g.MainTextDisplay) g.MainTextDisplay->SetAutoPause(0);
}

// A member number; 0 when cancelled.
int AskWhich(const char* question, uint16_t* number) {
  PrintMessageNNL("%s", question);
  return InputU16(number);
}

// Without the limit the cast would wrap, and an entry of 257 would pick the member at position 1.
CPCObject* MemberAt(CVPList* list, uint16_t pos) {
  return pos <= 255 ? GetPartyMemberAt(list, static_cast<uint8_t>(pos)) : nullptr;
}

}  // namespace

// The sub-commands, each a method of its own below.
namespace party_cmd {

int Set(CGame& g, uint32_t key) {
  if (g.PartySplit) {
    PrintMessage("SET");
    PrintMessage("Not when party is split");
    return g.CMDPrompt();
  }
  PrintMessageNNL("SET ");
  uint16_t number = 0;
  if (key == '0') {
    PrintMessage("--");
    DisplayPartyList(g.PartyList, 0);
    if (!AskWhich("Which? ", &number)) return g.CMDPrompt();
  } else {
    // Keys 1 to 9 stand for themselves and A to F for 10 to 15, so C gives 12.
    number = static_cast<uint16_t>(key <= '9' ? key - '0' : key - 'A' + 10);
    PrintMessageNNL("%d -- ", number);
  }
  // A number too large for a byte is passed as 0, so that 257 does not wrap round to position 1.
  if (!g.SetActiveChar(static_cast<uint8_t>(number > 255 ? 0 : number))) return 0;
  return g.CMDPrompt();
}

int List(CGame& g) {
  PrintMessage("LIST");
  PrintMessage("Active: %s", Name(g.ActivePC));
  PrintMessage(g.PartySplit ? "Party: (split)" : "Party: (unsplit)");
  DisplayPartyList(g.PartyList, 1);
  return g.CMDPrompt();
}

// In a party that is together, the giver is chosen by number and the trade costs no turn. In a
// split party, the giver is found by direction from the active character, and a completed trade
// ends the turn.
int TradeFrom(CGame& g) {
  PrintMessageNNL("TRADE FROM --");
  if (!g.PartySplit) {
    PrintMessage("%s", "");
    DisplayPartyList(g.PartyList, 0);
    uint16_t number = 0;
    if (!AskWhich("Which? ", &number)) return g.CMDPrompt();
    if (!g.PartyTakeInv(static_cast<uint8_t>(number > 255 ? 0 : number))) return 0;
    return g.CMDPrompt();
  }
  PrintMessageNNL(" ");
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  PromptDirection(&dx, &dy, &cancel, 1);
  if (cancel) return g.CMDPrompt();
  CPCObject* giver = nullptr;
  if (dx == 0 && dy == 0) {
    // No direction means the character's own cell. The search starts behind the active character
    // in the list, so it is not offered as its own giver, and the first living member on that cell
    // is taken.
    const uint8_t from = GetPartyPos(g.PartyList, g.ActivePC);
    for (int32_t pos = from + 1; pos <= g.PartyList->GetSize(); ++pos) {
      CPCObject* m = MemberAt(g.PartyList, static_cast<uint16_t>(pos));
      if (OnMap(m) && Living(m) && m->Creature->X == g.PartyX && m->Creature->Y == g.PartyY) {
        giver = m;
        break;
      }
    }
  } else {
    giver = g.GetPMAtPos(g.PartyX + dx, g.PartyY + dy);
  }
  if (!giver) {
    PrintMessageNNL(" -- ");
    PrintMessage("NONE!");
    return g.CMDPrompt();
  }
  PrintMessage(" -- %s", Name(giver));
  // PartyTakeInv wants a list position, so the member found on the map is turned back into one.
  if (!g.PartyTakeInv(GetPartyPos(g.PartyList, giver))) return 0;
  return g.EndPlayerTurn();
}

int Split(CGame& g) {
  // Without map data the rule is 0, which is treated like kSplitECheck both for splitting and for
  // joining.
  const uint8_t rule = g.MapGameData ? g.MapGameData->PartySplit : 0;
  if (!g.PartySplit) {
    PrintMessageNNL("SPLIT -- ");
    // The conditions add up. AttackStateOn is needed under every rule, kSplitNever refuses
    // outright, and rule 0 and kSplitECheck also need CheckDangerNearby to report something. The
    // other rules split without that check.
    bool here = true;
    if (!g.AttackStateOn) here = false;
    if (rule == 0 || rule == kSplitECheck) here = here && g.CheckDangerNearby(11);
    if (rule == kSplitNever) here = false;
    if (!here) {
      PrintMessage("NOT HERE!");
      return g.CMDPrompt();
    }
    if (g.ActivePC && g.ActivePC->Vehicle) {
      PrintMessage("NOT IN VEHICLE!");
      return g.CMDPrompt();
    }
    uint8_t direction = 0;
    if (!PromptDirCode(&direction)) return g.CMDPrompt();
    const int r = g.SplitParty(direction);
    // 0 is a failure and is passed on, while 2 means the split did not come about and only prints
    // a line. Splitting itself costs no turn here.
    if (r == 0) return 0;
    if (r == 2) PrintMessage("Could not split party");
    return g.CMDPrompt();
  }
  PrintMessage("UNSPLIT");
  bool refused = rule == kSplitAlways;
  // For joining, the danger check works the other way round: a report refuses it. kSplitHostile is
  // checked here although it splits freely, and kSplitAlways refuses in any case.
  if ((rule == 0 || rule == kSplitECheck || rule == kSplitHostile) && g.CheckDangerNearby(11)) refused = true;
  if (refused) {
    PrintMessage("NOT HERE!");
    return g.CMDPrompt();
  }
  if (!g.UnsplitPartyValid()) {
    PrintMessage("You must gather your party before you can unsplit");
    return g.CMDPrompt();
  }
  // The waiting marks are lifted after the party is joined and before the screen is redrawn.
  // Unlike splitting, joining ends the turn.
  g.UnsplitParty();
  g.UnwaitParty();
  g.RedrawAll();
  g.FlashActiveChar();
  return g.EndPlayerTurn();
}

int StatsCmd(CGame& g) {
  CTextInput* input = GetCurrentInput();
  // Ctrl is read before the number is asked for, because the player may have let go of it by the
  // time the input is finished.
  const bool ctrl = input && input->IsCtrlDown();
  PrintMessage("STATS --");
  DisplayPartyList(g.PartyList, 0);
  uint16_t number = 0;
  if (!AskWhich("Which? ", &number)) return g.CMDPrompt();
  CPCObject* m = MemberAt(g.PartyList, number);
  if (!m) return g.CMDPrompt();
  // The statistics calls take no member, so the chosen one stands in as ActivePC for their
  // duration. Both ways out must put the old one back, or the player would go on as someone else.
  CPCObject* active = g.ActivePC;
  g.ActivePC = m;
  if (ctrl) {
    g.StatsList();
    g.ActivePC = active;
    return 1;
  }
  g.Stats();
  g.ActivePC = active;
  // Drawn only after ActivePC is restored, so that the bar is redrawn for the real active
  // character.
  g.DrawStatusBar();
  return g.CMDPrompt();
}

int Pass(CGame& g) {
  PrintMessage("PASS");
  if (!g.PartySplit) {
    // The ordinary pass of a party that is together, its position line in cheat mode included.
    if (!g.GameInPlay) return 1;
    g.LastMoveKind = 0;
    if (g.CheatMode) PrintMessage("DBG: Position: %d %d, Facing: %s", g.PartyX, g.PartyY, GetDirName(g.Facing));
    g.EndPlayerTurn();
    return 1;
  }
  // Passing in a split party ends the turns of the remaining members as well. PartySplit serves as
  // the place in the round: starting at 2, the loop goes on while it reads 3 or more and stops
  // once it is back at 2 or lower, or 0 when the split has ended. The list size limits the number
  // of turns ended.
  const uint8_t start = g.PartySplit;
  const int32_t size = g.PartyList->GetSize();
  for (int32_t i = 0; i < size; ++i) {
    // A failed turn end stops the loop at once and returns 0, without another PASS line.
    if (!g.EndPlayerTurnPM()) return 0;
    PrintMessage("PASS");
    if (!g.PartySplit || !g.GameInPlay || g.PartySplit <= start) break;
  }
  return 1;
}

int Wait(CGame& g) {
  if (!g.PartySplit) {
    PrintMessage("WAIT");
    PrintMessage("Party must be split");
    return g.CMDPrompt();
  }
  PauseOff(g);
  PrintMessage("WAIT");
  PrintMessage("C: Current character");
  PrintMessage("A: All except current character");
  PrintMessage("U: Unwait all");
  PrintMessageNNL("Which? ");
  g.RestoreTextPause();
  const int key = WaitInputKey();
  if (key == 'C') {
    PrintMessage("C");
    // With one counted member or none left, nobody would remain to act, so the request is refused.
    if (CountPartyMembers(g.PartyList, 3) <= 1) {
      PrintMessage("The last character may not wait");
      return g.CMDPrompt();
    }
    // Making the active character wait uses up its turn; the choices A and U only return to the
    // prompt.
    g.ActivePC->PCFlags |= kPCWaiting;
    return g.EndPlayerTurn();
  }
  if (key == 'A') {
    PrintMessage("A");
    SetPartyWaiting(g.PartyList, g.ActivePC, 2);
  } else if (key == 'U') {
    PrintMessage("U");
    SetPartyWaiting(g.PartyList, nullptr, 1);
  } else {
    PrintMessage("%s", "");
  }
  return g.CMDPrompt();
}

int Create(CGame& g) {
  PrintMessage("C");
  // The existence of the list is what makes a party, so a non-null pointer is enough to refuse.
  if (g.PartyList) {
    PrintMessage("Party already exists");
    return g.CMDPrompt();
  }
  PrintMessage("NOTE: This is entirely optional and is not required in order to allow new party members to join.");
  PrintMessageNNL("Create party? ");
  if (!AskYesNo()) return g.CMDPrompt();
  if (!g.CreateParty()) {
    PrintMessage("ERROR: Could not create party");
    return 0;
  }
  // CreateParty may succeed and still leave no list. That is reported as no party made, not as an
  // error.
  if (!g.PartyList) {
    PrintMessage("Party not created");
    return g.CMDPrompt();
  }
  g.PDispUpdate();
  PrintMessage("Done");
  return g.CMDPrompt();
}

int Disband(CGame& g) {
  PrintMessage("D");
  if (!g.PartyList) {
    PrintMessage("No party to disband");
    return g.CMDPrompt();
  }
  if (g.PartySplit) {
    PrintMessage("Not when party is split");
    return g.CMDPrompt();
  }
  // Only a lone character can disband, so no other members are lost along with the list.
  if (CountPartyMembers(g.PartyList, 1) >= 2) {
    PrintMessage("You must first remove or delete all but one character");
    return g.CMDPrompt();
  }
  PrintMessageNNL("Disband party? ");
  if (!AskYesNo()) return g.CMDPrompt();
  CPCObject* main = nullptr;
  uint8_t pos = 0, wrapped = 0;
  // The position comes back along with the member and is needed below to empty the slot.
  GetPartyMember(g.PartyList, 1, &main, &pos, &wrapped);
  if (!main) {
    PrintMessage("Could not get main character; aborted");
    return g.CMDPrompt();
  }
  // The main character must be the active one before the list goes, because play continues with
  // ActivePC alone.
  if (main != g.ActivePC) g.MakeActiveMember(main);
  // The slot is emptied while the list still exists; if that fails, the list is kept and the
  // disbanding stops.
  if (!g.PartyList->Set(pos, nullptr)) {
    PrintMessage("Could not remove main char from party; disband aborted");
    return g.CMDPrompt();
  }
  delete g.PartyList;
  // The other commands test this pointer to see whether there is a party, so it must not keep the
  // deleted address.
  g.PartyList = nullptr;
  g.PartyFlags |= 2;
  g.PDispClear();
  g.RedrawAll();
  PrintMessage("Done");
  return g.CMDPrompt();
}

int Reorder(CGame& g) {
  PrintMessage("O");
  if (!g.PartyList) {
    PrintMessage("NO PARTY!");
    return g.CMDPrompt();
  }
  if (g.PartySplit) {
    PrintMessage("Not when party is split");
    return g.CMDPrompt();
  }
  const int32_t size = g.PartyList->GetSize();
  if (size == 0) {
    PrintMessage("ERROR: Could not get party size");
    return 0;
  }
  if (!g.PartyList->GetList()) {
    PrintMessage("ERROR: GetList failed");
    return 0;
  }
  DisplayPartyList(g.PartyList, 0);
  uint16_t from = 0, to = 0;
  if (!AskWhich("Move which? ", &from)) return g.CMDPrompt();
  // Position 0, a position beyond the list and an empty slot are all refused. The target below is
  // tested in the same way, so both ends of the move hold a member.
  if (from == 0 || from > size || !MemberAt(g.PartyList, from)) {
    PrintMessage("NONE!");
    return g.CMDPrompt();
  }
  if (!AskWhich("To where? ", &to)) return g.CMDPrompt();
  if (to == 0 || to > size || !MemberAt(g.PartyList, to)) {
    PrintMessage("NONE!");
    return g.CMDPrompt();
  }
  // The player's positions start at 1 and the array's at 0: moving 3 to 1 moves entry 2 to entry
  // 0.
  if (!MoveDWORDArrayItem(g.PartyList->GetList(), size, from - 1, to - 1)) {
    PrintMessage("Failed");
    return g.CMDPrompt();
  }
  DisplayPartyList(g.PartyList, 0);
  g.PDispClear();
  g.PDispUpdate();
  return g.CMDPrompt();
}

// Empties the slot and closes the gap; when the gap stays, the character
// goes back into its slot. 1 when the character left the list.
int TakeOut(CGame& g, uint16_t pos, CPCObject* m) {
  // Used only while the party is together. Both callers go on to hand over or delete the
  // character, so they must stop when this returns 0.
  if (!g.PartyList->Set(pos, nullptr)) {
    PrintMessage("ERROR: Could not remove character from party");
    return 0;
  }
  // The gap is given counted from 0, so an emptied position 3 is passed as 2.
  if (!ClosePartyGap(g.PartyList, static_cast<uint8_t>(pos - 1))) {
    PrintMessage("ERROR: Could not remove gap from party");
    if (!g.PartyList->Set(pos, m)) PrintMessage("ERROR: Could not add character back into party");
    return 0;
  }
  return 1;
}

// The character leaves the list but lives on as a creature on the map. All the parts for that are
// made first and the list is changed last, so a failure on the way can be undone by discarding the
// new parts.
int Remove(CGame& g) {
  PrintMessage("R");
  if (!g.PartyList) {
    PrintMessage("NO PARTY!");
    return g.CMDPrompt();
  }
  // The tests run in order and the first that applies supplies the message. The map has to be one
  // that is saved because the character is left behind on it.
  const char* refusal = nullptr;
  if (g.PartySplit)
    refusal = "Not when party is split";
  else if (!g.MapGameData || !g.MapGameData->Save)
    refusal = "Not here (this map is not saved)";
  else if (!g.AttackStateOn)
    refusal = "Not here";
  else if (g.CheckDangerNearby(11))
    refusal = "Not when danger nearby";
  if (refusal) {
    PrintMessage("%s", refusal);
    return g.CMDPrompt();
  }
  DisplayPartyList(g.PartyList, 0);
  uint16_t pos = 0;
  if (!AskWhich("Which? ", &pos)) return g.CMDPrompt();
  CPCObject* m = MemberAt(g.PartyList, pos);
  if (!m) {
    PrintMessage("Could not get character %d", pos);
    return g.CMDPrompt();
  }
  // mayDelete adds the hint about the delete entry. The active character gets no such hint, since
  // Delete does not take it out of the party either.
  const char* why = nullptr;
  bool mayDelete = false;
  if (m->PCID == 0) {
    why = "You may not remove a main character";
    mayDelete = true;
  } else if (m == g.ActivePC) {
    why = "You may not remove the active character";
  } else if (!m->Creature || m->Creature->DefID == 0) {
    why = "This character cannot be removed from the party (missing creature type ID)";
    mayDelete = true;
  } else if (!Living(m) || m->Creature->Cond3) {
    why =
        "This character is dead or going to die without help and therefore cannot be removed from the "
        "party";
    mayDelete = true;
  }
  if (why) {
    PrintMessage("%s", why);
    if (mayDelete) PrintMessage("You may delete it from the party (although it will be lost if you do so)");
    return g.CMDPrompt();
  }
  PrintMessageNNL("Are you sure you wish to remove %s from the party? ", Name(m));
  if (!AskYesNo()) return g.CMDPrompt();
  // The creature is made from the member's DefID, which is why a member without one was refused
  // above. It is placed at the party's position.
  CGCreature* c = g.CreateApplyCreature(m->Creature->DefID, static_cast<int16_t>(g.PartyX),
                                        static_cast<int16_t>(g.PartyY), m->Creature->NPCDefID);
  if (!c) {
    PrintMessage("ERROR: Could not add creature to map");
    return g.CMDPrompt();
  }
  // The creature gets a definition of its own, so that the character can be attached to it without
  // altering the definition it was created with.
  auto* def = new (std::nothrow) CGCreatureDef;
  if (!def) {
    PrintMessage("ERROR: Could not create def object");
    g.RemoveCreature(c);
    return g.CMDPrompt();
  }
  if (!c->Def || !CopyCreatureDef(c->Def, def)) {
    PrintMessage("ERROR: Copy def failed");
    // Until the assignment further down, the copy does not belong to the creature, so it has to be
    // deleted separately.
    delete def;
    g.RemoveCreature(c);
    return g.CMDPrompt();
  }
  if (!TakeOut(g, pos, m)) {
    // The character stays in the party: the creature made for it goes.
    delete def;
    g.RemoveCreature(c);
    return g.CMDPrompt();
  }
  // Ownership now passes from the list to the definition, and by the flags below from there to the
  // creature. The character must therefore not be deleted here.
  def->PCObject = m;
  def->DefFlags |= CGCreatureDef::kOwnsPCObject;
  c->Def = def;
  // kMet keeps a former companion from being marked as not met in the object state display.
  c->CrFlags2 |= CGCreature::kOwnsDef | CGCreature::kSaveSPC | CGCreature::kMet;
  g.PartyFlags |= 1;
  PrintMessage("Done");
  g.PDispClear();
  g.PDispUpdate();
  return g.CMDPrompt();
}

int Delete(CGame& g) {
  PrintMessage("X");
  if (!g.PartyList) {
    PrintMessage("NO PARTY!");
    return g.CMDPrompt();
  }
  DisplayPartyList(g.PartyList, 0);
  uint16_t pos = 0;
  if (!AskWhich("Which? ", &pos)) return g.CMDPrompt();
  CPCObject* m = MemberAt(g.PartyList, pos);
  if (!m) {
    PrintMessage("Could not get character %d", pos);
    return g.CMDPrompt();
  }
  // A PCID of 0 marks a main character. One may be deleted only while another remains: with two in
  // the list either can go, but then not the one that is left.
  if (m->PCID == 0) {
    const int32_t size = g.PartyList->GetSize();
    if (size == 0) {
      PrintMessage("ERROR: Could not get party size");
      return 0;
    }
    bool other = false;
    // Empty slots are possible, so the entry is tested before its PCID is read.
    for (int32_t p = 1; p <= size; ++p) {
      CPCObject* o = MemberAt(g.PartyList, static_cast<uint16_t>(p));
      if (o && o != m && o->PCID == 0) other = true;
    }
    if (!other) {
      PrintMessage("You may not delete the last main character");
      return g.CMDPrompt();
    }
  }
  if (m == g.ActivePC) {
    PrintMessage("You may not delete the active character");
    // In a party that is together, the active character cannot be removed in this way at all. Only
    // in a split party is killing it offered instead.
    if (!g.PartySplit) return g.CMDPrompt();
    PrintMessage(
        "However, you may kill this character.  This option is intended for if it is stuck.  Keep in mind that "
        "you could instead reload from your most recent save.");
    PressAnyKey();
    PrintMessageNNL("Do you wish to kill this character? ");
    if (!AskYesNo()) return g.CMDPrompt();
    g.HitSound = 7;
    g.ShowHitFXAt(g.PartyX, g.PartyY);
    // The character is not taken out of the list: its hit points go to 0, the status bar is
    // updated and the turn ends.
    m->Creature->CurHP = 0;
    g.UpdateSBField(1, 0);
    return g.EndPlayerTurn();
  }
  PrintMessage(
      "!!!WARNING: This option is for special purposes only.  It will not only remove the character from the "
      "party, but it will be PERMANENTLY DELETED.  Use the Remove option instead to allow the character to "
      "potentially rejoin the party again later.");
  PressAnyKey();
  PrintMessageNNL("Are you sure you wish to delete %s from the party? ", Name(m));
  if (!AskYesNo()) return g.CMDPrompt();
  if (g.PartySplit) {
    // The slot stays empty, so that the positions of the split keep their meaning.
    if (!g.PartyList->Set(pos, nullptr)) {
      PrintMessage("ERROR: Could not remove character from party");
      return g.CMDPrompt();
    }
  } else if (!TakeOut(g, pos, m)) {
    return g.CMDPrompt();
  }
  // The object is freed only after the list has let go of it; the failures above return earlier
  // and leave it in place. In Remove, by contrast, the object is kept.
  delete m;
  PrintMessage("Done");
  g.PDispClear();
  g.PDispUpdate();
  return g.CMDPrompt();
}

int Options(CGame& g) {
  PauseOff(g);
  PrintMessage("OPTIONS");
  PrintMessage("O: Reorder party");
  PrintMessage("R: Remove character from party");
  PrintMessage("D: Disband party");
  PrintMessage("C: Create party");
  PrintMessage("X: Delete character from party");
  PrintMessage("V: Skip disabled character view change (toggle on/off)");
  PrintMessageNNL("Which? ");
  g.RestoreTextPause();
  switch (WaitInputKey()) {
    case 'C': return Create(g);
    case 'D': return Disband(g);
    case 'O': return Reorder(g);
    case 'R': return Remove(g);
    case 'X': return Delete(g);
    case 'V':
      PrintMessage("V");
      // The exclusive or flips this bit alone: flags of 5 become 13, and 5 again the next time.
      g.PartyFlags ^= 8;
      PrintMessage("Skip view change of disabled characters: %d", (g.PartyFlags & 8) ? 1 : 0);
      return g.CMDPrompt();
    default: PrintMessage("%s", ""); return g.CMDPrompt();
  }
}

}  // namespace party_cmd

int CGame::PartyCmd() {
  PrintMessageNNL("PARTY -- ");
  const uint32_t key = static_cast<uint32_t>(WaitInputKey());
  const bool number = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F');
  // The functions behind these keys use PartyList without testing it, so a new key that needs the
  // list has to be added here. O is left out on purpose, because creating a party must work
  // without one and its entries make their own tests. Space is left out too, since Pass touches
  // the list only when the party is split.
  const bool needsParty = number || key == 'L' || key == 'P' || key == 'T' || key == 'S' || key == 'Z' || key == 'W';
  if (needsParty && !PartyList) {
    PrintMessage("NO PARTY!");
    return CMDPrompt();
  }
  // Handled before the switch, so the letters A to F are taken as numbers and cannot serve as
  // command keys in this menu.
  if (number) return party_cmd::Set(*this, key);
  switch (key) {
    case 'L': return party_cmd::List(*this);
    case 'P':
      PrintMessage("%s", Name(ActivePC));
      if (PartySplit) FlashActiveChar();
      return CMDPrompt();
    case 'T': return party_cmd::TradeFrom(*this);
    case 'S': return party_cmd::Split(*this);
    case 'Z': return party_cmd::StatsCmd(*this);
    case 'O': return party_cmd::Options(*this);
    case win::VK_SPACE: return party_cmd::Pass(*this);
    case 'W': return party_cmd::Wait(*this);
    default: PrintMessage("WHAT?"); return CMDPrompt();
  }
}
