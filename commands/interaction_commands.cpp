// The commands with which the party deals with what lies around it: looking,
// unlocking, offering gold, asking a creature to move, yelling, resting,
// viewing the map through a view item and the steal key. Each returns
// 1 when it ran (or while no game is in play) and 0 on an internal failure.
// A cancelled direction or number costs no turn.
#include "commands/interaction_commands.h"

#include <cstdint>

#include "data/characters/pc_object.h"
#include "data/decimal_text.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/items/store.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "script/script_engine.h"
#include "script/script_file.h"
#include "world/direction_keys.h"
#include "world/game.h"
#include "world/rules.h"

namespace {

// The item type by which the gold stack is found in the inventory.
constexpr uint16_t kCurrencyType = 1;

// A missing character, a missing flag list and a failed look-up all count as "not set".
bool FlagSet(const CPCObject* pc, uint16_t flag) {
  uint8_t value = 0;
  return pc && pc->FlagList && pc->FlagList->Get(flag, &value) && value != 0;
}

// Asks a direction after the command's word; answers 0 on a failure, 1 with
// the target cell in x, y, or 2 when the player cancelled (the prompt shown).
int AskTarget(CGame* game, uint8_t hereAllowed, int32_t* x, int32_t* y) {
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  // x and y are written only for the answer 1. The cell is the party's position plus the step, so
  // a party at (10, 5) choosing east by 1 gets (11, 5); it is not checked against the map's border
  // here.
  if (!PromptDirection(&dx, &dy, &cancel, hereAllowed)) return 0;
  if (cancel) {
    PrintNewLine();
    game->CMDPrompt();
    return 2;
  }
  *x = game->PartyX + dx;
  *y = game->PartyY + dy;
  return 1;
}

// The creature still stands in the game's creature list (a move-effect
// script may have removed it).
bool CreatureStillThere(const CGame* game, const CGCreature* creature) {
  // The list counts from 1. Only the pointers are compared and the creature is never read, so the
  // test also works for one that has been freed.
  const CVPList* list = game->CreatureList;
  for (int32_t i = 1; list && i <= list->GetSize(); ++i)
    if (list->Get(i) == creature) return true;
  return false;
}

}  // namespace

int LookCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("LOOK -- ");
  int32_t x = 0, y = 0;
  const int asked = AskTarget(game, 1, &x, &y);
  // Turns the three answers into the command's result: 2 (cancelled, prompt already shown) becomes
  // 1, and 0 stays a failure.
  if (asked != 1) return asked ? 1 : 0;
  PrintMessageNNL(" -- ");
  return game->LOOK(x, y);
}

// The key is read directly because here a direction depends on where the party faces, which the
// overhead prompt doesn't take into account.
int LookFPCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("LOOK -- ");
  const int key = WaitInputKey();
  int dx = 0, dy = 0;
  uint8_t cancel = 0;
  // The down arrow is caught before the key is translated and handled as a cancel, so it costs no
  // turn.
  if (key == win::VK_DOWN) {
    PrintMessageNNL("NOTHING!");
    cancel = 1;
  } else {
    GetKeyDirectionFP(&dx, &dy, &cancel, static_cast<uint32_t>(key), game->Facing);
  }
  if (cancel) {
    PrintNewLine();
    return game->CMDPrompt();
  }
  PrintMessageNNL(" -- ");
  return game->LOOK(game->PartyX + dx, game->PartyY + dy);
}

int UnlockCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("UNLOCK DIRECTION-");
  int32_t x = 0, y = 0;
  // The 0 keeps the party's own cell from being chosen, unlike looking and offering gold.
  const int asked = AskTarget(game, 0, &x, &y);
  if (asked != 1) return asked ? 1 : 0;
  PrintNewLine();
  return game->DoUnlock(x, y);
}

int UnlockFPCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  int32_t dx = 0, dy = 0;
  // The target is the cell one step ahead, so there is no question and nothing to cancel.
  game->GetForwardOffset(&dx, &dy, 1);
  PrintMessage("UNLOCK");
  return game->DoUnlock(game->PartyX + dx, game->PartyY + dy);
}

