// The scripts' Party: adding characters, picking a member and acting on it,
// testing the party and branching, splitting it and ending the split
// members' turns, and the player's choice of a member. Its options run left
// to right; an option whose needs are not met ends the command.
#include <cstring>
#include <string>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/keyword_tables.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/party/party_list.h"
#include "world/script_commands/script_command_args.h"

namespace {

constexpr const char* kWord = "Party";

// "SCRIPT ERROR (Party -X): Argument underrun" unless the option has its
// n values after index i.
bool HasValues(const CScriptCommand* line, int i, int n) {
  // Values sit at i + 1 to i + n. With three arguments and the option at index 1, one value fits
  // (2 < 3) and two do not. Call it while i is still on the option, because the message prints the
  // argument at i.
  if (i + n < line->ArgCount) return true;
  PrintScriptArgUnderrun(kWord, line->GetArg(i));
  return false;
}

// Builds the name a failed jump is reported under: "-CHECK" becomes "Party -CHECK".
std::string OptionWord(const char* option) { return std::string(kWord) + " " + option; }

const char* NameOf(const CPCObject* pc) {
  const char* name = PartyMemberName(pc);
  return name ? name : "";
}

}  // namespace

// The cell the character stands on: the party's for the active one.
void CGame::PartyMemberCell(const CPCObject* pc, int32_t* x, int32_t* y) const {
  // The active character's Creature is not read, so it may be null. For anyone else the caller
  // must make sure that Creature is set.
  if (pc == ActivePC) {
    *x = PartyX;
    *y = PartyY;
  } else {
    *x = pc->Creature->X;
    *y = pc->Creature->Y;
  }
}

// A cell brought onto the map across wrapping edges; 0 when it stays off it.
int CGame::ResolveMapCell(int32_t* x, int32_t* y) {
  // GetBorderAt adjusts x and y in place, so the bounds test sees the adjusted cell and the
  // caller's variables hold it afterwards. A caller that wants to show the original numbers must
  // keep them.
  GetBorderAt(nullptr, nullptr, x, y);
  return *x >= 0 && *x < MapWidth && *y >= 0 && *y < MapHeight ? 1 : 0;
}

