// Hostile scenario trees end to end: FIFOs, endless streams and oversized counts in place of a scenario's files.
// Each tree is made from one small scenario with one file replaced; the host
// runs to a new game and out as a child process whose time and memory are
// held to limits, so a hang or a runaway allocation fails the test instead
// of stopping or exhausting the machine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A run may take this long in real time before the child is killed; a run
// that ends has taken well under a second.
constexpr unsigned kKillAfterSeconds = 60;
constexpr double kMostSeconds = 15;
// Peak memory a run may reach, and the address space it is given in a plain
// build (a sanitizer build reserves terabytes of shadow, so there the
// sanitizer's own RSS limit stands in for it).
constexpr long kMostPeakKB = 256 * 1024;
constexpr rlim_t kAddressSpace = rlim_t{1} << 30;

void Write(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FrameFile(int size, uint8_t shade) {
  std::string text = "QUORVELDAN1987 B1 V1\n" + std::to_string(size) + " " + std::to_string(size) + " 4\n<Data>\n";
  for (int i = 0; i < size * size; ++i) text += std::string{static_cast<char>(shade), 0x40, 0x10, 0};
  return text;
}

std::string Wav() {
  const uint32_t bytes = 80;
  std::string w = "RIFF";
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  u32(36 + bytes);
  w += "WAVEfmt ";
  u32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  u32(8000);
  u32(8000);
  w += std::string("\x01\x00\x08\x00", 4);
  w += "data";
  u32(bytes);
  w.append(bytes, '\x80');
  return w;
}

std::string TileSet(int size, const std::string& fsLine = "", const std::string& tsLine = "") {
  return "QUORVELDAN1987 DATA V1\n" +
         (fsLine.empty() ? "FS: 1 " + std::to_string(size) + " " + std::to_string(size) + " 4 8\n" : fsLine) +
         "F: 1 3\nEND\n" + (tsLine.empty() ? "TS: 1 8 1\n" : tsLine) +
         "T: 1 1; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2; BLOCKED BLOCKED 0 \"Wall\"\nT: 3 1 2 3; UNBLOCKED WATER 0 "
         "\"Water\"\n";
}

// The small scenario every hostile tree starts from: each file the start
// menu and a new game read, one include for each configuration file.
void WriteScenario(const fs::path& root) {
  const fs::path data = root / "DATA1";
  fs::create_directories(data);
  fs::create_directories(root / "save");
  Write(data / "main.cfg", "FONTSIZE: 1\nFSFONTSIZE: 1\nSCREENSIZE: 7 5\nTIMER: 250\nINCLUDE: layout.cfg\n");
  Write(data / "layout.cfg", "TITLE: Hostile\n");
  Write(root / "save" / "game.dat", "QUORVELDAN1987 DATA V1\n\nLOADNAME: First\n");
  Write(data / "scenario.dat", "SCENARIOID: \"Hostile\"\nSTARTMAP: 1\nINCLUDE: rules.dat\n");
  Write(data / "rules.dat", "VERBOSITY: 2\n");
  Write(data / "version.dat", "QUORVELDAN1987 DATA V1\nVERSION: 1\n");
  Write(data / "objdefs.dat", "QUORVELDAN1987 DATA V1\n");
  Write(data / "Terrain.dat", "LIST: 2\nTG: 1001 1 2\n");
  Write(data / "TerrainInfo.dat", "LIST: 1\nT: 1001 2\nE: 150 2\n");
  Write(data / "resistance.dat", "LIST: 2\nRG: 1 2\nE: 5 50\n");
  Write(data / "SSET.dat", "SS: 1 4\nS: 1\n");
  Write(data / "1.wav", Wav());
  const struct {
    const char* prefix;
    int size;
  } sets[] = {{"", 16}, {"VM", 4}, {"VMA", 8}};
  for (const auto& set : sets) {
    Write(data / (std::string(set.prefix) + "TILESET.dat"), TileSet(set.size));
    for (int id = 1; id <= 3; ++id)
      Write(data / (set.prefix + std::to_string(id) + ".til"), FrameFile(set.size, static_cast<uint8_t>(60 * id)));
  }
}

void ReplaceByFifo(const fs::path& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void ReplaceByLink(const fs::path& path, const char* target) {
  fs::remove(path);
  fs::create_symlink(target, path);
}

struct LimitedRun {
  int exitCode = -1;
  int signal = 0;
  long peakKB = 0;
  double seconds = 0;
  std::string output;
  std::string snap;  // the texts of the snapshots "start" and "created"
};

// Runs the host in `root` to a new game and out, under the limits above. A
// configuration that fails to load stops the start with a key prompt first.
LimitedRun RunLimited(const fs::path& root, bool startPauses) {
  const fs::path script = root / "input.txt";
  Write(script,
        std::string("snap start\n") + (startPauses ? "key SPACE\n" : "") + "key 1\nwait 600\nsnap created\nclose\n");
  const fs::path log = root / "host.log";
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(root.c_str()) != 0) _exit(126);
    setenv("DRELM_BACKEND", "headless", 1);
    setenv("DRELM_INPUT", script.c_str(), 1);
    setenv("DRELM_OUT", (root / "out").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (kAddressSanitizer) {
      const char* given = getenv("ASAN_OPTIONS");
      std::string options = given && *given ? std::string(given) + ":" : std::string();
      options += "hard_rss_limit_mb=" + std::to_string(kMostPeakKB / 1024 * 2);
      setenv("ASAN_OPTIONS", options.c_str(), 1);
    } else {
      struct rlimit space = {kAddressSpace, kAddressSpace};
      setrlimit(RLIMIT_AS, &space);
    }
    // A run that hangs (a blocking open uses no processor time) is ended by
    // the alarm, which outlives the exec.
    alarm(kKillAfterSeconds);
    FILE* out = freopen(log.c_str(), "w", stdout);
    if (!out || dup2(fileno(stdout), 2) < 0) _exit(126);
    std::string host = DRELM_HOST_PATH;
    char* argv[] = {host.data(), nullptr};
    execv(host.c_str(), argv);
    _exit(127);
  }
  LimitedRun run;
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKB = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.output = Read(log);
  run.snap = Read(root / "out" / "start.txt") + Read(root / "out" / "created.txt");
  return run;
}

// The snapshot's rows joined by blanks, so that a wrapped message is found.
std::string Joined(const std::string& snap) {
  std::string joined;
  std::istringstream in(snap);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    joined += (joined.empty() ? "" : " ") + line;
  }
  return joined;
}

class HostileTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("drelm-hostile-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
  static inline int counter_ = 0;
};

struct HostileCase {
  const char* what;
  std::function<void(const fs::path& data, const fs::path& root)> spoil;
  std::vector<std::string> shown;  // texts the player sees at the start and after the new game
  bool gameBuilt;
  bool startPauses = false;  // main.cfg fails: the start waits for a key
};

std::string ManyTerrainGroups() {
  std::string text = "LIST: 2000\n";
  for (int i = 0; i < 2000; ++i) text += "T: " + std::to_string(1000 + i) + " 65535\n";
  return text;
}

const std::vector<std::string> kNoTileSet = {"Initializing game ... ERROR: Failed to create frame set and/or tile set",
                                             "ERROR: Failed to initialize game"};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      // A FIFO in place of each kind of file: refused at once, as if missing.
      {"main.cfg a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "main.cfg"); },
       {"ERROR: Unable to read config file \"DATA1\\main.cfg\"", "Initializing game ... Done"},
       true,
       true},
      {"an include of main.cfg a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "layout.cfg"); },
       {"ERROR: Unable to read config file \"DATA1\\main.cfg\"", "Initializing game ... Done"},
       true,
       true},
      {"game.dat a FIFO",
       [](const fs::path&, const fs::path& r) { ReplaceByFifo(r / "save" / "game.dat"); },
       {"Initializing game ... Done"},
       true},
      {"scenario.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "scenario.dat"); },
       {"Initializing game ... Done"},
       true},
      {"an include of scenario.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "rules.dat"); },
       {"Initializing game ... WARNING: Could not open DATA1\\rules.dat"},
       true},
      {"version.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "version.dat"); },
       {"Initializing game ... Done"},
       true},
      {"objdefs.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "objdefs.dat"); },
       {"WARNING (loading defs C): Could not open file: DATA1\\objdefs.dat"},
       true},
      {"Terrain.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "Terrain.dat"); },
       {"Initializing game ... Done"},
       true},
      {"TerrainInfo.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "TerrainInfo.dat"); },
       {"Initializing game ... Done"},
       true},
      {"resistance.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "resistance.dat"); },
       {"Initializing game ... Done"},
       true},
      {"SSET.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "SSET.dat"); },
       {"Initializing game ... Done"},
       true},
      {"a WAV file a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "1.wav"); },
       {"Initializing game ... Done"},
       true},
      {"TILESET.dat a FIFO", [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "TILESET.dat"); }, kNoTileSet,
       false},
      {"a frame file a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "2.til"); },
       {"ERROR (LoadFrameByID): Could not load DATA1\\2.til"},
       false},
      {"VMTILESET.dat a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "VMTILESET.dat"); },
       {"Initializing game ..."},
       true},
      {"a view-map frame file a FIFO",
       [](const fs::path& d, const fs::path&) { ReplaceByFifo(d / "VMA2.til"); },
       {"ERROR (LoadFrameByID): Could not load DATA1\\VMA2.til"},
       true},
      // Links to endless streams in place of a text file and a frame file.
      {"main.cfg a link to /dev/zero",
       [](const fs::path& d, const fs::path&) { ReplaceByLink(d / "main.cfg", "/dev/zero"); },
       {"ERROR: Unable to read config file \"DATA1\\main.cfg\"", "Initializing game ... Done"},
       true,
       true},
      {"scenario.dat a link to /dev/urandom",
       [](const fs::path& d, const fs::path&) { ReplaceByLink(d / "scenario.dat", "/dev/urandom"); },
       {"Initializing game ... Done"},
       true},
      {"a frame file a link to /dev/zero",
       [](const fs::path& d, const fs::path&) { ReplaceByLink(d / "2.til", "/dev/zero"); },
       {"ERROR (LoadFrameByID): Could not load DATA1\\2.til"},
       false},
      // Counts that ask for what the file cannot hold.
      {"a frame count of 100000000",
       [](const fs::path& d, const fs::path&) { Write(d / "TILESET.dat", TileSet(16, "FS: 1 16 16 4 100000000\n")); },
       {"Initializing game ... Done"},
       true},
      {"a frame count of 2147483647",
       [](const fs::path& d, const fs::path&) { Write(d / "TILESET.dat", TileSet(16, "FS: 1 16 16 4 2147483647\n")); },
       {"Initializing game ... Done"},
       true},
      {"a frame size of 30000 x 30000",
       [](const fs::path& d, const fs::path&) { Write(d / "TILESET.dat", TileSet(16, "FS: 1 30000 30000 4 8\n")); },
       kNoTileSet, false},
      {"a tile capacity of 2147483647",
       [](const fs::path& d, const fs::path&) { Write(d / "TILESET.dat", TileSet(16, "", "TS: 1 2147483647 1\n")); },
       {"Initializing game ... Done"},
       true},
      {"2000 terrain groups of 65535 capabilities",
       [](const fs::path& d, const fs::path&) { Write(d / "TerrainInfo.dat", ManyTerrainGroups()); },
       {"Initializing game ... Done"},
       true},
      {"a resistance group of 2147483647 entries",
       [](const fs::path& d, const fs::path&) {
         std::string text = "LIST: 3\n";
         for (int id = 1; id <= 3; ++id) text += "RG: " + std::to_string(id) + " 2147483647\nE: 5 50\n";
         Write(d / "resistance.dat", text);
       },
       {"Initializing game ... Done"},
       true},
      {"a resistance list of 2147483647 groups",
       [](const fs::path& d, const fs::path&) { Write(d / "resistance.dat", "LIST: 2147483647\nRG: 1 2\nE: 5 50\n"); },
       {"ERROR (LoadResistanceList): Could not get list"},
       true},
      {"a sound set of 2147483647 sounds",
       [](const fs::path& d, const fs::path&) { Write(d / "SSET.dat", "SS: 1 2147483647\nS: 1\n"); },
       {"Initializing game ... Done"},
       true},
      {"a screen of 4000 x 4000 cells",
       [](const fs::path& d, const fs::path&) { Write(d / "layout.cfg", "SCREENSIZE: 4000 4000\n"); },
       {"ERROR: Failed to initialize game"},
       false},
  };
  return cases;
}

TEST_F(HostileTree, EveryRunEndsAtOnceWithTheLoadersMessageAndLittleMemory) {
  // The untouched scenario first: the baseline every case is measured by.
  std::vector<HostileCase> all = {
      {"the scenario as made", [](const fs::path&, const fs::path&) {}, {"Initializing game ... Done"}, true}};
  for (const HostileCase& c : Cases()) all.push_back(c);
  for (const HostileCase& c : all) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    WriteScenario(root_);
    c.spoil(root_ / "DATA1", root_);
    LimitedRun run = RunLimited(root_, c.startPauses);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_LT(run.seconds, kMostSeconds);
    EXPECT_LT(run.peakKB, kMostPeakKB);
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    const std::string shown = Joined(run.snap);
    for (const std::string& text : c.shown) EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << run.snap;
    const bool built = shown.find("Initializing game ...") != std::string::npos &&
                       shown.find("Done") != std::string::npos &&
                       shown.find("ERROR: Failed to initialize game") == std::string::npos;
    EXPECT_EQ(built, c.gameBuilt) << run.snap;
    // The FIFOs are left as they were: nothing wrote into one or replaced it.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_fifo()) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(entry.path()))) << entry.path();
      }
  }
}

}  // namespace
