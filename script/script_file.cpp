// Freeing a loaded script with all its lines.
#include "script/script_file.h"

#include "framework/vpi_list.h"

void FreeScript(CVPIList* script) {
  if (!script) return;
  for (int32_t i = 0; i < script->GetSize(); ++i) delete static_cast<CScriptCommand*>(script->Get(i));
  delete script;
}
