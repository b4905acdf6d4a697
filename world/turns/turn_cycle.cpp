// The turn cycle: the end of the player's turn with its passes and pauses,
// one turn of the world in its fixed order, the creatures' turns and their
// resumption, and the checks for victory, death and a wrecked vehicle.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "world/game.h"
#include "world/game_ui_control.h"

namespace {

// Runs the world's side of a turn. EndPlayerTurn repeats EndOfTurn while delay turns or sleep keep
// the player from acting, then takes up creature turns that were interrupted. EndOfTurn goes from
// victory through triggers, timers, wind and creatures to the vehicle and death checks.
// CreatureTurnIndex carries the place in the creature list between calls, and a GameInPlay of 0
// tells the loop to stop.
constexpr int kLoopQuestionPasses = 8;
constexpr uint8_t kBehaviourLeaving = 10;

// Asks the shell for the end menu, with or without its save entry.
void EndGame(CGame& game, uint8_t offerSave) {
  if (game.UIControl) {
    game.UIControl->UpdatePending = 1;
    game.UIControl->GameEnded = 1;
    game.UIControl->EndMenuSave = offerSave;
  }
  // Cleared even without a UIControl, because the turn loop watches this flag.
  game.GameInPlay = 0;
}

}  // namespace

int CGame::CMDPrompt() {
  PrintMessageNNL("CMD: ");
  if (MainTextDisplay) MainTextDisplay->ResetPauseCount();
  return 1;
}

int CGame::EndPlayerTurn() {
  if (PartySplit) return EndPlayerTurnPM();
  int passes = 0;
  for (;;) {
    if (!EndOfTurn()) return 0;
    if (!GameInPlay) return 1;
    uint32_t pause = 0;
    CGCreature* creature = GetActiveCreature();
    // Delay turns are used up before sleep is looked at. DelayTurns 3 with SlowMoveTurns 2 pauses
    // for 100, 100 and 250, and a fourth EndOfTurn then ends the loop unless the character sleeps.
    if (DelayTurns > 0) {
      --DelayTurns;
      if (SlowMoveTurns > 0) {
        --SlowMoveTurns;
        pause = 100;
      } else {
        pause = 250;
      }
    } else if (creature && creature->Cond4 != 0 && (ActivePC->PCFlags & kPCSleepEx)) {
      pause = 250;
    } else {
      break;
    }
    ASleep(pause);
    // The question comes on the ninth waiting pass, and after a "no" on every eighth pass from
    // there.
    if (passes >= kLoopQuestionPasses) {
      PrintMessageNNL("Turn looping has reached %d; quit? ", kLoopQuestionPasses);
      if (AskYesNo()) {
        EndGame(*this, 0);
        return 1;
      }
      passes = 0;
    }
    ++passes;
    CheckRunTurnScript();
    if (!GameInPlay) return 1;
  }
  CheckRunTurnScript();
  if (!GameInPlay) return 1;
  if (!ResumeCreatureTurns()) return 0;
  // Counted down once per player turn. While it is above 0, EndOfTurn holds back food, light,
  // wind, creatures and random encounters.
  if (ExtraTurns > 0) --ExtraTurns;
  return 1;
}

