// A test plug-in that needs a library of its own (libplugindep.so), looked
// for beside it through its run path ($ORIGIN).
#define PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
int DependencyReady();

PLUGIN_EXPORT int APIPlugInMain() { return DependencyReady(); }

PLUGIN_EXPORT const char* APIPlugInCommand(const char* command) { return command ? "dependency answers" : nullptr; }
}
