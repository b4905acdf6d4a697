// A library a test plug-in loads with it: it says so the moment it is
// loaded, before the plug-in's own code runs, so a test sees that it ran.
extern "C" {
void APIMessage(const char* text, unsigned char newLine);

__attribute__((constructor)) static void Announce() { APIMessage("dependency ran", 1); }

__attribute__((visibility("default"))) int DependencyReady() { return 1; }
}
