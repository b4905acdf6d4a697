// Party turns: splitting and joining the party, the rotation of a split
// party's member turns, the party's death and exit check and the end of a
// turn of a party that is together.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/game_ui_control.h"
#include "world/party/party_list.h"
#include "world/rules.h"

namespace {

bool Living(const CPCObject* m) { return m && m->Creature && m->Creature->CurHP >= 1; }
bool OnMap(const CPCObject* m) { return m && m->Creature && m->Creature->State != 1; }
bool Waiting(const CPCObject* m) { return m && (m->PCFlags & kPCWaiting); }
// Gives an empty text instead of null, so the result can go straight to %s.
const char* Name(const CPCObject* m) {
  const char* name = PartyMemberName(m);
  return name ? name : "";
}
// The index is a kSide constant less one. A missing map or border counts as not wrapping.
bool Wraps(const CGMap* map, uint8_t index) {
  return map && map->Borders[index] && map->Borders[index]->MoveMode == kMoveWrap;
}

}  // namespace

// Returns 1 when the party has been split and 2 when it was not possible: already split, in a
// vehicle, fewer than two slots, or nobody alive and awake to lead. On success every member with a
// creature has its own cell in it.
int CGame::DoSplitParty(uint8_t direction) {
  if (!PartyList || PartySplit || (ActivePC && ActivePC->Vehicle) || PartyList->GetSize() < 2) return 2;
  CPCObject* leader = nullptr;
  uint8_t leaderPos = 0, wrapped = 0;
  if (!GetPartyMember(PartyList, 1, &leader, &leaderPos, &wrapped) || !leader) return 2;
  // Remembered by position so that UnsplitParty can hand the party back to whoever was active
  // before the split.
  SplitOrigActive = GetPartyPos(PartyList, ActivePC);
  // PartySplit is both the sign that the party is split and the position of the member whose turn
  // it is.
  PartySplit = leaderPos;
  if (leader != ActivePC) {
    MakeActiveMember(leader);
    DrawStatusBar();
    if (ActivePC->SPMax == 0) ClearSBField(8);
    PDispUpdate();
  }
  // Odd counts go to one side of the line across the direction, even counts
  // to the other; a side that meets the edge or a blocked cell closes.
  bool open[2] = {true, true};
  int n = 0;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!m || !m->Creature) continue;
    int32_t x = PartyX, y = PartyY;
    const int side = n % 2;  // 1 odd, 0 even
    // The leader keeps the party's cell, as does everyone for direction 4 and everyone whose side
    // has closed. n still advances for them, so the spacing on the other side is not disturbed.
    if (m != leader && direction < 4 && open[side]) {
      // Two consecutive counts share a distance, one on each side. For direction 0 with the party
      // at x 10, counts 0 to 4 land on 10, 9, 11, 8 and 12.
      const int32_t d = (n + 1) / 2;
      const bool odd = side == 1;
      switch (direction) {
        case 0: x += odd ? -d : d; break;
        case 2: x += odd ? d : -d; break;
        case 1: y += odd ? -d : d; break;
        default: y += odd ? d : -d; break;
      }
      bool closed = false;
      const CGMap* map = MapObject;
      if (x < 0 || x >= MapWidth) {
        const bool wrap = x < 0 ? Wraps(map, kSideW - 1) : Wraps(map, kSideE - 1);
        // The remainder of a negative number is negative in C++, hence the added width: x -1 on a
        // map 20 wide gives -1, then 19.
        if (wrap && MapWidth > 0)
          x = ((x % MapWidth) + MapWidth) % MapWidth;
        else
          x = PartyX, closed = true;
      }
      if (y < 0 || y >= MapHeight) {
        const bool wrap = y < 0 ? Wraps(map, kSideN - 1) : Wraps(map, kSideS - 1);
        if (wrap && MapHeight > 0)
          y = ((y % MapHeight) + MapHeight) % MapHeight;
        else
          y = PartyY, closed = true;
      }
      const uint16_t cap = m->Creature->Def ? m->Creature->Def->TCap : 0;
      // A blocked cell sends the member back to the party's cell and closes the side, so nobody is
      // placed beyond an obstacle that the nearer member could not enter.
      if (!closed && IsMoveBlocked(cap, x, y)) x = PartyX, y = PartyY, closed = true;
      if (closed) open[side] = false;
    }
    m->Creature->X = static_cast<int16_t>(x);
    m->Creature->Y = static_cast<int16_t>(y);
    ++n;
  }
  // A sleeping leader cannot take the first turn, so the first member that is awake gets it. Its
  // cell was assigned in the loop above, so PartyX, PartyY and the view have to move there too.
  if (leader->Creature->Cond4 != 0) {
    CPCObject* awake = FindPartyMember(PartyList, 3, 0);
    if (!awake) return 2;
    MakeActiveMember(awake);
    PartySplit = GetPartyPos(PartyList, awake);
    PartyX = awake->Creature->X;
    PartyY = awake->Creature->Y;
    DrawStatusBar();
    if (ActivePC->SPMax == 0) ClearSBField(8);
    PDispUpdate();
    SetViewPosScreenLock(PartyX, PartyY);
  }
  return 1;
}

