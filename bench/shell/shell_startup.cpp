// Start-up of the whole host process, headless, on the demo scenario up to the
// first drawn start menu and the close, against the host doing nothing but
// creating and closing its window (a main.cfg whose text display cannot be
// made ends the start right after the window). Both run as separate
// processes, taken in turn so they share the same machine state; the ratio
// of the two is a counter of the run, as no copy of bytes compares with a
// process start.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ratio_report.h"

namespace {

std::string DirectoryOfProgram() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string self = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(".");
  size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

// The demo's DATA1: DRELM_DEMO_DIR, or demo/ beside the build directory.
std::string DemoDirectory() {
  const char* given = getenv("DRELM_DEMO_DIR");
  if (given && *given) return given;
  return DirectoryOfProgram() + "/../demo";
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct Workspace {
  std::string root;
  std::string demo;  // a copy of the demo scenario
  std::string bare;  // a scenario whose start stops after the window
  std::string script;
  std::string host;
  bool ready = false;

  Workspace() {
    char pattern[] = "/tmp/drelm-bench-startup-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    demo = root + "/demo";
    bare = root + "/bare";
    std::error_code error;
    std::filesystem::create_directories(demo, error);
    std::filesystem::copy(DemoDirectory() + "/DATA1", demo + "/DATA1", std::filesystem::copy_options::recursive, error);
    if (error) return;
    std::filesystem::create_directories(bare + "/DATA1", error);
    WriteText(bare + "/DATA1/main.cfg", "TDSIZE: 0 25\n");
    script = root + "/input.txt";
    WriteText(script, "close\n");
    host = DirectoryOfProgram() + "/drelm";
    ready = access(host.c_str(), X_OK) == 0;
  }
  ~Workspace() {
    std::error_code error;
    if (!root.empty()) std::filesystem::remove_all(root, error);
  }
};

// Seconds of one whole run of the host in `dir`.
double RunHost(const Workspace& w, const std::string& dir) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DRELM_BACKEND", "headless", 1);
    setenv("DRELM_INPUT", w.script.c_str(), 1);
    unsetenv("DRELM_OUT");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execl(w.host.c_str(), w.host.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartMenuAgainstBareWindow(benchmark::State& state) {
  Workspace w;
  if (!w.ready) {
    state.SkipWithError("the host or the demo scenario was not found (set DRELM_DEMO_DIR)");
    return;
  }
  double startMenu = 0, bare = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    double full = RunHost(w, w.demo);
    bare += RunHost(w, w.bare);
    startMenu += full;
    ++runs;
    state.SetIterationTime(full);
  }
  if (runs == 0) return;
  state.counters["start_menu_ms"] = startMenu / runs * 1e3;
  state.counters["bare_window_ms"] = bare / runs * 1e3;
  state.counters["ratio"] = bare > 0 ? startMenu / bare : 0;
}
BENCHMARK(BM_StartMenuAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, {}); }
