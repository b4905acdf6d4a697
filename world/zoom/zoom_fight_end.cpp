// The end of a zoom-map fight: victory when every enemy is gone, and the
// retreat off the zoom map by a roll against the hostiles that can reach
// the party, with the group left behind chasing it.
#include <cctype>
#include <cstdlib>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/maps/zm_enc_list.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// Ends a zoom-map fight by victory or retreat and brings the party back to the outer map.
// ZoomAttackResult acts once RetreatedCount reaches EncGroup; ZoomMapRetreat leaves earlier,
// asking RetreatRoll first unless the retreat is forced. Both save what they need from the zoom
// map before ExitZoomMap, then settle the creature under ZMEncKey, run CGProcessTCRevList and
// normally finish through ReturnToOuterMap. From either, 0 means the map was not left or that
// creature was not found.
constexpr uint8_t kAttacksPCEnemies = 0x08;  // TargetFlags
constexpr uint16_t kRetreatFailSound = 3;

std::string Lower(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// All three counters must be zero; a creature failing this adds no weight to either side of the
// retreat roll.
bool Active(const CGCreature* c) { return c->Cond4 == 0 && c->Cond2 == 0 && c->Delay == 0; }

}  // namespace

int CGame::ReturnToOuterMap(uint8_t statusBar, uint8_t resume) {
  if (CGCreature* me = GetActiveCreature()) {
    me->X = static_cast<int16_t>(PartyX);
    me->Y = static_cast<int16_t>(PartyY);
    me->ObjFacing = Facing;
  }
  if (statusBar) DrawStatusBar();
  // Runs ahead of RedrawAll, so the redraw shows whatever the script changed.
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  RedrawAll();
  if (Darkness) PrintMessage("IT'S DARK!");
  if (resume) {
    CheckRunTurnScript();
    ResumeCreatureTurns();
  }
  return 1;
}

// Returns 2 while the fight goes on, 1 once the victory is handled, 0 on failure. EncGroup is
// cleared after the exit, so a later call gives 2 again.
int CGame::ZoomAttackResult(uint8_t resume) {
  if (EncGroup == 0 || RetreatedCount < EncGroup) return 2;
  PrintMessage("Victory!");
  if (ZMFacing < 255) {
    Facing = ZMFacing;
    ZMFacing = 255;
  }
  // The zoom map's items follow the party: taken aside before that map goes.
  CVPList* items = ItemList;
  // From here this method holds the list: each failure path frees it, and success hands it to
  // TransferItemList.
  ItemList = nullptr;
  MapFlags |= 1;
  if (!ExitZoomMap()) {
    FreeItemList(items);
    return 0;
  }
  EncGroup = 0;
  if (ZMEncKey) {
    CGCreature* outer = RecordAt<CGCreature>(CreatureList, ZMEncKey);
    if (!outer) {
      FreeItemList(items);
      return 0;
    }
    // Treasure and flags are read now because outer is not to be used after
    // RemoveDefeatedCreature.
    const uint16_t treasure = outer->Def ? outer->Def->EGTreasure : 0;
    const uint8_t flags2 = outer->CrFlags2;
    CGVehicle* left = nullptr;
    RemoveDefeatedCreature(outer, &left);
    if (!(flags2 & CGCreature::kNoGroupRewards)) {
      // A vehicle the creature rode takes the treasure into its hold.
      CIContainer* cargo = left && left->Def && left->Def->CargoCap >= 1 ? GetVehicleContainer(left) : nullptr;
      if (cargo) PrintMessage("Cargo:");
      GiveGroupTreasure(treasure, flags2, cargo);
    }
  }
  // The zoom map's changes are undone first, so the items come down with the
  // tiles the outer map shows.
  CGProcessTCRevList();
  TransferItemList(items);
  // A won game returns here, without the redraw and creature turns of ReturnToOuterMap.
  if (CheckWin()) return 1;
  ReturnToOuterMap(1, resume);
  // The outer map's creatures act in the coming turn.
  MapEntryTurn = 0;
  return 1;
}

