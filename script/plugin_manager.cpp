// The plug-in manager: libraries loaded once and kept, and command texts
// handed to their command entries in slot order.
#include "script/plugin_manager.h"

#include <new>

#include "framework/debug.h"
#include "framework/text/messages.h"
#include "platform/win_library.h"

namespace {

// Loads plug-in libraries, runs their main entry once per load and offers command texts to their
// command entries. Load picks a slot, PlugInLoad opens the library and runs its main, and the
// command entry found afterwards fills the slot for SendCommand. Both kinds of call are made
// inside a CallScope, so the shared depth counter tells whether plug-in code is on the stack.
int gCallDepth = 0;

// Counts a call into a plug-in for as long as it lasts.
class CallScope {
 public:
  CallScope() { ++gCallDepth; }
  // Runs on an early return too, and nested calls add up: a command that leads to another
  // SendCommand gives a depth of 2.
  ~CallScope() { --gCallDepth; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

}  // namespace

int PlugInCallDepth() { return gCallDepth; }

CPlugInManager::~CPlugInManager() { delete[] Commands; }

int CPlugInManager::Init(int32_t count) {
  delete[] Commands;
  Commands = nullptr;
  Count = 0;
  // No slots is a valid setup: Init succeeds, and a later Load reports an overrun.
  if (count < 1) return 1;
  Commands = new (std::nothrow) PlugInCommandFn[count]();
  if (!Commands) {
    PrintMessage("ERROR (CPlugInManager/Init): Failed to allocate command function array");
    return 0;
  }
  Count = count;
  return 1;
}

int CPlugInManager::Load(const char* path) {
  int32_t freeSlot = -1;
  for (int32_t i = 0; i < Count; ++i) {
    if (!Commands[i]) {
      freeSlot = i;
      break;
    }
  }
  // Tested before the library is opened, so that a full list never runs the main entry of a
  // plug-in it cannot hold.
  if (freeSlot < 0) {
    PrintMessage("ERROR (CPlugInManager/Load): Command list overrun");
    return 0;
  }
  void* library = PlugInLoad(path);
  if (!library) return 0;
  auto command = reinterpret_cast<PlugInCommandFn>(win::GetProcAddress(library, "APIPlugInCommand"));
  if (!command) {
    PrintMessage("ERROR (CPlugInManager/Load): APIPlugInCommand undefined");
    return 0;
  }
  Commands[freeSlot] = command;
  return 1;
}

const char* CPlugInManager::SendCommand(const char* command) {
  for (int32_t i = 0; i < Count; ++i) {
    if (!Commands[i]) continue;
    CallScope scope;
    // The first answer ends the round, so plug-ins in later slots do not see the command.
    if (const char* answer = Commands[i](command)) return answer;
  }
  return nullptr;
}

void* PlugInLoad(const char* path) {
  void* library = win::LoadLibraryEx(path, nullptr, win::LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    DebugPrint("(PlugInLoad) %s", win::LibraryError());
    PrintMessage("ERROR (PlugInLoad): Failed to load plugin %s", path ? path : "");
    return nullptr;
  }
  auto main = reinterpret_cast<PlugInMainFn>(win::GetProcAddress(library, "APIPlugInMain"));
  if (!main) {
    PrintMessage("ERROR (PlugInLoad): APIPlugInMain undefined");
    return nullptr;
  }
  int ready;
  {
    CallScope scope;
    ready = main();
  }
  if (!ready) {
    PrintMessage("ERROR (PlugInLoad): plugin main routine failed");
    return nullptr;
  }
  return library;
}
