// The party of the game object: creating it, choosing and switching the
// active character, the members on the map and their timers and deaths.
#include <new>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "display/m_display.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/party/party_list.h"

namespace {

// Keeps ActivePC, the member the rest of the game acts through, in step with the party list and
// with the shared position, tile and delay fields. Switching goes through MakeActiveMember, which
// also moves the flag list, or through SwapActivePM, which exchanges the shared fields instead.
// The passes over all members lend ActivePC to one member after another and put the former one
// back at the end. A member with State 1 is off the map and is passed over by drawing, position
// lookup and the condition timers.
bool Living(const CPCObject* m) { return m && m->Creature && m->Creature->CurHP >= 1; }
bool OnMap(const CPCObject* m) { return m && m->Creature && m->Creature->State != 1; }
bool Awake(const CPCObject* m) { return m && m->Creature && m->Creature->Cond4 == 0; }
const char* Name(const CPCObject* m) {
  const char* name = PartyMemberName(m);
  return name ? name : "";
}

}  // namespace

// An existing party, or a maximum size of 0, counts as success. The new list is stored in
// PartyList after the active character has taken position 1, so a half-made party is not visible.
int CGame::CreateParty() {
  if (PartyList || PartyMaxSize == 0) return 1;
  auto* list = new (std::nothrow) CVPList;
  if (!list) {
    PrintMessage("ERROR (CreateParty): Failed to create party object");
    return 0;
  }
  if (!list->Init(PartyMaxSize) || !list->Set(1, ActivePC)) {
    delete list;
    PartyList = nullptr;
    return 0;
  }
  PartyList = list;
  return 1;
}

int CGame::GetInitialPartyMax() const {
  if (PartyMaxSize == 0) return 0;
  return PartyMaxSize < PartyInitialMax ? PartyMaxSize : PartyInitialMax;
}

CPCObject* CGame::GetLivePM(int32_t position) {
  // Positions outside 0 to 255 become 0 before the cast, which would otherwise turn 257 into 1.
  CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(position < 0 || position > 255 ? 0 : position));
  return OnMap(m) && Living(m) ? m : nullptr;
}

int CGame::IsPMAtPos(int32_t x, int32_t y) { return GetPMAtPos(x, y) ? 1 : 0; }

CPCObject* CGame::GetPMAtPos(int32_t x, int32_t y) {
  if (!PartyList) return nullptr;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetLivePM(pos);
    if (m && m->Creature->X == x && m->Creature->Y == y) return m;
  }
  return nullptr;
}

int CGame::DrawPartyTiles() {
  if (!PartyList || !OHDisplay) return 1;
  // Drawing runs from the last position to the first, so when members share a cell the lowest
  // position is drawn last and stays visible.
  for (int32_t pos = PartyList->GetSize(); pos >= 1; --pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!OnMap(m) || !m->Creature->Def) continue;
    const uint16_t tile = m->Creature->Def->Tile;
    if (OHDisplay->SetCellAtMapPos(m->Creature->X, m->Creature->Y, tile)) continue;
    int sx = 0, sy = 0;
    if (OHDisplay->MapToScreenCell(&sx, &sy, m->Creature->X, m->Creature->Y)) OHDisplay->SetCell(sx, sy, tile);
  }
  return 1;
}

// The flags are swapped while ActivePC is still the old member, since they must move from that one
// to the new. The member must not be null.
void CGame::MakeActiveMember(CPCObject* member) {
  SwapPCFlags(ActivePC, member);
  ActivePC = member;
  if (member->Creature && member->Creature->Def) PartyTile = member->Creature->Def->Tile;
}

int CGame::SetActiveChar(uint8_t position) {
  if (!PartyList) {
    PrintMessage("ERROR (SetActiveChar): No party");
    return 0;
  }
  const int32_t size = PartyList->GetSize();
  if (size < 1) {
    PrintMessage("ERROR (SetActiveChar): Invalid party size %d", size);
    return 0;
  }
  CPCObject* m = GetPartyMemberAt(PartyList, position);
  // A choice that is missing, dead or not awake is a player's mistake and not an error, so it
  // returns 1 and changes nothing.
  if (!m || !Living(m) || !Awake(m)) {
    PrintMessage("INVALID");
    return 1;
  }
  PrintMessage("%s", Name(m));
  CGVehicle* vehicle = nullptr;
  CPCObject* old = ActivePC;
  // The old member leaves the vehicle while still active, and the new one boards it after the
  // switch. If leaving fails, the vehicle pointer is put back and no switch takes place. If
  // boarding fails, the switch stands.
  if (old && old->Vehicle && old != m) {
    vehicle = old->Vehicle;
    if (!ExitVehicle()) {
      PrintMessage("ERROR (SetActiveChar): Exit failed");
      old->Vehicle = vehicle;
      return 0;
    }
  }
  MakeActiveMember(m);
  if (vehicle && !BoardVehicle(vehicle)) PrintMessage("ERROR (SetActiveChar): Board failed");
  DrawStatusBar();
  if (ActivePC->SPMax == 0) ClearSBField(8);
  PDispUpdate();
  RedrawAll();
  return 1;
}

