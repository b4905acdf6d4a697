// The one game object that the plug-in interface is bound to.
#include "script/plugin_api.h"

namespace {
CGame* gAPIGame = nullptr;
}

void SetAPIGame(CGame* game) { gAPIGame = game; }
CGame* GetAPIGame() { return gAPIGame; }
