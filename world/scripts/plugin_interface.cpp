// The engine's side of the plug-ins: the four functions a plug-in calls
// back (exported from the engine library by their plain names) and the
// scripts' PICMD, which hands a text to the loaded plug-ins.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/files/data_path.h"
#include "framework/lists/b_list.h"
#include "framework/media/os_window.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "script/plugin_api.h"
#include "script/plugin_manager.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "script/script_words.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Calls into plug-ins nest this deep at most (a plug-in's script line may
// run PICMD again).
constexpr int kMaxPlugInCalls = 8;

// A decimal number in the shared scratch buffer, which the plug-in copies.
const char* Number(long long value) {
  snprintf(gScratchBuffer, sizeof(gScratchBuffer), "%lld", value);
  return gScratchBuffer;
}

const char* Arg(int count, const char* const* args, int i) { return args && i < count && args[i] ? args[i] : ""; }

}  // namespace

extern "C" {

DRELM_EXPORT void APIAppTest() { PrintMessage("APIAppTest"); }

DRELM_EXPORT void APIMessage(const char* text, uint8_t newLine) {
  if (newLine)
    PrintMessage("%s", text ? text : "");
  else
    PrintMessageNNL("%s", text ? text : "");
}

DRELM_EXPORT const char* APICommand(const char* word, int count, const char* const* args) {
  CGame* game = GetAPIGame();
  if (!game || !word) return nullptr;
  auto needs = [count](int least) {
    if (count >= least) return true;
    PrintMessage("ERROR (APICommand): Argument underrun");
    return false;
  };
  if (strcmp(word, "Message") == 0) {
    if (needs(1)) PrintMessage("%s", Arg(count, args, 0));
    return nullptr;
  }
  if (strcmp(word, "Input") == 0) return GetInputString(512);
  if (strcmp(word, "InputKey") == 0) return Number(WaitInputKey());
  if (strcmp(word, "RandomInt") == 0) {
    if (!needs(2)) return nullptr;
    return Number(RandomInt(ScriptArgNumber(Arg(count, args, 0)), ScriptArgNumber(Arg(count, args, 1))));
  }
  if (strcmp(word, "GetScriptTag") == 0) return Number(game->ScriptEngine.PendingTag);
  if (strcmp(word, "GetScriptState") == 0) {
    static const char* const kStates[] = {"NORM", "ERROR", "ABORT", "ENC"};
    const uint8_t state = game->ScriptEngine.Result;
    return state < 4 ? kStates[state] : nullptr;
  }
  if (strcmp(word, "GetWorkDir") == 0) {
    return BuildCurrentSaveDir(gScratchBuffer, sizeof(gScratchBuffer), game->ScenarioNum) ? gScratchBuffer : nullptr;
  }
  if (strcmp(word, "GetDataDir") == 0) {
    snprintf(gScratchBuffer, sizeof(gScratchBuffer), "DATA%d", game->ScenarioNum);
    return gScratchBuffer;
  }
  if (strcmp(word, "GetFlag") == 0) {
    if (!needs(1)) return nullptr;
    uint8_t value = 0;
    const CBList* flags = game->ActivePC ? game->ActivePC->FlagList : nullptr;
    if (!flags || !flags->Get(ScriptArgNumber(Arg(count, args, 0)), &value)) return nullptr;
    return Number(value);
  }
  if (strcmp(word, "GetDarkness") == 0) {
    return game->MapGameData ? Number(game->MapGameData->Dark) : nullptr;
  }
  if (strcmp(word, "GetItemCount") == 0) {
    if (!needs(1)) return nullptr;
    // Before the world exists there is no character to ask.
    if (!game->ActivePC || !game->ActivePC->Inventory) return nullptr;
    CGItem* item = game->GetInvItemObj(static_cast<uint16_t>(ScriptArgNumber(Arg(count, args, 0))));
    return item ? Number(item->Quantity) : nullptr;
  }
  PrintMessage("ERROR (APICommand): Invalid command (%s)", word);
  return nullptr;
}

DRELM_EXPORT int APIScriptCommand(const char* word, int count, const char* const* args) {
  CGame* game = GetAPIGame();
  if (!game) return 0;
  if (count < 0 || count > INT16_MAX) count = 0;
  // The line borrows the plug-in's texts for the length of the call, which
  // is all a line of its own needs: what outlives a line (a keyword list's
  // entries) keeps copies of its own.
  char* local[16];
  std::vector<char*> many;
  char** slots = local;
  if (count > 16) {
    many.resize(static_cast<size_t>(count));
    slots = many.data();
  }
  for (int i = 0; i < count; ++i) slots[i] = const_cast<char*>(Arg(count, args, i));
  CScriptCommand line;
  line.ArgCount = static_cast<int16_t>(count);
  line.Args = count ? slots : nullptr;
  line.Code = GetScriptCommandCode(word ? word : "");
  game->ScriptEngine.PendingTag = 0;
  const int ran = game->RunScriptLine(&game->ScriptEngine, &line, 1);
  line.Args = nullptr;  // given back, not freed
  line.ArgCount = 0;
  return ran;
}

}  // extern "C"

int CGame::ScriptCmdPICMD(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "PICMD")) return ScriptCommandFail(engine);
  if (!PlugIns) {
    PrintMessage("SCRIPT ERROR (PICMD): Plugin manager not created");
    return ScriptCommandFail(engine);
  }
  if (PlugInCallDepth() >= kMaxPlugInCalls) {
    PrintMessage("SCRIPT ERROR (PICMD): Too many nested plug-in calls (%d)", PlugInCallDepth());
    return ScriptCommandFail(engine);
  }
  if (const char* answer = PlugIns->SendCommand(line->GetArg(0))) PrintMessageText(answer);
  return 1;
}
