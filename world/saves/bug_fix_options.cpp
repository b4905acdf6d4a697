// Repairs of a running game whose save an older version damaged: a stale
// map return point, the attribute-derived values, the game flags lost to a
// party member, and the carried weight.
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// Checks each link from character to name and gives an empty string when one is null, so the
// result can go straight to a %s.
const char* NameOf(const CPCObject* pc) {
  return pc && pc->Creature && pc->Creature->Def && pc->Creature->Def->Name ? pc->Creature->Def->Name : "";
}

void Pause() { PressAnyKey(); }

// Takes up to two entries off the return points, each after its own yes. Nothing changes before
// the first yes, and each way out goes through ReturnToPrompt.
int RemoveExitPoint(CGame* g) {
  PrintMessage("!!! BUG FIX OPTION: REMOVE INVALID EXIT POINT !!!");
  PrintNewLine();
  // Starting from 0 makes the test below read as "no return point" if GetReturnMap writes nothing.
  uint16_t map = 0;
  int16_t x = 0, y = 0;
  g->GetReturnMap(&map, &x, &y);
  if (map == 0) {
    PrintMessage("You have no exit maps defined; this fix does not apply to this save");
    return g->ReturnToPrompt();
  }
  // A filled ExitMap2 is required before anything is removed, so a party with a single return
  // point is turned away here.
  if (g->ExitMap2.Map == 0) {
    PrintMessage("You have only 1 exit map defined; this fix does not apply to this save");
    return g->ReturnToPrompt();
  }
  PrintMessage("Please use this option very carefully and only when needed!");
  Pause();
  PrintNewLine();
  static const char* const kParagraph[] = {
      "This should be used when exiting a certain location goes to the wrong destination even in the latest "
      "version because you are using a save game from an older version before the bug that caused the problem "
      "was fixed.",
      "  This will change the current state of your game by removing an exit value that should have already been "
      "removed.  This should ONLY be done if your save game has already been corrupted by the bug that didn't do "
      "this in some cases when it should have.",
      "  To be clear, this problem will NOT happen when the game was saved with the current version but is only a "
      "problem and only helps with saves done via an older version.",
      "  This must be done from a point BEFORE you attempt to exit; it cannot help after you have already exited "
      "to the wrong location.  If you have already exited, you must have and reload to a save point PRIOR to "
      "exiting (and of course it must be one that is after the incorrect exit location was already included in "
      "the save or no fix would be necessary).",
      "  Make certain that you are on the map you need to exit, not one nested within it.",
      "  If another additional exit value is detected, it is likely you also will need to remove it.  However, if "
      "this does not work properly then reload and try again without doing so.",
  };
  // The pieces are printed without line ends to run on as one paragraph, which the next
  // PrintMessage completes. Each goes through "%s" so that a percent sign in the text would not be
  // read as a format.
  for (const char* part : kParagraph) PrintMessageNNL("%s", part);
  PrintMessage("%s",
               "  All that said, there is one other situation where this can be used, that being if you find a "
               "similar exit-related bug that has not yet been resolved and this option allows you to proceed "
               "with your game in progress.");
  Pause();
  PrintNewLine();
  PrintMessage("%s",
               "If the save you loaded from is the current/default save (rather than a named save), please "
               "consider backing it up before proceeding in case you accidentally use this bug fix at the wrong "
               "point.  Further, please consider saving the next game under a new named save for the same reason.");
  Pause();
  PrintNewLine();
  PrintMessage("The following exit value will be removed:");
  PrintMessage("Map %d at position %d %d", map, x, y);
  Pause();
  PrintNewLine();
  PrintMessageNNL("Are you sure you wish to proceed? ");
  int removed = 0;
  // Each pass answers the question printed just before it: the first the one above the loop, the
  // second the one at the loop's end. A no leaves at once and keeps what is still there.
  while (AskYesNo()) {
    g->PopReturnMap();
    PrintMessage("DONE");
    ++removed;
    // Stops after two removals, or earlier when ExitMap2 is empty, the same condition that refuses
    // the repair at the start. The last remaining return point is thus not offered.
    if (removed >= 2 || g->ExitMap2.Map == 0) break;
    // Must follow the pop: map, x and y still hold the entry just removed, and the next question
    // has to show the one now in its place.
    g->GetReturnMap(&map, &x, &y);
    if (map == 0) break;
    PrintNewLine();
    PrintMessage("There is still an additional exit value:");
    PrintMessage("Map %d at position %d %d", map, x, y);
    PrintNewLine();
    PrintMessageNNL("Would you like to also remove it? ");
  }
  return g->ReturnToPrompt();
}