int CGame::EndOfTurn() {
  if (PartyList) return EndOfTurnParty();
  if (CheckWin()) return 1;
  CGCreature* creature = GetActiveCreature();
  if (creature) {
    // Copied before the triggers and creature turns, so that they find the creature at the party's
    // current cell.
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
  // Creatures hold still on the turn of arrival, while MapEntryTurn is set, unless bit 8 of
  // MapFlags was set by the border crossing.
  if ((MapEntryTurn == 0 || (MapFlags & 8)) && NPCAIOn == 1 && ExtraTurns == 0) {
    const int result = RunCreatureTurns(1);
    if (result == 0) return 0;
    // The walk was interrupted and keeps its place in CreatureTurnIndex. The remaining steps of
    // this turn are skipped, and ResumeCreatureTurns goes on from there.
    if (result == 1) {
      if (GameInPlay == 1) DrawStatusBar();
      return 1;
    }
  }
  // A creature's turn may have replaced the character (a party swap, a load).
  creature = GetActiveCreature();
  if (creature) UpdateStatusTimers(creature);
  // Comes before the death check, because a wreck without an escape craft sets the creature's
  // CurHP to 0 and CheckPCDeath then reports it.
  CheckPCVehicle();
  CheckPCDeath();
  if (!GameInPlay) return 1;
  if (ExtraTurns == 0) CheckRandomEncounter();
  if (RedrawPending && !RedrawAll()) return 0;
  DrawStatusBar();
  LastMoveKind = 0;
  MapEntryTurn = 0;
  return 1;
}

// Gives 0 on failure, 1 when the walk is interrupted, and 2 when it is finished or the map has
// changed. List positions count from 1.
int CGame::RunCreatureTurns(int32_t first) {
  // A turn that changes the map frees this list; the walk stops there, and
  // the new map keeps the creature index its own set-up gave it.
  const uint32_t map = mapChanges;
  // The list and its size are read again on each round, since a turn may free or change them.
  for (int32_t p = first < 1 ? 1 : first; CreatureList && p <= CreatureList->GetSize(); ++p) {
    auto* creature = static_cast<CGCreature*>(CreatureList->Get(p));
    if (!creature || creature->State == 1) continue;
    CreatureTurnIndex = static_cast<int16_t>(p);
    int result = NPCTurn(creature);
    if (result == 0) return 0;
    if (result == 1) return 1;
    // Tested before the list or the creature is touched again, because after a map change the
    // pointer may refer to freed memory.
    if (mapChanges != map) return 2;
    // The turn may have removed the creature from its slot.
    if (CreatureList->Get(p) != creature) continue;
    if (creature->AIMode != kBehaviourLeaving) {
      UpdateStatusTimers(creature);
      result = CheckCreatureHP(creature, nullptr);
    } else {
      result = CreatureLeavesMap(creature);
    }
    if (result == 0) return 0;
    if (result == 1) return 1;
    if (mapChanges != map) return 2;
  }
  // 0 means that no walk is waiting to be resumed.
  CreatureTurnIndex = 0;
  return 2;
}

int CGame::ResumeCreatureTurns() {
  if (CreatureTurnIndex != 0) {
    // Starts one past the stored index, as that creature has had its turn: an index of 4 goes on
    // with 5.
    const int result = RunCreatureTurns(CreatureTurnIndex + 1);
    if (result == 0) return 0;
    if (result == 1) {
      CMDPrompt();
      return 1;
    }
    if (RedrawPending && !RedrawAll()) return 0;
  }
  // Bit 4 asks for one more round of triggers. It is cleared here and in the map's data, so the
  // round is not repeated next turn.
  if (MapFlags & 4) {
    CheckBMapTriggers(GetActiveCreature());
    CheckObjectTriggers(GetActiveCreature());
    CheckAllPosTriggers(GetActiveCreature());
    MapFlags &= static_cast<uint8_t>(~4);
    if (MapGameData) MapGameData->Flags &= static_cast<uint8_t>(~CMapGameData::kDoTriggers);
  }
  return CMDPrompt();
}

int CGame::CheckWin() {
  // Win type 2 looks for a non-zero flag of the character; type 1 is decided in CheckKillResult,
  // which sets Won for this check to find.
  if (WinType == 2 && ActivePC && ActivePC->FlagList) {
    uint8_t value = 0;
    if (ActivePC->FlagList->Get(WinID, &value) && value != 0) Won = 1;
  }
  if (!Won) return 0;
  PrintMessage("You have won!");
  RunScriptByFile("script-win.dat", 1);
  MapShown = 0;
  RedrawAll();
  TDPressAnyKey();
  EndGame(*this, 1);
  return 1;
}

void CGame::CheckKillResult(CGCreature* creature) {
  if (!creature) return;
  CGCreatureDef* def = creature->Def;
  // Without a definition, the creature's own DefID still lets the kill count towards the win.
  const uint16_t defID = def ? def->DefID : creature->DefID;
  if (WinType == 1 && defID == WinID) Won = 1;
  if (def && def->KillScript) {
    // Set only while the script runs, so that a later script does not find a pointer to the killed
    // creature.
    ScriptTarget = creature;
    if (!RunScriptByID(def->KillScript, 0))
      PrintMessage("ERROR (CheckKillResult): Failed to run kill result script %d", def->KillScript);
    ScriptTarget = nullptr;
  }
}

void CGame::CheckPCDeath() {
  CGCreature* creature = GetActiveCreature();
  if (!creature || creature->CurHP >= 1) return;
  // ActivePC cannot be null here, since GetActiveCreature got the creature through it.
  CGVehicle* vehicle = ActivePC->Vehicle;
  if (vehicle && vehicle->Def && vehicle->Def->VSound[1]) PlaySoundEffect(vehicle->Def->VSound[1], 4);
  const char* name = creature->Def && creature->Def->Name ? creature->Def->Name : "";
  PrintMessage("%s is dead!", name);
  for (uint8_t row = 0; row < 4; ++row) SetSBRowValue(row, 0);
  MapShown = 0;
  RedrawAll();
  TDPressAnyKey();
  EndGame(*this, 1);
}

void CGame::CheckPCVehicle() {
  CGVehicle* vehicle = ActivePC && ActivePC->Vehicle ? ActivePC->Vehicle : ZMVehicle;
  // A definition with HP 0 marks a vehicle that cannot be wrecked, so its CurHP is not looked at.
  if (!vehicle || !vehicle->Def || vehicle->Def->HP == 0 || vehicle->CurHP > 0) return;
  PrintMessage("Your %s has been destroyed!", vehicle->GetName() ? vehicle->GetName() : "");
  if (ZMVehicle) {
    PressAnyKey();
    if (!ZoomMapRetreat(1)) {
      PrintMessage("ERROR (CheckPCVehicle): ZM exit failed");
      return;
    }
  }
  UpdateSBField(5, 0);
  PrintMessage("Checking for escape craft...");
  int result = 0;
  // A result of 2 asks for another try, so boarding is repeated until it gives something else.
  do {
    result = BoardSecondaryCraft(1);
  } while (result == 2);
  if (result == 3) {
    if (CGCreature* creature = GetActiveCreature()) creature->CurHP = 0;
    GameInPlay = 0;
  }
  // Held at 255, since one more would wrap the byte to 0 and drop the waiting turns.
  if (DelayTurns < 255) ++DelayTurns;
}
