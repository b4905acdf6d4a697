// The scripts' run-time edits of the sound set: CreateSound and DeleteSound.
#include <cstring>
#include <utility>
#include <vector>

#include "framework/files/data_path.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/media/wave_player.h"
#include "framework/text/messages.h"
#include "script/script_arg_reader.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/tc_rev_list.h"

namespace {

// Changes the SoundSet while a script runs. Creation reads its options, loads a wave when one is
// named, then either puts the player in an empty slot or swaps it into the slot that already has
// the ID, along with the old player's aliases. The change is then recorded through
// RecordScriptTCRev, unless -NOREV is given. Deletion stops the sound and removes it by ID, with
// no such record.
bool Is(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

// Every slot but `except` that holds the player takes the other one (an
// alias follows its target); the slots so changed.
std::vector<int32_t> RepointAliases(CVPIList* set, int32_t except, const CWavePlayer* from, CWavePlayer* to) {
  std::vector<int32_t> changed;
  for (int32_t i = 0; i < set->GetSize(); ++i) {
    if (i != except && set->Get(i) == from) {
      set->Set(i, set->GetID(i), to);
      changed.push_back(i);
    }
  }
  return changed;
}

}  // namespace

int CGame::ScriptCmdCreateSound(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateSound";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const char* loadName = nullptr;
  bool replace = false, noRev = false;
  int i = 0;
  CScriptArgReader reader;
  // The reader is given the address of the loop's own index, so i has to be declared outside the
  // loop.
  reader.Init(kWord, line->ArgCount, line, &i);
  for (i = 1; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-LOAD")) {
      if (!reader.GetNextString(arg, &loadName)) return ScriptCommandFail(engine);
    } else if (Is(arg, "-REPLACE")) {
      replace = true;
    } else if (Is(arg, "-NOREV")) {
      noRev = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  CWavePlayer* player = nullptr;  // none: the ID becomes silent
  if (loadName) {
    char path[512];
    if (BuildDataPath(path, sizeof path, ScenarioNum, loadName)) player = LoadCreateSound(path);
    if (!player) {
      PrintMessage("SCRIPT ERROR (CreateSound): Could not load %s", loadName);
      return ScriptCommandFail(engine);
    }
  }
  // Until a slot holds the new player, this command owns it and frees it on failure. Once the set
  // has it, fail must not be used, or a slot would keep a freed player.
  auto fail = [&](const char* format) {
    PrintMessage(format, id);
    if (player) FreeSound(player);
    return ScriptCommandFail(engine);
  };
  CVPIList* set = SoundSet;
  if (!set) return fail("SCRIPT ERROR (CreateSound): Could not add sound %d to soundset");
  int32_t slot = -1;
  CWavePlayer* former = nullptr;
  std::vector<int32_t> aliases;
  if (!replace) {
    if (!set->AddToEmptySlot(id, player)) return fail("SCRIPT ERROR (CreateSound): Could not add sound %d to soundset");
    const int32_t rotating = set->GetRotatingPos();
    // The filled slot is taken to be the one before the rotating position, which wraps to the
    // first unreserved slot. With size 100 and 10 reserved, position 25 gives slot 24 and position
    // 10 gives slot 99. The test below checks this guess and searches the set when it is wrong.
    slot = rotating == set->GetReserved() ? set->GetSize() - 1 : rotating - 1;
    if (set->Get(slot) != player || set->GetID(slot) != id) {
      for (slot = 0; slot < set->GetSize() && !(set->Get(slot) == player && set->GetID(slot) == id); ++slot) {
      }
    }
  } else {
    int32_t pos = 0;
    if (!set->GetPosByID(id, &pos)) return fail("SCRIPT ERROR (CreateSound): Could not find replace sound %d");
    former = static_cast<CWavePlayer*>(set->Get(pos));
    if (!former) return fail("SCRIPT ERROR (CreateSound): Could not get replace sound %d");
    former->Stop();
    if (!set->Remove(pos)) return fail("SCRIPT ERROR (CreateSound): Could not remove replace sound %d");
    if (!set->Set(pos, id, player)) {
      set->Set(pos, id, former);  // the former sound keeps its slot
      return fail("SCRIPT ERROR (CreateSound): Could not add sound %d to soundset");
    }
    // Must run before former is freed, or the aliases would point at a dead player. Without -LOAD
    // the new player is null, so the aliases fall silent too.
    aliases = RepointAliases(set, pos, former, player);
    slot = pos;
  }
  if (noRev) {
    // No record takes the replaced player in this case, so it is freed here.
    if (former) FreeSound(former);
  } else if (TCRevEntry* entry = RecordScriptTCRev(kWord, kTCSound, id, slot, former)) {
    entry->Aliases = std::move(aliases);
  } else {
    return ScriptCommandFail(engine);
  }
  return 1;
}

int CGame::ScriptCmdDeleteSound(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteSound";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  CWavePlayer* player = GetSoundByID(SoundSet, id);
  // An ID may have no player; the deletion is tried all the same.
  if (player) player->Stop();
  if (!DeleteSoundByID(SoundSet, id)) {
    PrintMessage("SCRIPT ERROR (DeleteSound): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  return 1;
}