// Explains, asks once and leaves the work to ResetAttribVals, whose zero result is reported as
// FAILED. Answering no changes nothing.
int RecalculateAttributes(CGame* g) {
  PrintMessage("!!! BUG FIX OPTION: RECALCULATE ATTRIBUTE-RELATED VALUES !!!");
  PrintNewLine();
  PrintMessageNNL("%s",
                  "This should be used when a bug in the attribute increase mechanism lowered your AC, AB, DDB, or "
                  "saving throw values instead of increasing them when using an older version of the game before "
                  "the bug that caused the problem was fixed.");
  PrintMessageNNL("%s",
                  "  This will change the current state of your game by recalculating these values properly.  This "
                  "is only necessary if your save game has already been corrupted by the bug.");
  PrintMessage("%s",
               "  To be clear, this problem will NOT happen when the increase was done with the current version but "
               "is only a problem and only helps with saves done via an older version after that older version "
               "set the values incorrectly.");
  Pause();
  PrintNewLine();
  PrintMessageNNL("Do you wish to proceed? ");
  if (AskYesNo()) PrintMessage(g->ResetAttribVals() ? "DONE" : "FAILED");
  return g->ReturnToPrompt();
}

// Works in two stages: a loop that lists the party and lets the player look through a member's
// flags, then a final question before SwapPCFlags. Up to that last yes nothing is altered, so
// leaving early has no effect on the flags.
int RestoreFlags(CGame* g) {
  PrintMessage("!!! BUG FIX OPTION: RESTORE LOST FLAGS FROM PARTY MEMBER !!!");
  PrintNewLine();
  // The choice is made from the party list, so without one there is nobody to swap with.
  if (!g->PartyList) {
    PrintMessage("%s",
                 "There is no party.  You may need to reload from a save prior to disbanding a party then try this "
                 "option again (or reload from a save prior to losing the flags in the first place).");
    return g->ReturnToPrompt();
  }
  PrintMessage("%s",
               "The should be used to restore game flags that have been lost when the game switched the active "
               "character but failed to correctly swap the flags to the new active character.  This will swap the "
               "game flags between the current active character and the character that you select.  If you choose "
               "the wrong character, you can reload and try again or simply try swapping the flags with another "
               "party member without reloading.  You can even swap the flags back again.");
  Pause();
  PrintMessage("%s",
               "Note that once you select a character, the flags will be listed and prompts will allow you to "
               "select another character and verify that you wish to proceed.");
  Pause();
  PrintNewLine();
  // Set only just before the loop's break; the other way out of the loop returns from the
  // function. After the loop it is therefore not null.
  CPCObject* chosen = nullptr;
  for (;;) {
    PrintMessage("Swap flags with:");
    // Positions shown to the player count from 1, the list from 0, hence the pos - 1 here and the
    // which - 1 below.
    for (int32_t pos = 1; pos <= g->PartyList->GetSize(); ++pos) {
      auto* m = static_cast<CPCObject*>(g->PartyList->GetList()[pos - 1]);
      // A skipped member still uses up its number. If the second of three has no name, the listing
      // shows 1 and 3, and the number typed still matches the place in the list.
      if (!m || !m->Creature || !m->Creature->Def || !m->Creature->Def->Name) continue;
      PrintMessageNNL("%d: %s ", pos, NameOf(m));
      // Tells whether the list has entries, not whether one is set: a list of zeros shows "(has
      // flags)" here and "None" once chosen.
      PrintMessage(m->FlagList && m->FlagList->count > 0 ? "(has flags)" : "(no flags)");
    }
    PrintMessage("(<RETURN> to exit)");
    PrintMessageNNL("Which? ");
    uint8_t which = 0;
    // A failed read is taken as the wish to leave, as the prompt above offers.
    if (!InputByte(&which)) return g->ReturnToPrompt();
    // The range is tested before the list is indexed. An entry of 0 or one past the party's size
    // becomes null and is refused below along with empty places.
    auto* m = which >= 1 && which <= g->PartyList->GetSize()
                  ? static_cast<CPCObject*>(g->PartyList->GetList()[which - 1])
                  : nullptr;
    // The active character is refused because it is the other side of the swap.
    if (!m || !m->Creature || m == g->ActivePC) {
      PrintMessage("Invalid character");
      Pause();
      continue;
    }
    // Only a missing list is refused. An empty one passes and may be swapped.
    if (!m->FlagList) {
      PrintMessage("This character has no flags");
      Pause();
      continue;
    }
    PrintMessageNNL("Flags (%s): ", NameOf(m));
    int set = 0;
    for (int32_t i = 0; i < m->FlagList->count; ++i) {
      // Zero counts as not set and is left out. Values 0, 3, 0, 1 print as "2 3  4 1  " with a
      // total of 2, each pair being the flag's number, from 1, and its value.
      if (!m->FlagList->values[i]) continue;
      PrintMessageNNL("%d %d  ", i + 1, m->FlagList->values[i]);
      ++set;
    }
    if (set) {
      PrintNewLine();
      PrintMessage("Total set: %d", set);
    } else {
      PrintMessage("None");
    }
    Pause();
    PrintMessageNNL("Is this the character you wish to select? ");
    // A no returns to the party listing, so the player can look at several members before settling
    // on one.
    if (AskYesNo()) {
      chosen = m;
      break;
    }
  }
  PrintMessage("This will swap the flags between %s and %s", NameOf(g->ActivePC), NameOf(chosen));
  PrintMessageNNL("Are you sure you wish to proceed? ");
  if (AskYesNo()) {
    // The active character comes first and the chosen one second, matching the order of the names
    // in the question above.
    g->SwapPCFlags(g->ActivePC, chosen);
    PrintMessage("DONE");
  }
  return g->ReturnToPrompt();
}