int OfferGoldCmd(CGame* game) {
  if (!game) return 0;
  // Offer is the multiplier for the typed number; 0 turns the command off without a word.
  if (!game->GameInPlay || game->Offer == 0) return 1;
  PrintMessageNNL("OFFER GOLD DIRECT-");
  int32_t x = 0, y = 0;
  const int asked = AskTarget(game, 1, &x, &y);
  if (asked != 1) return asked ? 1 : 0;
  CGCreature* creature = game->GetCreatureAt(x, y, 1);
  if (!creature) {
    PrintNewLine();
    PrintMessage("OFFER TO WHOM?");
    return game->CMDPrompt();
  }
  PrintMessage(" -- %s", creature->Def && creature->Def->Name ? creature->Def->Name : "");
  PrintMessageNNL("How much (*%d)? ", game->Offer);
  const char* typed = GetInputString(0);
  const int number = typed ? DecimalToInt(typed) : 0;
  // A typed number of 0 or below offers nothing; the product is taken in 64
  // bits so that a large number cannot wrap into a small or negative amount.
  if (number <= 0) return game->CMDPrompt();
  // With a multiplier of 10, typing 5 offers 50 gold.
  const int64_t amount = static_cast<int64_t>(number) * game->Offer;
  CPCObject* pc = game->ActivePC;
  CGItem* gold = pc && pc->Inventory ? pc->Inventory->FindByType(kCurrencyType) : nullptr;
  // Past this test the amount is no larger than the stack, which is why narrowing it to 32 bits
  // below loses nothing.
  if (!gold || gold->Quantity < amount) {
    PrintMessage("You don't have that much!");
    return game->CMDPrompt();
  }
  // The gold is taken before the creature's response is worked out, so it is gone even when the
  // offer is too small or refused.
  if (!game->DecInvItemQty(gold, static_cast<int32_t>(amount))) return 0;
  const CGNPCDef* npc = creature->NPCDef;
  const NPCOffer* offer = npc ? npc->Offer : nullptr;
  if (offer && amount >= offer->MinGold) {
    // A once-only offer that was already granted keeps the gold, gives thanks and grants nothing
    // more.
    if (offer->OnceFlag && FlagSet(pc, offer->OnceFlag)) {
      PrintMessage("Thank you very much!");
      return game->EndPlayerTurn();
    }
    // NeedFlag 0 asks for no flag and Chance 0 means certain acceptance, not none. The flag is
    // tested first, so nothing is rolled for a character who lacks it.
    const bool accepted =
        (!offer->NeedFlag || FlagSet(pc, offer->NeedFlag)) && (offer->Chance == 0 || PercentRoll(offer->Chance));
    if (accepted) {
      if (offer->SuccessText) PrintMessage("%s", offer->SuccessText);
      // Kind 0 is an offer that answers with its text alone.
      if (offer->Kind) {
        StoreChoice result;
        result.Kind = offer->Kind;
        result.ID = offer->ResultID;
        result.Amount = offer->Amount;
        if (!game->ApplyResponseResult(&result)) return 0;
      }
      // The flag is set only after the result has been applied, so a failure there leaves the
      // offer open for another try.
      if (offer->OnceFlag && !(pc && pc->FlagList && pc->FlagList->Set(offer->OnceFlag, 1))) return 0;
    } else {
      PrintMessage("%s", offer->FailText ? offer->FailText : "Thank you very much!");
    }
  } else {
    PrintMessage("Thank you very much!");
  }
  return game->EndPlayerTurn();
}

int YellCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessage("YELL WHAT?");
  char path[512];
  CLoadedScript* script = nullptr;
  // A path that can't be built leaves the script null and so ends in the same branch as a failed
  // load.
  if (BuildDataPath(path, sizeof path, game->ScenarioNum, "script-yell.dat"))
    script = LoadScriptFP(path, game->ScenarioNum);
  if (!script) {
    DebugPrint("Load of YELL script failed");
    // Without a script the player still gets to type a line; it is thrown away and the turn ends
    // as after a normal yell.
    GetInputString(0);
    return game->EndPlayerTurn();
  }
  const int ran = game->RunScript(script);
  // Freed before the outcome is looked at, so each return below is covered; the script's result is
  // kept in the game object.
  FreeScript(script);
  if (!ran) return 0;
  if (game->ScriptResult == CScriptEngine::ABORT) return game->CMDPrompt();
  return game->EndPlayerTurn();
}