// Hostile weight minus friendly weight is the target that a 1 to 100 roll plus the active
// character's bonuses must reach.
int CGame::RetreatRoll() {
  const int32_t d = (MapWidth < MapHeight ? MapWidth : MapHeight) - 2;
  // A negative setting means the default of 150; 0 removes the distance bonus.
  const int64_t inc = RetreatCheckDistInc < 0 ? 150 : RetreatCheckDistInc;
  int64_t hostile = 10, friends = 0;
  bool found = false;
  for (int32_t pos = 1; CreatureList && pos <= CreatureList->GetSize(); ++pos) {
    auto* c = RecordAt<CGCreature>(CreatureList, pos);
    if (!c || c->State == 1 || IsCreaturePeaceful(c)) continue;
    const bool isFriend = (c->TargetFlags & kAttacksPCEnemies) != 0;
    if (!isFriend) {
      const uint16_t cap = c->Def ? c->Def->TCap : 0;
      if (IsCellTerrainBlocked(PartyX, PartyY, cap, nullptr)) continue;
      // Set before the Active test, so a disabled hostile that could reach the party still forces
      // a roll, though it adds nothing to the target.
      found = true;
    }
    if (!Active(c)) continue;
    int64_t l = 5;
    if (RetreatCheckXP > 0 && c->Def && c->Def->XP >= RetreatCheckBaseXP)
      l = (c->Def->XP - RetreatCheckBaseXP) / RetreatCheckXP + 5;
    // Nearer creatures weigh more. With d 20, inc 150 and l 5, one at distance 1 adds 5 + 142 / 19
    // = 12, one at distance 20 just 5.
    int32_t dist = ApproxDistance(std::abs(c->X - PartyX), std::abs(c->Y - PartyY));
    if (dist > d) dist = d;
    if (dist < 1) dist = 1;
    // A map too small for a distance scale counts each creature by its level.
    const int64_t add = d > 1 ? l + ((d - dist) * inc * l / 100) / (d - 1) : l;
    (isFriend ? friends : hostile) += add;
  }
  // With no hostile able to reach the party, the retreat succeeds without a roll.
  if (!found) return 1;
  for (int32_t pos = 1; PartyList && pos <= PartyList->GetSize(); ++pos) {
    CPCObject* m = GetLivePM(pos);
    if (!m || m == ActivePC || !m->Creature || !Active(m->Creature)) continue;
    friends += static_cast<int64_t>(m->Level) * 2 + 5;
  }
  const int roll = RandomInt(1, 100);
  // A bare 100 or 1 decides before any bonus or target counts.
  if (roll == 100) {
    PrintMessage("You easily find an escape route (critical success)");
    return 1;
  }
  if (roll == 1) {
    PrintMessage("You have a very difficult time finding an escape route (critical failure)");
    return 0;
  }
  // The floor of 3 holds however strong the friends are. Hostile 22 against friends 13 gives 9.
  const int64_t target = hostile - friends < 3 ? 3 : hostile - friends;
  int64_t modified = roll;
  if (ActivePC) {
    const int16_t* a = ActivePC->Attributes;
    // Each division drops its remainder separately: five attributes of 10 give 1 + 2 + 1 + 2 + 3 =
    // 9, and level 3 adds 6.
    modified += a[0] / 7 + a[1] / 5 + a[2] / 7 + a[3] / 5 + a[4] / 3 + 2 * static_cast<int64_t>(ActivePC->Level);
  }
  if (Verbosity >= 3)
    PrintMessage("Retreat roll: %d  Modified: %lld  Target: %lld", roll, static_cast<long long>(modified),
                 static_cast<long long>(target));
  if (modified >= target) {
    PrintMessage("You find an escape route");
    return 1;
  }
  PrintMessage("You fail to find an escape route");
  return 0;
}

// Returns 1 also when the player declines or the roll fails, as the command was still handled.
int CGame::ZoomMapRetreat(uint8_t forced) {
  if (!forced) {
    PrintNewLine();
    PrintMessageNNL("Are you sure you wish to retreat? ");
    if (!AskYesNo()) {
      CMDPrompt();
      return 1;
    }
    if (!RetreatRoll()) {
      PlaySoundEffect(kRetreatFailSound, 0);
      // Negative means 3 turns; 0 leaves DelayTurns as it was.
      if (RetreatCheckDelay < 0)
        DelayTurns = 3;
      else if (RetreatCheckDelay > 0)
        DelayTurns = static_cast<uint8_t>(RetreatCheckDelay);
      EndPlayerTurn();
      return 1;
    }
    // In a split party with others still counted, only the active creature leaves: State 1 marks
    // it and the zoom map stays.
    if (PartySplit && CountPartyMembers(0) > 1) {
      if (CGCreature* me = GetActiveCreature()) me->State = 1;
      PlaySoundEffect(MoveSound, 0);
      EndPlayerTurn();
      return 1;
    }
  }
  if (ZMFacing != 255) {
    // BorderDir turns the saved facing in quarter steps: 3 with BorderDir 2 gives 1. Above 3 it is
    // ignored.
    Facing = BorderDir <= 3 ? static_cast<uint8_t>((ZMFacing + BorderDir) % 4) : ZMFacing;
    ZMFacing = 255;
  }
  bool withdraws = false;
  ZMEncInfo* chase = nullptr;
  if (ZMEncKey) {
    withdraws = (AIFlags & kAIDoGroupDisband) && MoraleThreshold != 0 && RetreatedCount >= MoraleThreshold;
    // Gathered before ExitZoomMap; it is freed if leaving fails, otherwise passed to
    // StoreZMEncInfo.
    if (!withdraws) chase = GetZMEncInfo();
  }
  MapFlags |= 1;
  if (!ExitZoomMap()) {
    FreeZMEncInfo(chase);
    return 0;
  }
  EncGroup = 0;
  if (ZMEncKey) {
    CGCreature* outer = RecordAt<CGCreature>(CreatureList, ZMEncKey);
    if (!outer) {
      FreeZMEncInfo(chase);
      return 0;
    }
    const std::string name = Lower(outer->GetName());
    if (withdraws) {
      PrintMessage("The %s group also withdraws", name.c_str());
      RemoveCreature(outer);
    } else {
      PrintMessage("The %s group chases you!", name.c_str());
      StoreZMEncInfo(chase);
    }
  }
  CGProcessTCRevList();
  if (!forced) PlaySoundEffect(MoveSound, 0);
  // A forced retreat skips the status bar and the creature turns, and leaves MapEntryTurn alone.
  ReturnToOuterMap(forced ? 0 : 1, forced ? 0 : 1);
  if (!forced) MapEntryTurn = 0;
  return 1;
}
