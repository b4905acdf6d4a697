// Stand-in for the plug-in manager until libraries are loaded: slots, the
// record of requested libraries and the command hand-out over filled slots.
#include "script/plugin_manager.h"

#include <new>

#include "framework/messages.h"

CPlugInManager::~CPlugInManager() { delete[] Commands; }

int CPlugInManager::Init(int32_t count) {
  delete[] Commands;
  Commands = nullptr;
  Count = 0;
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
  if (freeSlot < 0) {
    PrintMessage("ERROR (CPlugInManager/Load): Command list overrun");
    return 0;
  }
  // No library loader exists yet: the request is kept, and it fails as a
  // library that could not be loaded.
  RequestedPaths.emplace_back(path ? path : "");
  PrintMessage("ERROR (PlugInLoad): Failed to load plugin %s", path ? path : "");
  return 0;
}

const char* CPlugInManager::SendCommand(const char* command) {
  for (int32_t i = 0; i < Count; ++i) {
    if (!Commands[i]) continue;
    if (const char* answer = Commands[i](command)) return answer;
  }
  return nullptr;
}
