// Runs the host program headless for the end-to-end tests.
#include "support/host_runner.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {

// The demo names the sample plug-in, which play.sh builds into it: a run of
// a scenario that names it gets the one built beside the tests, and an input
// file that allows it ("allow plugins", as the demo's key scripts do); a run
// from an input file never asks and never reads the player's list, so no
// consent is written for it. True when the scenario names the plug-in.
bool ProvideSamplePlugIn(const std::string& workDir) {
  namespace fs = std::filesystem;
  const std::string config = ReadFile(workDir + "/DATA1/scenario.dat");
  if (config.find("PLUGIN: plugins\\sample.so") == std::string::npos) return false;
  const fs::path plugin = fs::path(workDir) / "DATA1" / "plugins" / "sample.so";
  std::error_code error;
  fs::create_directories(plugin.parent_path(), error);
  fs::copy_file(std::string(DRELM_PLUGIN_DIR) + "/sample.so", plugin, fs::copy_options::overwrite_existing, error);
  return true;
}

}  // namespace

HostRun RunHost(const std::string& workDir, const std::string& script, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env, const std::vector<std::string>& unset) {
  HostRun run;
  run.outDir = workDir + "/out";
  std::string scriptPath = workDir + "/input.txt";
  std::string logPath = workDir + "/host.log";
  const bool allow = ProvideSamplePlugIn(workDir) && ("\n" + script).find("\nallow plugins\n") == std::string::npos;
  WriteFile(scriptPath, allow ? "allow plugins\n" + script : script);
  const std::string configHome = workDir + "/config";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(126);
    setenv("DRELM_BACKEND", "headless", 1);
    setenv("DRELM_INPUT", scriptPath.c_str(), 1);
    setenv("DRELM_OUT", run.outDir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
    for (const std::string& key : unset) unsetenv(key.c_str());
    alarm(60);
    FILE* log = freopen(logPath.c_str(), "w", stdout);
    if (!log || dup2(fileno(stdout), 2) < 0) _exit(126);
    std::vector<char*> argv;
    std::string host = DRELM_HOST_PATH;
    argv.push_back(host.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(host.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = ReadFile(logPath);
  return run;
}

std::vector<std::string> SnapLines(const HostRun& run, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(run.outDir + "/" + name + ".txt"));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace testsupport
