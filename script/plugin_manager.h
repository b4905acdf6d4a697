// CPlugInManager, the plug-in libraries of a game: the command entry of each
// loaded plug-in in a slot, and the hand-out of a text to them in turn.
#pragma once

#include <cstdint>

// The command entry a plug-in exports: takes a command text, gives a text
// for the caller to show (the plug-in's own), or null when it does not answer.
extern "C" {
using PlugInCommandFn = const char* (*)(const char* command);
using PlugInMainFn = int (*)();
}

class CPlugInManager {
 public:
  CPlugInManager() = default;
  ~CPlugInManager();
  CPlugInManager(const CPlugInManager&) = delete;
  CPlugInManager& operator=(const CPlugInManager&) = delete;

  // Makes count free slots; 0 (and no slots) when they cannot be allocated.
  int Init(int32_t count);
  // Loads the library at the path (PlugInLoad) into the first free slot; 1,
  // or 0 with its message. A library that loaded but has no command entry
  // stays loaded and takes no slot.
  int Load(const char* path);
  // The first non-null answer of the filled slots, in slot order; null when
  // none answers or no slot is filled.
  const char* SendCommand(const char* command);

  int32_t Count = 0;
  PlugInCommandFn* Commands = nullptr;  // Count slots, null when free
};

// Loads the library and runs its main entry; the library's handle, or null
// with its message. Libraries are never unloaded.
void* PlugInLoad(const char* path);

// How many calls into plug-ins (main or command entries) are under way now.
int PlugInCallDepth();
