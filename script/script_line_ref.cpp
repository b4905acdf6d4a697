// A reference to a line of a loaded script that outlives it safely.
#include "script/script_line_ref.h"

#include <new>

#include "script/loaded_script.h"
#include "script/script_command.h"

CScriptLineRef* CScriptLineRef::Make(CLoadedScript* script, int32_t hint, const CScriptCommand* line) {
  if (!script || !line) return nullptr;
  int32_t slot = -1;
  // The hint is only trusted if that slot holds this very line; otherwise every slot is compared
  // by address.
  if (hint >= 0 && hint < script->GetSize() && script->Get(hint) == line) {
    slot = hint;
  } else {
    for (int32_t pos = 0; pos < script->GetSize(); ++pos) {
      if (script->Get(pos) == line) {
        slot = pos;
        break;
      }
    }
  }
  if (slot < 0) return nullptr;
  return new (std::nothrow) CScriptLineRef(script, script->Serial(), slot);
}

void CScriptLineRef::Release(void* ref) { delete static_cast<CScriptLineRef*>(ref); }

CScriptCommand* CScriptLineRef::Line() const {
  // The stored pointer may be stale, so it is checked together with the serial before script_ is
  // used. The serial tells apart a later script at the same address.
  if (!CLoadedScript::IsLoaded(script_, serial_)) return nullptr;
  return static_cast<CScriptCommand*>(script_->Get(slot_));
}
