// The plug-in manager of a game: slots of command entry points. Until the
// plug-in interface is built no library is loaded: the manager records the
// paths it was asked to load and reports each as not loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command entry point a plug-in exports: takes a command text, gives a
// text for the caller to show, or null when it does not answer.
using PlugInCommandFn = const char* (*)(const char* command);

class CPlugInManager {
 public:
  CPlugInManager() = default;
  ~CPlugInManager();
  CPlugInManager(const CPlugInManager&) = delete;
  CPlugInManager& operator=(const CPlugInManager&) = delete;

  // Makes count free slots; 0 (and no slots) when they cannot be allocated.
  int Init(int32_t count);
  // Loads the library at the path into the first free slot; 1 or 0.
  int Load(const char* path);
  // The first non-null answer of the filled slots, in slot order; null when
  // none answers or no slot is filled.
  const char* SendCommand(const char* command);

  int32_t Count = 0;
  PlugInCommandFn* Commands = nullptr;  // Count slots, null when free

  // What the game asked to load, in order (the stand-in's record).
  std::vector<std::string> RequestedPaths;
};