int CGame::SplitParty(uint8_t direction) {
  const int result = DoSplitParty(direction);
  if (result == 1) {
    RedrawAll();
    FlashActiveChar();
  }
  return result;
}

// Answers whether the living members stand close enough to the active one to be joined: nobody too
// far away, and no empty step on the side where the farthest one stands.
int CGame::UnsplitPartyValid() {
  const int32_t s = PartyList ? PartyList->GetSize() : 0;
  if (s == 0) {
    PrintMessage("ERROR (UnsplitPartyValid): Could not get party size");
    return 0;
  }
  if (!ActivePC || !ActivePC->Creature) return 0;
  const int32_t ax = ActivePC->Creature->X, ay = ActivePC->Creature->Y;
  const CGMap* map = MapObject;
  // The distances below are plain coordinate differences and would be wrong across a wrapping
  // edge, so a party within reach of one is accepted at once. With four slots, width 20 and the
  // active member at x 18, 18 + 3 reaches 20.
  if ((ax + (s - 1) >= MapWidth && Wraps(map, kSideE - 1)) || (ax - (s - 1) < 0 && Wraps(map, kSideW - 1)) ||
      (ay + (s - 1) >= MapHeight && Wraps(map, kSideS - 1)) || (ay - (s - 1) < 0 && Wraps(map, kSideN - 1)))
    return 1;
  int32_t c = 0, best = -1, bdx = 0, bdy = 0;
  for (int32_t pos = 1; pos <= s; ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!Living(m)) continue;
    const int32_t dx = m->Creature->X - ax, dy = m->Creature->Y - ay;
    const int32_t d = ApproxDistance(std::abs(dx), std::abs(dy));
    // This limit counts every slot; the stricter one after the loop counts only the living. In a
    // party of five with three alive, a member at distance 3 passes here and fails there, since 3
    // is more than 2.
    if (d > s - 1) return 0;
    ++c;
    if (d > best) best = d, bdx = dx, bdy = dy;
  }
  // 0 north, 1 east, 2 south, 3 west.
  int side;
  // The farthest member decides which side is checked for gaps, by its larger offset; equal
  // offsets go to north or south. An offset of 3 in x and 1 in y gives east.
  if (std::abs(bdx) <= std::abs(bdy))
    side = bdy >= 2 ? 2 : 0;
  else
    side = bdx >= 2 ? 1 : 3;
  if (best > c - 1) return 0;
  // With two living members the check above has already limited the distance to 1, so there is no
  // step between them that could be empty.
  if (c < 3) return 1;
  std::vector<bool> marks;
  try {
    marks.assign(static_cast<size_t>(c), false);
  } catch (const std::bad_alloc&) {
    PrintMessage("ERROR (UnsplitPartyValid): Could not allocate list");
    return 0;
  }
  int32_t most = 0;
  for (int32_t pos = 1; pos <= s; ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!Living(m)) continue;
    const int32_t x = m->Creature->X, y = m->Creature->Y;
    int32_t along;
    switch (side) {
      case 0: along = ay - y; break;
      case 1: along = x - ax; break;
      case 2: along = y - ay; break;
      default: along = ax - x; break;
    }
    // Keeps the index inside marks, which has c entries, and drops members on the other side,
    // whose value is negative. Offsets across the line are ignored.
    if (along >= 1 && along <= c - 1) {
      marks[static_cast<size_t>(along)] = true;
      most = std::max(most, along);
    }
  }
  // Every step up to the farthest marked one must be occupied. With the active member at x 10 and
  // others at 11 and 13 to the east, steps 1 and 3 are marked, 2 is not, and the party cannot
  // join.
  for (int32_t d = 1; d <= most; ++d)
    if (!marks[static_cast<size_t>(d)]) return 0;
  return 1;
}

