// The scripts' PartyIterator: a block of lines run once for each member of
// the party as the active character, the character active before restored
// at the end.
#include <cstring>
#include <new>

#include "data/characters/pc_object.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/party/party_list.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/party_iterator.h"

namespace {

constexpr const char* kWord = "PartyIterator";

void PrintMemberName(const CPCObject* member) {
  const char* name = PartyMemberName(member);
  PrintMessage("%s:", name ? name : "");
}

}  // namespace

// The -INIT line leaves a record in ScriptObject. Each later run of the iterator line makes one
// member active and returns 1, until no member is left; then it restores the start character and
// jumps to the -ETAG tag. Position is the party slot to try next.
int CGame::ScriptCmdPartyIterator(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  bool init = false, checkSplit = false, printName = false;
  const char* endTag = nullptr;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-INIT") == 0) {
      init = true;
    } else if (strcmp(arg, "-ETAG") == 0) {
      if (i + 1 >= line->ArgCount) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      endTag = line->GetArg(++i);
    } else if (strcmp(arg, "-CHECKSPLIT") == 0) {
      checkSplit = true;
    } else if (strcmp(arg, "-PNAME") == 0) {
      printName = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }

  if (init) {
    auto* rec = new (std::nothrow) PartyIteratorRec;
    if (!rec) {
      PrintMessage("SCRIPT ERROR (PartyIterator -INIT): Could not allocate iterator object");
      return ScriptCommandFail(engine);
    }
    rec->Position = 1;
    rec->StartChar = ActivePC;
    ScriptObject.Set(ScriptObjectKind::PartyIterator, rec, &PartyIteratorRec::Release);
    return 1;
  }

  auto* rec = ScriptObject.Get<PartyIteratorRec>(ScriptObjectKind::PartyIterator);
  // The slot holds one object of one kind, so a block line that stores something else there ends
  // the walk with this error.
  if (!rec) {
    PrintMessage("SCRIPT ERROR (PartyIterator): Could not get iterator object");
    return ScriptCommandFail(engine);
  }
  CPCObject* start = rec->StartChar;
  // The start character may have left the party since the walk began.
  const bool startInParty = PartyList ? GetPartyPos(PartyList, start) != 0 : start == ActivePC;

  CPCObject* next = nullptr;
  if (!PartyList) {
    // Without a party list there is one pass: Position is 1 now and 2 on the next run, which ends
    // the walk.
    if (rec->Position == 1) next = ActivePC;
  } else if (PartySplit && checkSplit) {
    if (rec->Position == 1 && startInParty) next = start;
  } else {
    uint8_t found = 0, wrapped = 0;
    if (!GetPartyMember(PartyList, rec->Position, &next, &found, &wrapped)) {
      PrintMessage("SCRIPT ERROR (PartyIterator): Get party member failed");
      return ScriptCommandFail(engine);
    }
    // The search ran past the last member and began again at the front; stopping here keeps
    // members from getting a second pass.
    if (wrapped) next = nullptr;
    // The member found may stand after the slot asked for. If slot 2 gives member 3, Position
    // becomes 3 and the increment below makes it 4, so member 3 is not visited again.
    if (next) rec->Position = found;
  }

  if (next) {
    if (PartyList) {
      // The outgoing character's state must be saved before the next one's is loaded.
      SavePartyState();
      LoadPartyState(next, PartySplit ? 1 : 0);
      if (printName) PrintMemberName(next);
    }
    ++rec->Position;
    return 1;
  }

  // The walk is over: the start character (or the first living member on
  // the map after it) becomes active again.
  if (PartyList) {
    const uint8_t startPos = GetPartyPos(PartyList, start);
    if (startPos) {
      CPCObject* back = nullptr;
      uint8_t found = 0, wrapped = 0;
      GetPartyMember(PartyList, startPos, &back, &found, &wrapped);
      if (back && back != ActivePC) {
        SavePartyState();
        LoadPartyState(back, 1);
        SwapPCFlags(back, start);
        if (printName) PrintMemberName(back);
      }
    }
    // True when the start character has left the party or another member was found in its place.
    if (ActivePC != start) {
      RedrawPending = 1;
      if (PartySplit) {
        // PartySplit is nonzero here, so a start character who has left, with startPos 0, never
        // matches.
        if (PartySplit == startPos) PartySplit = GetPartyPos(PartyList, ActivePC);
        if (!SetViewPosScreenLock(PartyX, PartyY)) {
          PrintMessage("SCRIPT ERROR (PartyIterator): Could not change display to %d %d", PartyX, PartyY);
          return ScriptCommandFail(engine);
        }
      }
      const char* name = PartyMemberName(ActivePC);
      PrintMessage("TURN: %s", name ? name : "");
    }
  }
  ScriptObject.Clear();
  // A missing -ETAG shows up only here, after the passes, with the iterator already cleared.
  if (!endTag) {
    PrintScriptArgUnderrun(kWord, "-ETAG");
    return ScriptCommandFail(engine);
  }
  return ScriptJumpTag(engine, endTag, kWord);
}
