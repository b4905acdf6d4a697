// Arbitrary bytes as a script file "script1.dat" and the files it may include, parsed into a script and freed.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "script/loaded_script.h"
#include "script/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("script");
  fuzz_tree::WriteTree(data, size, {"DATA1/script1.dat", "DATA1/inc.dat", "DATA1/more.dat"});
  ClearPrintedLines();
  CLoadedScript* script = LoadScriptFileByID(1, 1);
  if (script) {
    script->BuildIndex();
    int32_t pos = 0;
    for (uint16_t id : {0, 1, 2, 100}) script->FindFirst(id, &pos);
    FreeScript(script);
  }
  ClearPrintedLines();
  return 0;
}