// The party gathers on the cell of the member active now, not where the original one stood.
// GetPartyMember searches onward from the remembered position, so if that member is dead or off
// the map the next fit one takes over.
int CGame::UnsplitParty() {
  PartySplit = 0;
  if (SplitOrigActive != 0 && PartyList) {
    CPCObject* m = nullptr;
    uint8_t pos = 0, wrapped = 0;
    GetPartyMember(PartyList, SplitOrigActive, &m, &pos, &wrapped);
    if (!m) {
      PrintMessage("WARNING: Could not restore original active character %d", SplitOrigActive);
    } else if (m != ActivePC) {
      // The cell has to be copied before MakeActiveMember, while ActivePC still refers to the
      // member whose cell counts.
      if (ActivePC && ActivePC->Creature && m->Creature) {
        m->Creature->X = ActivePC->Creature->X;
        m->Creature->Y = ActivePC->Creature->Y;
      }
      MakeActiveMember(m);
      PDispUpdate();
    }
  }
  SplitOrigActive = 0;
  if (ActivePC && ActivePC->Creature) {
    PartyX = ActivePC->Creature->X;
    PartyY = ActivePC->Creature->Y;
  }
  return 1;
}

// The joined party takes over the longest delay among its members: with DelayTurns 1 and members
// at 0, 3 and 2, it ends at 3.
int CGame::UnwaitParty() {
  if (!PartyList) return 1;
  for (int32_t pos = 1; pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(pos));
    if (!m) continue;
    if (m->Creature) {
      DelayTurns = std::max(DelayTurns, m->Creature->Delay);
      m->Creature->Delay = 0;
    }
    m->PCFlags &= ~kPCWaiting;
  }
  return 1;
}

int CGame::CheckPMMoveTriggers() {
  if (!PartySplit) return 1;
  CGCreature* c = GetActiveCreature();
  if (!c) return 1;
  // While a member is active its position lives in PartyX and PartyY, so its creature is brought
  // up to date before the triggers look at it.
  c->X = static_cast<int16_t>(PartyX);
  c->Y = static_cast<int16_t>(PartyY);
  c->ObjFacing = Facing;
  CheckBMapTriggers(c);
  CheckObjectTriggers(c);
  CheckAllPosTriggers(c);
  // The active creature is fetched again because a trigger may have changed it.
  if (CGCreature* now = GetActiveCreature()) UpdateStatusTimers(now);
  return 1;
}

