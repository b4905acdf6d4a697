// CScriptLineRef: one line of a loaded script, held by its script and slot,
// that reads as none once its script has been freed.
#pragma once

#include <cstdint>

class CLoadedScript;
class CScriptCommand;

class CScriptLineRef {
 public:
  // A reference to the line, which must be one of the script's slots (the
  // slot at hint is tried first); null when it is not.
  static CScriptLineRef* Make(CLoadedScript* script, int32_t hint, const CScriptCommand* line);
  // Deletes a reference made by Make (the release routine of a slot).
  static void Release(void* ref);

  // The line, or null once its script is no longer loaded.
  CScriptCommand* Line() const;

 private:
  CScriptLineRef(CLoadedScript* script, uint64_t serial, int32_t slot)
      : script_(script), serial_(serial), slot_(slot) {}

  CLoadedScript* script_;
  uint64_t serial_;
  int32_t slot_;
};
