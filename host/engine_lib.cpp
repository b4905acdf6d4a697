// The engine library: everything is linked in from the core; this unit only
// gives the shared object a source of its own.
#include "framework/media/os_window.h"