// Passes the turn through a split party until a member is found that can take a command. Each pass
// of the outer loop hands over to one member; those delayed, asleep or waiting are passed over and
// the loop goes on. Returns 1 after prompting or when the turn ends another way, 0 on failure.
int CGame::EndPlayerTurnPM() {
  const int32_t s = PartyList ? PartyList->GetSize() : 0;
  int loops = 0;
  for (;;) {
    if (!CheckPMMoveTriggers()) return 0;
    // The triggers just run may have joined the party again, and then there is no rotation left to
    // continue.
    if (!PartySplit) return ResumeCreatureTurns();
    CPCObject* next = nullptr;
    bool newCycle = false;
    for (;;) {
      // Choose the next member that acts for its cell.
      next = nullptr;
      CPCObject* last = nullptr;
      bool lastStacked = false;
      // PartySplit moves on before the test, so the member that just acted is tried last. Passing
      // the end starts a new round: with three slots, 3 becomes 4, then 1, and newCycle is set.
      for (int32_t i = 0; i < s; ++i) {
        PartySplit = static_cast<uint8_t>(PartySplit + 1);
        if (PartySplit > s) {
          PartySplit = 1;
          newCycle = true;
        }
        CPCObject* m = GetPartyMemberAt(PartyList, PartySplit);
        last = m;
        lastStacked = false;
        if (!OnMap(m) || !Living(m)) continue;
        const int stacked = CheckStackedPM(PartyList, PartySplit);
        if (stacked == 0) return 0;
        if (stacked == 1) {
          next = m;
          break;
        }
        lastStacked = true;
      }
      if (!next && lastStacked) next = last;
      // Nobody is left on the map to act, so EndPartyTurn has to settle the party's death or exit.
      // A result of 1 would mean a living member is here after all, which contradicts the search.
      if (!next) {
        const int r = EndPartyTurn();
        if (r == 0) return 0;
        if (r == 2 || r == 3) return 1;
        PrintMessage("ERROR (EndPlayerTurnPM): No valid party member found");
        return 0;
      }
      // Hand over: the old member keeps the party's turn state.
      CPCObject* old = ActivePC;
      // Saving must come before the loads below, because both sides share the same game fields. If
      // only one member can act, old and next are the same and the values simply make the round
      // trip. The cell is not saved here; CheckPMMoveTriggers stored it at the top of the loop.
      if (old && old->Creature) {
        if (old->Creature->Def) old->Creature->Def->Tile = PartyTile;
        old->Creature->Delay = DelayTurns;
        old->SavedMoveDir = LastMoveKind;
        old->SavedTerrainDelay = TerrainDelay;
        old->SavedTerrainEffect = TerrainEffect;
        old->SavedTerrainDelayPoints = TerrainDelayPoints;
        old->SavedTerrainRatePoints = TerrainRatePoints;
      }
      SwapPCFlags(old, next);
      ActivePC = next;
      if (next->Creature->Def) PartyTile = next->Creature->Def->Tile;
      PartyX = next->Creature->X;
      PartyY = next->Creature->Y;
      DelayTurns = next->Creature->Delay;
      LastMoveKind = next->SavedMoveDir;
      TerrainDelay = next->SavedTerrainDelay;
      TerrainEffect = next->SavedTerrainEffect;
      TerrainDelayPoints = next->SavedTerrainDelayPoints;
      TerrainRatePoints = next->SavedTerrainRatePoints;

      const uint16_t pst = MapGameData ? MapGameData->PSTTrigger : 0;
      // Runs on each handover. A failed or invalid trigger is reported but does not stop the turn.
      if (pst) {
        const int r = CheckPosTriggers(next->Creature, pst);
        if (r == 0) PrintMessage("ERROR (EndPlayerTurnPM): Trigger %d failed to run normally", pst);
        if (r == 2) PrintMessage("ERROR (EndPlayerTurnPM): Invalid trigger %d", pst);
      }

      bool follow = true;
      // With flag 8 the view does not jump to a member that is about to be passed over for delay
      // or sleep.
      if ((PartyFlags & 8) && (DelayTurns != 0 || (next->Creature->Cond4 != 0 && (next->PCFlags & kPCSleepEx))))
        follow = false;
      if (Waiting(next)) {
        follow = false;
        // Once a round has come full circle with everyone on the map waiting, all are released;
        // otherwise the rotation would keep passing them over. The :: selects the list function
        // that takes a party and a mode.
        if (newCycle && ::CountPartyMembers(PartyList, 3) == 0) {
          SetPartyWaiting(PartyList, nullptr, 1);
          follow = true;
        }
      }
      if (follow) {
        if (!SetViewPosScreenLock(PartyX, PartyY)) {
          PrintMessage("ERROR (EndPlayerTurnPM): Could not move display to %d %d", PartyX, PartyY);
          return 0;
        }
        DrawStatusBar();
        if (next->SPMax == 0) ClearSBField(8);
        PDispUpdate();
        RedrawAll();
      }
      PrintMessage("TURN: %s", Name(next));
      if (follow) FlashActiveChar();

      // The end of the round runs after the handover, so the timers, creatures and encounters
      // already see the new member as active.
      if (newCycle) {
        const int round = EndRoundPM();
        if (round == 0) return 0;
        if (!GameInPlay) return 1;
        // The round's events ended the split. Result 2 means the party has left the map and
        // nothing remains to do; otherwise an outstanding delay uses up this turn, or the
        // creatures' turns resume.
        if (!PartySplit) {
          if (round == 2) return 1;
          if (DelayTurns > 0) {
            --DelayTurns;
            return EndPlayerTurn();
          }
          return ResumeCreatureTurns();
        }
        // The chosen member may have died while the creatures acted. Clearing newCycle keeps the
        // round from being ended a second time before the rotation passes the end again.
        if (!Living(next)) {
          newCycle = false;
          continue;
        }
        if (RedrawPending) {
          const uint8_t shown = MapShown;
          // Hidden just for this redraw when the view did not follow the member, then restored.
          if (!follow) MapShown = 0;
          const int ok = RedrawAll();
          MapShown = shown;
          if (!ok) return 0;
        }
        DrawStatusBar();
      }
      break;
    }

    bool pass = true;
    // A delay of 2 costs two of the member's own turns, one taken off at each pass. A waiting
    // member matches none of the branches and is passed over without a message.
    if (DelayTurns > 0) {
      --DelayTurns;
      SlowMoveTurns = 0;
      PrintMessage("%s is delayed!", Name(next));
    } else if (next->Creature->Cond4 != 0 && (next->PCFlags & kPCSleepEx)) {
      PrintMessage("%s is asleep!", Name(next));
    } else if (!Waiting(next)) {
      pass = false;
    }
    if (pass) {
      // If nobody can act, passes could go on for very long, so the player is asked after
      // PartyMaxSize times 8 of them; with a maximum of 6 that is 48. Declining starts the count
      // again.
      if (loops >= PartyMaxSize * 8) {
        PrintMessageNNL("Turn looping has reached %d; quit? ", 8);
        if (AskYesNo()) {
          if (UIControl) {
            UIControl->UpdatePending = 1;
            UIControl->GameEnded = 1;
            UIControl->EndMenuSave = 0;
          }
          GameInPlay = 0;
          return 1;
        }
        loops = 0;
      }
      ++loops;
      // The script runs once per round, here if the first member is passed over and below if it
      // gets the prompt.
      if (newCycle) {
        CheckRunTurnScript();
        if (!GameInPlay) return 1;
      }
      continue;
    }
    if (newCycle) {
      CheckRunTurnScript();
      // With flag 4 the deaths are checked again after the script. A result of 2 from a finished
      // game is caught by the GameInPlay test that follows.
      if (PartyFlags & 4) {
        const int r = EndPartyTurn();
        if (r == 0) return 0;
        if (r == 3) return 1;
      }
      if (!GameInPlay) return 1;
    }
    LastMoveKind = 0;
    CMDPrompt();
    return 1;
  }
}

