// The sample plug-in: a library a scenario may name with PLUGIN. It links
// nothing of the engine; the four calls back resolve against the engine
// that loads it. "ping" answers "pong", "tag" asks the player a yes-or-no
// question through a Verify line and answers the tag it left, "fortune"
// draws one of its sayings.
//
// Built three ways: as it is, without a command entry (SAMPLE_NO_COMMAND)
// and with a main entry that fails (SAMPLE_MAIN_FAILS).
#include <cstdio>
#include <cstring>

#define PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
void APIAppTest();
void APIMessage(const char* text, unsigned char newLine);
const char* APICommand(const char* word, int count, const char* const* args);
int APIScriptCommand(const char* word, int count, const char* const* args);

PLUGIN_EXPORT int APIPlugInMain() {
  APIAppTest();
#ifdef SAMPLE_MAIN_FAILS
  return 0;
#else
  return 1;
#endif
}

#ifndef SAMPLE_NO_COMMAND
PLUGIN_EXPORT const char* APIPlugInCommand(const char* command) {
  static char answer[64];
  if (!command) return nullptr;
  if (strcmp(command, "ping") == 0) return "pong";
  if (strcmp(command, "tag") == 0) {
    const char* verify[] = {"5"};
    APIScriptCommand("Verify", 1, verify);
    const char* tag = APICommand("GetScriptTag", 0, nullptr);
    snprintf(answer, sizeof(answer), "%s", tag ? tag : "");
    return answer;
  }
  if (strcmp(command, "fortune") == 0) {
    static const char* const kSayings[] = {
        "A quiet road brings a loud reward.",
        "The well remembers every coin.",
        "Trust the one who counts the pelts twice.",
    };
    const char* range[] = {"1", "3"};
    const char* pick = APICommand("RandomInt", 2, range);
    int n = pick ? pick[0] - '0' : 1;
    if (n < 1 || n > 3) n = 1;
    return kSayings[n - 1];
  }
  return nullptr;
}
#endif
}
