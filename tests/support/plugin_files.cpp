/*
 * Gives plug-in tests what they need around them: the engine's exported calls kept in the program,
 * a built plug-in copied into the scenario, and a private configuration directory. The copy goes
 * to a path relative to the current directory, so the scenario directory must be current before it
 * is made.
 */
#include "support/plugin_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// A test program that loads a plug-in must hold the engine's calls back,
// which nothing else in it may refer to.
extern "C" {
void APIAppTest();
void APIMessage(const char* text, unsigned char newLine);
const char* APICommand(const char* word, int count, const char* const* args);
int APIScriptCommand(const char* word, int count, const char* const* args);
}

namespace testsupport {

void* PlugInExport(int i) {
  // Taking the addresses makes the linker keep the four functions.
  void* const exports[] = {reinterpret_cast<void*>(&APIAppTest), reinterpret_cast<void*>(&APIMessage),
                           reinterpret_cast<void*>(&APICommand), reinterpret_cast<void*>(&APIScriptCommand)};
  return i >= 0 && i < 4 ? exports[i] : nullptr;
}

void CopySamplePlugIn(const std::string& variant, const std::string& name, int dataSet) {
  const std::filesystem::path to = std::filesystem::path("DATA" + std::to_string(dataSet)) / name;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(std::string(DRELM_PLUGIN_DIR) + "/" + variant + ".so", to,
                             std::filesystem::copy_options::overwrite_existing);
}

PlugInConfigHome::PlugInConfigHome() : dir_("config") {
  // The old value is copied because setenv may invalidate the pointer from getenv; the flag tells
  // a variable set to empty from one not set.
  if (const char* old = getenv("XDG_CONFIG_HOME")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
}

PlugInConfigHome::~PlugInConfigHome() {
  // The environment is put back before dir_, a member, removes its directory.
  if (hadPrevious_)
    setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

std::string PlugInConfigHome::AllowedList() const {
  std::ifstream in(dir_.Path() + "/drelm/plugins.allowed");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