// Returns 0 on failure, 2 when the party left the map and 1 otherwise; the caller tells the cases
// behind 1 apart by GameInPlay and PartySplit. While ExtraTurns is set, food, light, wind,
// creatures and encounters stand still, but deaths are still checked.
int CGame::EndRoundPM() {
  if (CheckWin()) return 1;
  if (ExtraTurns == 0) UpdateFoodTimer();
  if (ExtraTurns == 0) UpdateLightTimer();
  if (ExtraTurns == 0 && Wind != 0) UpdateWind();
  if (NPCAIOn == 1 && ExtraTurns == 0) {
    const int r = RunCreatureTurns(1);
    if (r == 0) return 0;
    if (r == 1) {
      DrawStatusBar();
      return 1;
    }
  }
  CheckPCVehicle();
  if (!GameInPlay) CheckPCDeath();
  const int r = EndPartyTurn();
  if (r == 0) return 0;
  if (r == 2) return 1;
  if (r == 3) return 2;
  if (ExtraTurns == 0) CheckRandomEncounter();
  return 1;
}

// Returns 1 when play goes on here, 2 when the game is over or the active character was switched,
// 3 when the rest followed the party off the map, and 0 on failure. Everything past the first two
// tests handles one case: the living have all left and only the dead remain.
int CGame::EndPartyTurn() {
  const int deaths = CheckPartyDeaths(PartyList);
  if (deaths == 0) return 1;
  if (deaths == 1) {
    CheckPCDeath();
    return GameInPlay ? 1 : 2;
  }
  DrawStatusBar();
  PrintMessage("The party remaining here is dead!");
  PressAnyKey();
  auto switched = [&]() -> int {
    if (!CheckSwitchActiveChar()) return 0;
    DrawStatusBar();
    if (ActivePC && ActivePC->SPMax == 0) ClearSBField(8);
    return 2;
  };
  if (EncGroup != 0) {
    if (!ZoomMapRetreat(1)) return 0;
    return switched();
  }
  DelayTurns = 0;
  // SplitExit 1 to 4 is a map side plus one. The position is set one step outside the map for
  // BorderMove: on a map 20 wide, SplitExit 2 gives side 1 and x 20, just past the last column,
  // 19.
  if (SplitExit >= 1 && SplitExit <= 4) {
    const uint8_t side = static_cast<uint8_t>(SplitExit - 1);
    int32_t x = PartyX, y = PartyY;
    switch (side) {
      case 0: y = -1; break;
      case 1: x = MapWidth; break;
      case 2: y = MapHeight; break;
      default: x = -1; break;
    }
    if (BorderMove(&x, &y, GetSideBorder(side), side, 0) == 1) return 3;
    PrintMessage("ERROR (EndPartyTurn): Failed to exit map properly");
    return 0;
  }
  if (SplitExit == 5) {
    // The members that left stand where they left: the rest follow from
    // the first one's cell, whether they climbed or used a location.
    CPCObject* gone = FindPartyMember(PartyList, 1, 0);
    if (!gone || !gone->Creature) {
      PrintMessage("ERROR (EndPartyTurn): Could not get offmap char");
      return 0;
    }
    PartyX = gone->Creature->X;
    PartyY = gone->Creature->Y;
    // KlimbDescend's result alone does not prove that the map was left, so the change counter has
    // to have moved as well.
    const uint32_t before = mapChanges;
    if (BorderDir == 4 || BorderDir == 5) {
      // BorderDir 4: those that left climbed up (KLIMB, mode 0); 5: they went down.
      if (KlimbDescend(BorderDir == 4 ? 0 : 1) && mapChanges != before) return 3;
      PrintMessage("ERROR (EndPartyTurn): Failed to exit map properly");
      return 0;
    }
    CGLocation* location = GetLocationAt(PartyX, PartyY, 1);
    if (!location) {
      PrintMessage("ERROR (EndPartyTurn): Could not resolve party exit");
      return 0;
    }
    if (!UseLocation(location)) {
      PrintMessage("ERROR (EndPartyTurn): Failed to exit map properly");
      return 0;
    }
    return switched();
  }
  PrintMessage("ERROR (EndPartyTurn): Could not resolve party exit");
  return 0;
}