// Replaces the stored Weight by what GetInvWeight returns for the character's inventory, showing
// the figure before and after. If the stored weight was already right, both figures agree and
// nothing is lost.
int RecalculateWeight(CGame* g) {
  PrintMessage("!!! BUG FIX OPTION: RECALCULATE ENCUMBRANCE !!!");
  PrintNewLine();
  PrintMessage("%s",
               "The can be used to fix incorrect encumbrance (weight) if you suspect that it somehow became "
               "incorrect.  Note that if it is not correct, this process will not cause any problems.");
  Pause();
  PrintNewLine();
  PrintMessageNNL("Do you wish to proceed? ");
  if (AskYesNo()) {
    // Shared by both cases below. It passes over null entries, and prints the name only for a
    // party, where the figures would otherwise not show whose they are.
    auto recalc = [](CPCObject* pc, bool named) {
      if (!pc) return;
      if (named) PrintMessage("%s:", NameOf(pc));
      PrintMessage("Current weight: %d", pc->Weight);
      pc->Weight = GetInvWeight(pc->Inventory);
      PrintMessage("New weight: %d", pc->Weight);
    };
    // With a party its members are covered through the list; the active character is handled on
    // its own only when there is no list.
    if (g->PartyList) {
      for (int32_t pos = 1; pos <= g->PartyList->GetSize(); ++pos)
        recalc(static_cast<CPCObject*>(g->PartyList->GetList()[pos - 1]), true);
    } else {
      recalc(g->ActivePC, false);
    }
    PrintMessage("DONE");
  }
  return g->ReturnToPrompt();
}

}  // namespace

// Returns 1 for a known option, even if the player declined or the repair did not apply, and 0 for
// an unknown one. The repairs' own results, which come from ReturnToPrompt, are dropped.
int CGame::BugFixOption(uint8_t option) {
  switch (option) {
    case 1: RemoveExitPoint(this); return 1;
    case 2: RecalculateAttributes(this); return 1;
    case 3: RestoreFlags(this); return 1;
    case 4: RecalculateWeight(this); return 1;
    default: return 0;
  }
}
