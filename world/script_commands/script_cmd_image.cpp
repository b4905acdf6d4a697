// The scripts' pictures over the map view: Image shows a byte image of the
// scenario's data and Image DONE gives the view back.
#include <cstring>
#include <new>

#include "display/ba_display.h"
#include "framework/lists/b_array.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

int CGame::ScriptCmdImage(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Image")) return ScriptCommandFail(engine);
  const char* name = line->GetArg(0);
  if (std::strcmp(name, "DONE") == 0) {
    // Without a picture there is nothing to clear; the view is given back all
    // the same.
    if (!SetNormalDisplay(ScriptImage)) {
      PrintMessage("SCRIPT ERROR (Image/DONE): Set to normal display failed");
      return ScriptCommandFail(engine);
    }
    // The image display lets go of the picture before it is freed.
    if (ImageDisplay && ScriptImage) ImageDisplay->SetImage(nullptr);
    delete ScriptImage;
    ScriptImage = nullptr;
    return 1;
  }
  if (!ScriptImage) ScriptImage = new (std::nothrow) CBArray;
  if (!ScriptImage) {
    PrintMessage("SCRIPT ERROR (Image): Set not create image object");
    return ScriptCommandFail(engine);
  }
  if (!ShowImageFile(name, ScriptImage)) {
    PrintMessage("SCRIPT ERROR (Image): Could not display %s", name);
    return ScriptCommandFail(engine);
  }
  return 1;
}