// The counterpart of EndRoundPM for a party that is together, run after one move of the whole
// party. The position is stored first because the triggers work on the creature; the redraw comes
// last so it shows what triggers, creatures and encounters did.
int CGame::EndOfTurnParty() {
  if (CheckWin()) return 1;
  CGCreature* creature = GetActiveCreature();
  if (creature) {
    creature->X = static_cast<int16_t>(PartyX);
    creature->Y = static_cast<int16_t>(PartyY);
    creature->ObjFacing = Facing;
  }
  CheckBMapTriggers(creature);
  CheckObjectTriggers(creature);
  CheckAllPosTriggers(creature);
  if (ExtraTurns == 0) UpdateFoodTimer();
  if (ExtraTurns == 0) UpdateLightTimer();
  if (ExtraTurns == 0 && Wind != 0) UpdateWind();
  // On the turn the map is entered the creatures hold still, unless map flag 8 is set;
  // MapEntryTurn is cleared at the end, so they act from the next turn on.
  if ((MapEntryTurn == 0 || (MapFlags & 8)) && NPCAIOn == 1 && ExtraTurns == 0) {
    const int r = RunCreatureTurns(1);
    if (r == 0) return 0;
    if (r == 1) {
      if (GameInPlay == 1) DrawStatusBar();
      return 1;
    }
  }
  CheckPCVehicle();
  if (!GameInPlay) CheckPCDeath();
  // Conditions can cost hit points after the earlier death check, hence a second one before the
  // active character is chosen.
  if (CheckPMConditions()) {
    CheckPCDeath();
    if (!GameInPlay) return 1;
  }
  if (!CheckSwitchActiveChar()) return 0;
  if (ExtraTurns == 0) CheckRandomEncounter();
  if (RedrawPending && !RedrawAll()) return 0;
  DrawStatusBar();
  LastMoveKind = 0;
  MapEntryTurn = 0;
  return 1;
}