// The shared fields are written back to the outgoing creature before they are loaded from the
// incoming one; the other order would give the outgoing one the wrong place and delay. The flag
// lists are not exchanged here.
int CGame::SwapActivePM(CPCObject* character) {
  if (!character) return 0;
  if (ActivePC && ActivePC->Creature) {
    if (ActivePC->Creature->Def) ActivePC->Creature->Def->Tile = PartyTile;
    ActivePC->Creature->X = static_cast<int16_t>(PartyX);
    ActivePC->Creature->Y = static_cast<int16_t>(PartyY);
    ActivePC->Creature->Delay = DelayTurns;
  }
  ActivePC = character;
  if (character->Creature) {
    if (character->Creature->Def) PartyTile = character->Creature->Def->Tile;
    PartyX = character->Creature->X;
    PartyY = character->Creature->Y;
    DelayTurns = character->Creature->Delay;
  }
  return 1;
}

int CGame::CheckSwitchActiveChar() {
  if (Living(ActivePC) && Awake(ActivePC)) return 1;
  CPCObject* m = FindPartyMember(PartyList, 3, 0);
  if (!m) {
    // A living member who is not awake stays active when the first search finds nobody. The second
    // search is for a dead or missing one, and its failure is what makes the method return 0.
    if (Living(ActivePC)) return 1;
    m = FindPartyMember(PartyList, 0, 0);
    if (!m) {
      PrintMessage("ERROR (CheckSwitchActiveChar): Could not get new active character");
      return 0;
    }
  }
  PrintMessage("%s:", Name(m));
  MakeActiveMember(m);
  if (ActivePC->SPMax == 0) ClearSBField(8);
  PDispUpdate();
  RedrawPending = 1;
  return 1;
}

int CGame::FlashActiveChar() {
  const uint32_t delay = FXDelay;
  FXDelay = 250;
  ShowPartyFX(8, 0);
  FXDelay = delay;
  return 1;
}

// Returns 1 when no living member is left on the map, and also when there is no party.
int CGame::CheckPMConditions() {
  if (!PartyList) return 1;
  CPCObject* active = ActivePC;
  bool living = false;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!OnMap(m)) continue;
    ActivePC = m;
    UpdateStatusTimers(m->Creature);
    // Tested after the timers, which may have taken the last hit points. State 1 makes later calls
    // pass the member over, so the death is announced once.
    if (!Living(m)) {
      m->Creature->CurHP = 0;
      m->Creature->State = 1;
      ClearConditions(m->Creature);
      PrintMessage("%s is dead!", Name(m));
    } else {
      living = true;
    }
  }
  // Put back even if this member has just died; choosing another is left to CheckSwitchActiveChar.
  ActivePC = active;
  return living ? 0 : 1;
}

int CGame::PartyEat() {
  if (!PartyList) return 1;
  CPCObject* active = ActivePC;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    // Tests hit points and not the map state, so living members who are off the map eat too.
    if (!Living(m)) continue;
    ActivePC = m;
    PCEat(m);
  }
  ActivePC = active;
  return 1;
}

int CGame::CheckActiveCharDead() {
  if (ActivePC && ActivePC->Creature && ActivePC->Creature->CurHP > 0) return 0;
  if (PartyList && ::CountPartyMembers(PartyList, 2) > 0) return 0;
  CheckPCDeath();
  return 1;
}

// The :: picks the free function; without it the name would find this method.
int CGame::ReturnPartyToMap() { return ::ReturnPartyToMap(PartyList); }
int CGame::ClearPartyWaiting() { return ::ClearPartyWaiting(PartyList); }
int CGame::CountPartyMembers(uint8_t mode) { return ::CountPartyMembers(PartyList, mode); }