int Rest(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessage("REST");
  // Refused before the script runs and without using up the turn.
  if (!game->ZoomAttackOn) {
    PrintMessage("NOT HERE!");
    return game->CMDPrompt();
  }
  if (!game->RunScriptByFile("script-rest.dat", 0)) return 0;
  // The script decides how the rest ends: an error or an abort goes back to the prompt with the
  // turn unspent, any other result goes on below.
  switch (game->ScriptResult) {
    case CScriptEngine::ERROR: PrintMessage("Error (Rest): Script failed"); return game->CMDPrompt();
    case CScriptEngine::ABORT: return game->CMDPrompt();
    default: break;
  }
  // With an encounter group the creatures' turns are resumed instead of ending the player's turn,
  // and only if the turn script check succeeded.
  if (game->EncGroup) return game->CheckRunTurnScript() && game->ResumeCreatureTurns() ? 1 : 0;
  return game->EndPlayerTurn();
}

int MoveNPCCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessageNNL("MOVE NPC -- ");
  int32_t x = 0, y = 0;
  int asked = AskTarget(game, 0, &x, &y);
  if (asked != 1) return asked ? 1 : 0;
  CGCreature* creature = game->GetCreatureAt(x, y, 1);
  if (!creature) {
    PrintMessage(" -- NONE!");
    // Naming an empty cell costs the turn here, while offering gold to one only returns to the
    // prompt.
    return game->EndPlayerTurn();
  }
  PrintMessage(" -- %s", creature->GetName() ? creature->GetName() : "");
  // A creature that is not peaceful listens only if it has the 0x08 target flag and sees no target
  // at the moment.
  if (!game->IsCreaturePeaceful(creature)) {
    uint8_t isParty = 0;
    if (!(creature->TargetFlags & 0x08) || game->FindLOSTarget(creature, &isParty)) {
      PrintMessage("No response");
      return game->EndPlayerTurn();
    }
  }
  // The first reason that applies is the one printed, and each of them costs the turn.
  const char* refusal = nullptr;
  if (creature->AIMode == 2)
    refusal = "Target declines to move";
  else if (creature->Delay > 0)
    refusal = "Target is unable to move (delayed)";
  else if (creature->Cond2 || creature->Cond4)
    refusal = "Target is unable to move";
  if (refusal) {
    PrintMessage("%s", refusal);
    return game->EndPlayerTurn();
  }
  PrintMessageNNL("WHERE -- ");
  int32_t dx = 0, dy = 0;
  uint8_t cancel = 0;
  // Asked without AskTarget because this step is counted from the creature's cell, not from the
  // party's.
  if (!PromptDirection(&dx, &dy, &cancel, 0)) return 0;
  if (cancel) {
    PrintNewLine();
    return game->CMDPrompt();
  }
  const int32_t toX = creature->X + dx, toY = creature->Y + dy;
  const CGNPCDef* npc = creature->NPCDef;
  // An anchor above 0 keeps the creature inside a square around its anchor point, each axis tested
  // by itself. With Anchor 3 and AnchorX 10, columns 7 to 13 are accepted; 14 gives ax 4 and is
  // declined.
  if (npc && npc->Anchor > 0) {
    const int32_t ax = toX - creature->AnchorX, ay = toY - creature->AnchorY;
    if (ax > npc->Anchor || -ax > npc->Anchor || ay > npc->Anchor || -ay > npc->Anchor) {
      PrintNewLine();
      PrintMessage("Target declines to move to this position");
      return game->EndPlayerTurn();
    }
  }
  // When the creature is sent to the party's cell, the party has to step away first; it is asked
  // for its own direction and moved before the creature.
  const bool swap = toX == game->PartyX && toY == game->PartyY;
  if (swap) {
    CGCreature* me = game->ActivePC ? game->ActivePC->Creature : nullptr;
    if (me && me->Cond2) {
      PrintMessage("You are in the way and cannot move!");
      return game->EndPlayerTurn();
    }
    PrintNewLine();
    PrintMessageNNL("You move where? ");
    int32_t px = 0, py = 0;
    asked = AskTarget(game, 0, &px, &py);
    if (asked != 1) return asked ? 1 : 0;
    // The border check works on copies because it may change them, and the step below is computed
    // from the unchanged px and py.
    int32_t bx = px, by = py;
    if (game->ResolveBorderCellXY(&bx, &by, nullptr) != 0) {
      PrintNewLine();
      PrintMessage("NOT HERE!");
      return game->EndPlayerTurn();
    }
    // Noted before the step, since a script it sets off may change the map.
    const uint32_t map = game->mapChanges;
    const int stepped = game->MovePartyStep(px - game->PartyX, py - game->PartyY);
    // Answers of the step as used here: 0 is a failure, 3 is blocked, 2 lets the creature's move
    // follow, and anything else ends the turn.
    if (stepped == 0) return 0;
    if (stepped == 3) {
      PrintNewLine();
      PrintMessage("BLOCKED!");
      game->PlaySoundEffect(3, 0);
      return game->EndPlayerTurn();
    }
    PrintNewLine();
    // A step that changed the map or took the creature away (a move-effect
    // script) ends the command here.
    if (stepped != 2 || game->mapChanges != map || !CreatureStillThere(game, creature)) return game->EndPlayerTurn();
    game->PlaySoundEffect(game->MoveSound, 0);
    ++game->DelayTurns;
    // The active character's creature has its own position, which must follow the party; otherwise
    // it would still name the cell the other creature is about to enter.
    if (me) {
      me->X = static_cast<int16_t>(game->PartyX);
      me->Y = static_cast<int16_t>(game->PartyY);
    }
  }
  // Counted afresh, because the creature's own move can set off a script too.
  const uint32_t map = game->mapChanges;
  if (game->NPCMove(creature, toX, toY)) {
    if (!swap) PrintNewLine();
    // The creature may be gone after its move, so it is looked up before it is written to. The
    // raised delay makes another request be refused for as long as it stays above 0.
    if (game->mapChanges == map && CreatureStillThere(game, creature)) ++creature->Delay;
    return game->EndPlayerTurn();
  }
  // The party has already stepped away at this point and isn't moved back; "TARGET" tells the
  // player that it was the creature that was blocked.
  if (swap) PrintMessageNNL("TARGET");
  PrintMessage(" -- BLOCKED!");
  game->PlaySoundEffect(3, 0);
  return game->EndPlayerTurn();
}

int ViewCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay || !game->IsViewMapAvailable()) return 1;
  CGItem* item = nullptr;
  // The list has no count to ask for, so numbers from 1 upwards are tried until one gives no item.
  int32_t count = 0;
  while (game->GetPCInvListItem(kItemTypeView, count + 1)) ++count;
  if (count > 1) {
    PrintMessage("VIEW:");
    game->ListPCInvItems(4, kItemTypeView);
    PrintMessageNNL("? ");
    const char* typed = GetInputString(0);
    // An empty line leaves quietly, while a number that matches no item prints "Aborted!".
    if (!typed || !*typed) return game->CMDPrompt();
    item = game->GetPCInvListItem(kItemTypeView, DecimalToInt(typed));
    if (!item) {
      PrintMessage("Aborted!");
      return game->CMDPrompt();
    }
  } else if (count == 1) {
    item = game->GetPCInvListItem(kItemTypeView, 1);
  } else {
    PrintMessage("VIEW WHAT?");
    return game->CMDPrompt();
  }
  const CGItemDef* def = item->Def;
  PrintMessage("VIEW WITH %s", def && def->Name ? def->Name : "");
  const uint8_t noVM = game->MapGameData ? game->MapGameData->NoVM : 0;
  const int16_t power = def ? static_cast<int16_t>(def->PowerID) : 0;
  // NoVM 0 lets any view item work; otherwise it is the least power needed. With NoVM 3 an item of
  // power 2 is refused and one of power 3 works. An item without a definition counts as power 0.
  if (noVM && power < noVM) {
    PrintMessage("NOT HERE!");
    return game->CMDPrompt();
  }
  // The charge is used after the map has been found to allow the view, so a refusal costs nothing.
  game->UseItemCharge(item);
  return game->OpenViewMap() ? 1 : 0;
}

int StealCmd(CGame* game) {
  if (!game) return 0;
  if (!game->GameInPlay) return 1;
  PrintMessage("STEAL [NYI]");
  return game->CMDPrompt();
}