// The options share two values that last for this one command: the selected member and the
// starting position. Finding options such as -GETPPC set the selection, and acting options such as
// -SETACHAR use it, so their order on the line matters. Many options return 1 when there is no
// party or no selection, which ends the command without an error and skips the rest of the line.
// Options already run are not undone when a later one fails.
int CGame::ScriptCmdParty(CScriptEngine* engine, CScriptCommand* line) {
  CPCObject* selected = nullptr;
  int startChar = 1;
  const int count = line->ArgCount;

  // A jumping option's tag: "!" before it reverses the condition where the
  // option allows it. -1 failed, 0 no jump, 1 jumped.
  auto branch = [&](const char* option, const char* tag, bool condition, bool reversible) -> int {
    // With tag "!12" and a false condition, the condition turns true and the jump goes to "12".
    // Where reversing is not allowed, the "!" stays in the tag and is passed on as it is.
    if (reversible && tag[0] == '!') {
      condition = !condition;
      ++tag;
    }
    if (!condition) return 0;
    return ScriptJumpTag(engine, tag, OptionWord(option).c_str()) ? 1 : -1;
  };
  auto creatureByID = [&](int32_t id) -> CGCreature* {
    // ID 0 means the script's own target, which may be null. Other IDs are list positions from 1
    // to the list's size, and anything outside gives null.
    if (id == 0) return ScriptTarget;
    if (!CreatureList || id < 1 || id > CreatureList->GetSize()) return nullptr;
    return static_cast<CGCreature*>(CreatureList->Get(id));
  };

  // Each branch moves i past its own values, so the next pass starts on an option word. A new
  // option with values must do the same, or its values would be read as options.
  for (int i = 0; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-MOVEBYDEF") == 0) {
      if (!PartyList) return 1;
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const uint16_t id = ScriptArgU16(line, ++i);
      // The cells come from another command of the script, found by its ID, as x y pairs.
      // Arguments 5 6 7 8 send the first member to 5,6 and the next to 7,8.
      const CScriptCommand* def = engine->GetCommandByID(id);
      if (!def) {
        PrintMessage("SCRIPT ERROR (Party -MOVEBYDEF): Invalid DEF tag %d", static_cast<int>(id));
        return ScriptCommandFail(engine);
      }
      const int n = def->ArgCount;
      if (n < 2 || n % 2 != 0) {
        PrintMessage("SCRIPT ERROR (Party -MOVEBYDEF): Low or uneven number of args: %d", n);
        return ScriptCommandFail(engine);
      }
      // Every cell is tested before anyone moves.
      for (int v = 0; v < n; v += 2) {
        int32_t x = ScriptArgInt(def, v), y = ScriptArgInt(def, v + 1);
        if (!ResolveMapCell(&x, &y)) {
          // ResolveMapCell may have changed x and y, so the numbers are read again to show what
          // the script wrote.
          PrintMessage("SCRIPT ERROR (Party -MOVEBYDEF): Invalid position %d %d", ScriptArgInt(def, v),
                       ScriptArgInt(def, v + 1));
          return ScriptCommandFail(engine);
        }
      }
      int position = startChar;
      // Stops when either the pairs or the members run out, so spare cells are ignored. A starting
      // position of 0 or beyond the party's size moves nobody and is no error.
      for (int v = 0; v < n && position >= 1 && position <= PartyList->GetSize(); v += 2) {
        CPCObject* member = nullptr;
        uint8_t found = 0, wrapped = 0;
        if (!GetPartyMember(PartyList, static_cast<uint8_t>(position), &member, &found, &wrapped)) {
          PrintMessage("SCRIPT ERROR (Party -MOVEBYDEF): Get party member failed");
          return ScriptCommandFail(engine);
        }
        // A wrapped search has gone past the end of the party, so there is no further member to
        // place.
        if (!member || wrapped) break;
        int32_t x = ScriptArgInt(def, v), y = ScriptArgInt(def, v + 1);
        // The result can be ignored because every pair passed the same test above.
        ResolveMapCell(&x, &y);
        member->Creature->X = static_cast<int16_t>(x);
        member->Creature->Y = static_cast<int16_t>(y);
        // Goes on from the position found, not the one asked for. If 2 was asked for and 3 was
        // found, the next search starts at 4; starting at 3 would move the same member twice.
        position = found + 1;
      }
    } else if (strcmp(arg, "-STARTCHAR") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      // Only -MOVEBYDEF reads this, so -STARTCHAR has to stand before it on the line.
      startChar = ScriptArgInt(line, ++i);
      if (!PartyList) return 1;
    } else if (strcmp(arg, "-ADDPC") == 0) {
      if (!PartyList && (!CreateParty() || !PartyList)) {
        PrintMessage("SCRIPT ERROR (Party -ADDPC): Could not create party");
        return ScriptCommandFail(engine);
      }
      if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
      const char* source = line->GetArg(++i);
      const uint16_t id = ScriptArgU16(line, ++i);
      if (id == 0) {
        PrintMessage("SCRIPT ERROR (Party -ADDPC): An ID is required");
        return ScriptCommandFail(engine);
      }
      CPCObject* pc = nullptr;
      CGCreatureDef* heldBy = nullptr;  // the definition the character came from
      std::string path;
      // SAVED takes the character held by the target's definition if there is one, and otherwise
      // the file named after the ID. Any other word is resolved as a path in the scenario's data.
      if (strcmp(source, "SAVED") == 0) {
        if (!ScriptTarget) return 0;  // stops the script without an error line
        CGCreatureDef* def = ScriptTarget->Def;
        if (def && def->PCObject) {
          pc = def->PCObject;
          // Ownership moves out of the definition: both the pointer and the flag are cleared, so
          // that the definition and the party do not both claim the character. heldBy remembers
          // the source in case the party refuses it.
          def->PCObject = nullptr;
          def->DefFlags = static_cast<uint8_t>(def->DefFlags & ~CGCreatureDef::kOwnsPCObject);
          heldBy = def;
        } else {
          MakePCIdFileName(&path, id);
        }
      } else {
        char built[512];
        // If no path can be built, path stays empty, and that is treated as a failed load below.
        if (BuildDataPath(built, sizeof(built), ScenarioNum, source)) path = built;
      }
      if (!pc) {
        // CreatePCFromFile delivers the new character through ActivePC. The current one and
        // PartyTile are therefore set aside and put back afterwards, whether the load worked or
        // not. Nulling ActivePC first means that the old active character cannot be taken for the
        // loaded one.
        CPCObject* active = ActivePC;
        const uint16_t tile = PartyTile;
        ActivePC = nullptr;
        int read = 0;
        const int made = path.empty() ? 0 : CreatePCFromFile(path.c_str(), nullptr, &read);
        pc = made ? ActivePC : nullptr;
        ActivePC = active;
        PartyTile = tile;
        if (!made || !read || !pc) {
          // A character can exist even though its data was not fully read, and nothing else owns
          // it yet. When pc is null the delete does nothing.
          delete pc;
          PrintMessage("SCRIPT ERROR (Party -ADDPC): Failed to load %s", source);
          return ScriptCommandFail(engine);
        }
      }
      int32_t slot = 0;
      if (!PartyList->Add(&slot, pc)) {
        PrintMessage(
            "PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), "
            "you may be able to remove a character and try again.",
            PartyMaxSize);
        // Until Add succeeds, this command owns the character. One loaded from a file has no
        // earlier owner to return to and is deleted.
        if (heldBy) {
          // The character goes back where it came from.
          heldBy->PCObject = pc;
          heldBy->DefFlags |= CGCreatureDef::kOwnsPCObject;
        } else {
          delete pc;
        }
        return ScriptCommandIncomplete(engine);
      }
      // While the party is split, members have cells of their own, so the newcomer starts on the
      // party's current cell.
      if (PartySplit && pc->Creature) {
        pc->Creature->X = static_cast<int16_t>(PartyX);
        pc->Creature->Y = static_cast<int16_t>(PartyY);
      }
      // The script's ID replaces whatever ID the character was loaded with, and only once it has
      // joined.
      pc->PCID = id;
      selected = pc;
      PDispUpdate();
    } else if (strcmp(arg, "-CTOPC") == 0) {
      if (!PartyList) {
        PrintMessage("SCRIPT ERROR (Party -CTOPC): No party");
        return ScriptCommandFail(engine);
      }
      if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
      // The two declarators are evaluated in order, so the creature ID is read first and the
      // member position second.
      const int32_t creatureID = ScriptArgInt(line, ++i), memberPos = ScriptArgInt(line, ++i);
      CGCreature* creature = creatureByID(creatureID);
      if (!creature) {
        PrintMessage("SCRIPT ERROR (Party -CTOPC): Could not get creature: %d", creatureID);
        return ScriptCommandFail(engine);
      }
      // Position 0 means the selected member. Positions above 255 are refused before the cast,
      // which would otherwise turn 257 into member 1.
      CPCObject* member = memberPos == 0 ? selected
                          : memberPos > 0 && memberPos <= 255
                              ? GetPartyMemberAt(PartyList, static_cast<uint8_t>(memberPos))
                              : nullptr;
      if (!member || !member->Creature) {
        PrintMessage("SCRIPT ERROR (Party -CTOPC): Could not get party member: %d", memberPos);
        return ScriptCommandFail(engine);
      }
      // Only the two definition IDs are copied; the member's creature keeps its other values.
      member->Creature->DefID = creature->DefID;
      member->Creature->NPCDefID = creature->NPCDefID;
    } else if (strcmp(arg, "-CHECKSAVESPC") == 0) {
      if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
      const int32_t creatureID = ScriptArgInt(line, ++i);
      const char* tag = line->GetArg(++i);
      CGCreature* creature = creatureByID(creatureID);
      if (!creature) {
        PrintMessage("SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: %d", creatureID);
        return ScriptCommandFail(engine);
      }
      // Only a failed jump ends the command here. After a successful one the remaining options
      // still run, unlike in the -CHECKPC group and -CHECKITEM, which return once they have
      // jumped.
      if (branch(arg, tag, (creature->CrFlags2 & CGCreature::kSaveSPC) != 0, false) < 0) return 0;
    } else if (strcmp(arg, "-CHECK") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      if (branch(arg, line->GetArg(++i), PartyList != nullptr, true) < 0) return 0;
    } else if (strcmp(arg, "-CHECKSPLIT") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const char* tag = line->GetArg(++i);
      const bool split = PartyList && PartySplit;
      // STOP is no jump tag: it ends the command when the party is split and otherwise lets the
      // next option run.
      if (strcmp(tag, "STOP") == 0) {
        if (split) return 1;
      } else if (branch(arg, tag, split, true) < 0) {
        return 0;
      }
    } else if (strcmp(arg, "-CHECKID") == 0) {
      if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
      const uint16_t id = ScriptArgU16(line, ++i);
      if (branch(arg, line->GetArg(++i), PartyList && FindPCByID(PartyList, id), false) < 0) return 0;
    } else if (strcmp(arg, "-CHECKPC") == 0 || strcmp(arg, "-CHECKISACHAR") == 0 || strcmp(arg, "-CHECKPCDEAD") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const char* tag = line->GetArg(++i);
      bool condition;
      if (strcmp(arg, "-CHECKPC") == 0)
        condition = selected != nullptr;
      else if (strcmp(arg, "-CHECKISACHAR") == 0)
        condition = selected && selected == ActivePC;
      else
        condition = selected && selected->Creature && selected->Creature->CurHP <= 0;
      // Only -CHECKPC may be reversed with "!". The other two conditions are false when nobody is
      // selected, and a member counts as dead at 0 hit points or below.
      const int jumped = branch(arg, tag, condition, strcmp(arg, "-CHECKPC") == 0);
      if (jumped < 0) return 0;
      if (jumped) return 1;
    } else if (strcmp(arg, "-CHECKITEM") == 0) {
      if (!HasValues(line, i, 3)) return ScriptCommandFail(engine);
      const int32_t item = ScriptArgInt(line, i + 1), wanted = ScriptArgInt(line, i + 2);
      const char* tag = line->GetArg(i + 3);
      i += 3;
      if (!PartyList) return 1;
      // The total is 64 bits wide, so adding up 32-bit quantities cannot overflow. Counting stops
      // once enough is found: with 5 wanted and members holding 3, 4 and 6, it ends at 7. A wanted
      // amount of 0 or less is met without looking at anyone.
      int64_t held = 0;
      for (int32_t p = 1; p <= PartyList->GetSize() && held < wanted; ++p) {
        const CPCObject* m = GetPartyMemberAt(PartyList, static_cast<uint8_t>(p));
        const int32_t pieces = m ? GetInvItemQty(m->Inventory, static_cast<uint16_t>(item)) : 0;
        // Quantities below 1 are left out, so they cannot lower the total.
        if (pieces >= 1) held += pieces;
      }
      const int jumped = branch(arg, tag, held >= wanted, true);
      if (jumped < 0) return 0;
      if (jumped) return 1;
    } else if (strcmp(arg, "-PNAME") == 0) {
      if (!PartyList) return 1;
      PrintMessage("%s:", NameOf(ActivePC));
    } else if (strcmp(arg, "-SETAMOUNT") == 0) {
      if (!PartyList) return 1;
      ScriptValue2 = static_cast<uint32_t>(CountPartyMembers(0));
    } else if (strcmp(arg, "-SETUPACHAR") == 0) {
      LoadPartyState(ActivePC, PartySplit ? 1 : 0);
    } else if (strcmp(arg, "-UPDATEACHAR") == 0) {
      SavePartyState();
    } else if (strcmp(arg, "-GETPPC") == 0) {
      if (!PartyList) return 1;
      selected = SelectLeadPC(PartyList);
    } else if (strcmp(arg, "-GETTARGETPOSPC") == 0) {
      if (!PartyList) return 1;
      selected = GetPMAtPos(ScriptObjectX, ScriptObjectY);
    } else if (strcmp(arg, "-GETCLASSPC") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const uint16_t classID = ScriptArgU16(line, ++i);
      if (!PartyList) return 1;
      selected = FindPartyMember(PartyList, 2, classID);
    } else if (strcmp(arg, "-SETACHAR") == 0) {
      if (!PartyList || !selected) return 1;
      ActivePC = selected;
    } else if (strcmp(arg, "-GETACHAR") == 0) {
      selected = ActivePC;
    } else if (strcmp(arg, "-GETOACHAR") == 0) {
      if (!PartyList) return 1;
      selected = nullptr;
      // SplitOrigActive is a party position, with 0 for none. The selection was cleared just
      // before, so it stays null when there is no such member.
      if (SplitOrigActive) {
        uint8_t found = 0, wrapped = 0;
        GetPartyMember(PartyList, SplitOrigActive, &selected, &found, &wrapped);
      }
    } else if (strcmp(arg, "-ACHARTOTARGET") == 0) {
      if (!PartyList) return 1;
      ScriptObject.Set(ScriptObjectKind::Character, ActivePC);
    } else if (strcmp(arg, "-TARGETTOACHAR") == 0) {
      if (!PartyList) return 1;
      // Only a member of the party can be made the active character.
      CPCObject* target = ScriptObject.Get<CPCObject>(ScriptObjectKind::Character);
      // GetPartyPos gives 0 for someone outside the party, and ActivePC is then left alone without
      // an error.
      if (target && GetPartyPos(PartyList, target)) ActivePC = target;
    } else if (strcmp(arg, "-SETCREATURE") == 0) {
      if (!selected) return 1;
      ScriptTarget = selected->Creature;
    } else if (strcmp(arg, "-SELECT") == 0) {
      if (!PartyList) return 1;
      const int key = WaitInputKey();
      const char c = GetPrintableChar(key);
      int position = 0;
      // The key is read as one hexadecimal digit: '7' is member 7, and 'b' or 'B' is member 11.
      // Letters A to F therefore never reach the keyword lookup below. A position beyond the
      // party's size clears the selection.
      if (c >= '1' && c <= '9') position = c - '0';
      if (c >= 'A' && c <= 'F') position = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') position = c - 'a' + 10;
      if (position) {
        PrintMessage("%d", position);
        selected =
            position <= PartyList->GetSize() ? GetPartyMemberAt(PartyList, static_cast<uint8_t>(position)) : nullptr;
      } else if (c == '0') {
        PrintNewLine();
        DisplayPartyList(PartyList, 0);
        PrintMessageNNL("Which? ");
        // Key 0 shows the list and asks for a number, which also reaches members past 15, the
        // highest a single key can name. If no number is entered, the command ends quietly.
        uint8_t which = 0;
        if (!InputByte(&which)) return 1;
        selected = GetPartyMemberAt(PartyList, which);
      } else if (c) {
        const char text[2] = {c, '\0'};
        // Any other printable key is tried as a keyword of the script. A match jumps and ends the
        // command; without one, the selection stays as it was and the next option runs.
        if (const uint16_t tag = engine->FindKeyWord(text)) {
          return ScriptJumpID(engine, tag, "Party -SELECT");
        }
      }
    } else if (strcmp(arg, "-UISETACHAR") == 0) {
      if (!PartyList || !selected) return 1;
      // SetActiveChar works by position, so the selected member is first turned into one.
      // -SETACHAR, by contrast, only assigns the pointer.
      const uint8_t position = GetPartyPos(PartyList, selected);
      if (!position) return 1;
      if (!SetActiveChar(position)) {
        PrintMessage("SCRIPT ERROR (Party -UISETACHAR): SetActiveChar failed for %d", position);
        return ScriptCommandFail(engine);
      }
    } else if (strcmp(arg, "-SETCHECKDEATH") == 0) {
      PartyFlags |= 4;
    } else if (strcmp(arg, "-SETUPCHARDEATH") == 0 || strcmp(arg, "-CHARDEATHMESSAGE") == 0) {
      if (!PartyList || !selected || !selected->Creature) return 1;
      // Both options are for the dead only. A member with hit points left ends the command, so the
      // options after this one are skipped too.
      if (selected->Creature->CurHP > 0) return 1;
      // The second letter tells the two options apart: 'S' in -SETUPCHARDEATH, 'C' in
      // -CHARDEATHMESSAGE.
      if (arg[1] == 'S') {
        // Negative hit points are brought up to 0, so -4 becomes 0.
        selected->Creature->CurHP = 0;
        selected->Creature->State = 1;
        ClearConditions(selected->Creature);
      } else {
        PrintMessage("%s is dead!", NameOf(selected));
      }
    } else if (strcmp(arg, "-SPLIT") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const char* value = line->GetArg(++i);
      if (!PartyList) return 1;
      const uint8_t direction = strcmp(value, "BORDER") == 0 ? BorderDir : static_cast<uint8_t>(ScriptArgNumber(value));
      // Results 0 and 2 are both failures with messages of their own; any other result lets the
      // command go on.
      const int result = SplitParty(direction);
      if (result == 0) {
        PrintMessage("SCRIPT ERROR (Party -SPLIT): Error in split");
        return ScriptCommandFail(engine);
      }
      if (result == 2) {
        PrintMessage("SCRIPT ERROR (Party -SPLIT): Could not split party");
        return ScriptCommandFail(engine);
      }
    } else if (strcmp(arg, "-SETSPLIT") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const int rule = GetPartySplitID(line->GetArg(++i));
      // Without map data the rule is dropped silently and the command continues.
      if (MapGameData) MapGameData->PartySplit = static_cast<uint8_t>(rule);
    } else if (strcmp(arg, "-SPLITENDTURNS") == 0) {
      if (PartyList && PartySplit) {
        // The split value is noted before any turn ends, and the loop stops as soon as the current
        // value falls below it. If 2 was noted and a call leaves 1, no further turn is ended. The
        // party's size limits the number of calls in case the value never drops.
        const uint8_t noted = PartySplit;
        for (int32_t n = 0; n < PartyList->GetSize(); ++n) {
          if (!EndPlayerTurnPM()) {
            PrintMessage("SCRIPT ERROR (Party -SPLITENDTURNS): Error in EndPlayerTurnPM");
            return ScriptCommandFail(engine);
          }
          PrintMessage("(TURN ENDS)");
          if (PartySplit < noted) break;
        }
      }
    } else if (strcmp(arg, "-SWAPPOS") == 0) {
      if (!HasValues(line, i, 1)) return ScriptCommandFail(engine);
      const char* first = line->GetArg(i + 1);
      CPCObject* other = nullptr;
      int32_t tx = 0, ty = 0;
      // The target has three forms: "P3" names member 3 in one argument, "P 3" does so in two, and
      // "5 7" is a cell. The index moves by one for the first form and by two for the others.
      bool byMember = first[0] == 'P';
      int memberPos = 0;
      if (byMember) {
        if (first[1]) {
          memberPos = ScriptArgNumber(first + 1);
          i += 1;
        } else {
          if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
          memberPos = ScriptArgInt(line, i + 2);
          i += 2;
        }
      } else {
        if (!HasValues(line, i, 2)) return ScriptCommandFail(engine);
        tx = ScriptArgInt(line, i + 1);
        ty = ScriptArgInt(line, i + 2);
        i += 2;
      }
      // Tested only after the values have been read, so a missing value is reported as an error
      // even when there is no party or selection.
      if (!PartyList || !selected || !selected->Creature) return 1;
      if (byMember) {
        uint8_t found = 0, wrapped = 0;
        if (memberPos >= 1 && memberPos <= 255)
          GetPartyMember(PartyList, static_cast<uint8_t>(memberPos), &other, &found, &wrapped);
        if (!other) {
          PrintMessage("SCRIPT ERROR (Party -SWAPPOS): Could not get party member %d", memberPos);
          return ScriptCommandFail(engine);
        }
        // In the member form, the target cell is the one where that member stands now.
        PartyMemberCell(other, &tx, &ty);
      }
      int32_t sx = 0, sy = 0;
      PartyMemberCell(selected, &sx, &sy);
      // Both cells are tested before anyone moves.
      const int32_t shownX = tx, shownY = ty;
      if (!ResolveMapCell(&tx, &ty) || !ResolveMapCell(&sx, &sy)) {
        PrintMessage("SCRIPT ERROR (Party -SWAPPOS): Invalid position %d %d", shownX, shownY);
        return ScriptCommandFail(engine);
      }
      // In the cell form, the occupant is looked up after the cell has been brought onto the map.
      // If nobody stands there, the selected member simply moves in.
      if (!byMember) other = GetPMAtPos(tx, ty);
      // Naming the selected member itself leaves nothing to exchange. Otherwise the other member
      // takes the selected one's old cell, which was saved in sx and sy before either moved.
      if (other && other != selected && other->Creature) {
        other->Creature->X = static_cast<int16_t>(sx);
        other->Creature->Y = static_cast<int16_t>(sy);
      }
      selected->Creature->X = static_cast<int16_t>(tx);
      selected->Creature->Y = static_cast<int16_t>(ty);
      // PartyMemberCell reads PartyX and PartyY for the active character. They must follow its
      // creature, or a later -SWAPPOS on the same line would start from the old cell.
      if (ActivePC && ActivePC->Creature) {
        PartyX = ActivePC->Creature->X;
        PartyY = ActivePC->Creature->Y;
      }
      RedrawPending = 1;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  return 1;
}
