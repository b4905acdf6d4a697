// The headless back end: a virtual clock, scripted and injected input,
// snapshots of the frame, and virtual wave devices whose buffers end on the
// clock, so that a run needs no screen and costs no real time.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>

#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/wave_device.h"

namespace win {

namespace {

// Keeps time as a number that moves when a wait or a sleep moves it, so hours of engine time pass
// in moments. Script text is parsed into a queue of events, and HeadlessWait, called when the
// message queue is empty, does one thing a call: it delivers an injected message, runs a script
// event, moves the clock or ends the run. Wave devices follow the same clock, since Advance tells
// their listener the new time and NextBufferEnd tells HeadlessWait how far to go. H() holds the
// clock and the script, HW() the devices and their log, and HeadlessInit or ResetForTest must set
// up the first before a run.
struct ScriptEvent {
  enum Kind { Key, Ctrl, Shift, Type, Wait, Snap, Close } kind = Key;
  UINT vk = 0;
  // A key name for Key, Ctrl and Shift, the characters for Type, the file name for Snap.
  std::string text;
  uint32_t ms = 0;
};

struct Injected {
  uint64_t at;
  // Breaks ties between messages due at the same millisecond, so they arrive in the order they
  // were injected.
  uint64_t order;
  MSG msg;
  bool toMainWindow;  // the window is looked up when the message is delivered
};

struct HeadlessState {
  uint64_t now = 0;
  // Time of day at virtual time 0, noon unless set otherwise; HeadlessLocalTime adds the clock to
  // it.
  int startMs = 12 * 3600 * 1000;
  std::deque<ScriptEvent> script;
  std::vector<Injected> injected;  // kept sorted by (at, order)
  uint64_t injectOrder = 0;
  // Has a meaning only while `waiting` is true.
  uint64_t waitUntil = 0;
  bool waiting = false;
  // Set by the script's own close as well, so that the end of the script does not post a second
  // WM_CLOSE.
  bool closeSent = false;
  uint64_t maxWaits = 20'000'000;
  uint64_t maxVirtualMs = 24ull * 3600 * 1000;
  // Counts calls of HeadlessWait, including those that only move the clock.
  uint64_t waits = 0;
  bool overLimit = false;
  // Shared by the two places that abort a run which goes on waiting after it was told to quit.
  uint64_t waitsSinceLimit = 0;
  std::vector<internal::ClockListener> listeners;
  std::vector<internal::DeadlineSource> deadlines;
  bool fromInputFile = false;  // DRELM_INPUT named the script
  bool allowPlugins = false;   // the script holds "allow plugins"
};

// Kept outside HeadlessState, so that replacing that state does not drop the provider.
InputWantedProvider gInputWanted = nullptr;

bool InputWanted() { return gInputWanted && gInputWanted(); }

HeadlessState& H() {
  static HeadlessState h;
  return h;
}

// Milliseconds since midnight; the fraction may be left out. "08:30:15.250" gives ((8 * 60 + 30) *
// 60 + 15) * 1000 + 250 = 30615250. On failure *ms keeps its value, which lets callers pass a
// default.
bool ParseTime(const char* text, int* ms) {
  int hh = 0, mm = 0, ss = 0, mmm = 0;
  if (!text || sscanf(text, "%d:%d:%d.%d", &hh, &mm, &ss, &mmm) < 3) return false;
  if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59 || mmm < 0 || mmm > 999) return false;
  *ms = ((hh * 60 + mm) * 60 + ss) * 1000 + mmm;
  return true;
}

// A `ch` of 0 means the key types no character, so PostKey sends no WM_CHAR for it.
struct NamedKey {
  const char* name;
  UINT vk;
  int ch;
};
const NamedKey kNamedKeys[] = {
    {"UP", VK_UP, 0},          {"DOWN", VK_DOWN, 0},     {"LEFT", VK_LEFT, 0},      {"RIGHT", VK_RIGHT, 0},
    {"RETURN", VK_RETURN, 13}, {"ENTER", VK_RETURN, 13}, {"ESCAPE", VK_ESCAPE, 27}, {"SPACE", VK_SPACE, ' '},
    {"BACK", VK_BACK, 8},      {"TAB", VK_TAB, 9},       {"HOME", VK_HOME, 0},      {"END", VK_END, 0},
    {"PRIOR", VK_PRIOR, 0},    {"NEXT", VK_NEXT, 0},     {"INSERT", VK_INSERT, 0},  {"DELETE", VK_DELETE, 0},
};

// The virtual key and the plain character of a key name; false for an unknown name.
bool LookUpKey(const std::string& name, UINT* vk, int* ch) {
  // Names match in either case, since both the tests below and the table use capitals.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // A letter's virtual key is its capital's character code, while the unshifted key types the
  // small letter.
  if (upper.size() == 1 && isalpha(static_cast<unsigned char>(upper[0]))) {
    *vk = static_cast<UINT>(upper[0]);
    *ch = tolower(upper[0]);
    return true;
  }
  if (upper.size() == 1 && isdigit(static_cast<unsigned char>(upper[0]))) {
    *vk = static_cast<UINT>(upper[0]);
    *ch = upper[0];
    return true;
  }
  // "F5" gives VK_F1 + 4. A lone "F" was already taken as the letter, and "F13" falls through to
  // the end and is refused.
  if (upper.size() >= 2 && upper[0] == 'F' && isdigit(static_cast<unsigned char>(upper[1]))) {
    int n = atoi(upper.c_str() + 1);
    if (n >= 1 && n <= 12 && upper.size() <= 3) {
      *vk = VK_F1 + static_cast<UINT>(n - 1);
      *ch = 0;
      return true;
    }
  }
  for (const NamedKey& k : kNamedKeys) {
    if (upper == k.name) {
      *vk = k.vk;
      *ch = k.ch;
      return true;
    }
  }
  // A number of two or more digits is a virtual key code; a single digit was taken above as the
  // digit key itself. So "5" is the key 5, but "13" is Return.
  if (!upper.empty() &&
      std::all_of(upper.begin(), upper.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)); })) {
    long code = strtol(upper.c_str(), nullptr, 10);
    if (code < 1 || code > 254) return false;
    *vk = static_cast<UINT>(code);
    *ch = 0;
    if ((code >= '0' && code <= '9')) *ch = static_cast<int>(code);
    if (code >= 'A' && code <= 'Z') *ch = static_cast<int>(tolower(static_cast<int>(code)));
    // Gives a code the same character its name would give: 13 types character 13, as RETURN does,
    // and 38 types nothing, as UP does.
    for (const NamedKey& k : kNamedKeys) {
      if (k.vk == static_cast<UINT>(code)) *ch = k.ch;
    }
    return true;
  }
  return false;
}

// How a printable character is typed on a US keyboard: its key and Shift.
bool KeyOfChar(char c, UINT* vk, bool* shift) {
  // The two strings and kOem run in parallel: the characters at one index share the key at that
  // index. Adding a character means adding to all three at the same place.
  static const char* kPlain = "`-=[]\\;',./";
  static const char* kShifted = "~_+{}|:\"<>?";
  static const UINT kOem[] = {VK_OEM_3, VK_OEM_MINUS, VK_OEM_PLUS,  VK_OEM_4,      VK_OEM_6, VK_OEM_5,
                              VK_OEM_1, VK_OEM_7,     VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2};
  // The index is the digit: '%' stands at 5, so it is typed as Shift with the key 5.
  static const char* kDigitShifted = ")!@#$%^&*(";
  unsigned char u = static_cast<unsigned char>(c);
  *shift = false;
  if (isalpha(u)) {
    *vk = static_cast<UINT>(toupper(u));
    *shift = isupper(u) != 0;
    return true;
  }
  if (isdigit(u)) {
    *vk = u;
    return true;
  }
  if (c == ' ') {
    *vk = VK_SPACE;
    return true;
  }
  // The test of `c` itself is needed because strchr also finds the terminating zero, which would
  // give an index past the last key.
  if (const char* p = strchr(kDigitShifted, c); p && c) {
    *vk = static_cast<UINT>('0' + (p - kDigitShifted));
    *shift = true;
    return true;
  }
  if (const char* p = strchr(kPlain, c); p && c) {
    *vk = kOem[p - kPlain];
    return true;
  }
  if (const char* p = strchr(kShifted, c); p && c) {
    *vk = kOem[p - kShifted];
    *shift = true;
    return true;
  }
  return false;
}

// Without a main window the message is dropped, so script input that runs before the window exists
// is lost. The time stamp is the virtual clock's low 32 bits.
void Post(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND target = MainWindowForInput();
  if (!target) return;
  State().queue.push_back(MSG{target, message, wParam, lParam, static_cast<uint32_t>(H().now)});
}

// Down, character, up, all at the same virtual time. Nothing translates key messages into
// characters here, so the WM_CHAR must be posted along with them.
void PostKey(UINT vk, int ch) {
  Post(WM_KEYDOWN, vk, 1);
  if (ch) Post(WM_CHAR, static_cast<WPARAM>(ch & 0xFF), 1);
  Post(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

// The key names were checked when the script was parsed, so the results of LookUpKey need no test
// here. The caller has already taken the event off the script.
void RunScriptEvent(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Key: {
      UINT vk = 0;
      int ch = 0;
      LookUpKey(e.text, &vk, &ch);
      PostKey(vk, ch);
      break;
    }
    // For "ctrl c" the queue gets Control down, C down, WM_CHAR 3, C up, Control up. A key other
    // than a letter or Back gives no character.
    case ScriptEvent::Ctrl: {
      UINT vk = 0;
      int ch = 0;
      LookUpKey(e.text, &vk, &ch);
      // A letter with Ctrl types its control character, as the keyboard does.
      int ctrlChar = (vk >= 'A' && vk <= 'Z') ? static_cast<int>(vk - 'A' + 1) : vk == VK_BACK ? 127 : 0;
      Post(WM_KEYDOWN, VK_CONTROL, 1);
      PostKey(vk, ctrlChar);
      Post(WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
      break;
    }
    case ScriptEvent::Shift: {
      UINT vk = 0;
      int ch = 0;
      LookUpKey(e.text, &vk, &ch);
      // Letters type their capital, which equals the key code, and digits the sign above them:
      // "shift 5" types '%'. Other keys keep their plain character.
      if (vk >= 'A' && vk <= 'Z') ch = static_cast<int>(vk);
      if (vk >= '0' && vk <= '9') ch = ")!@#$%^&*("[vk - '0'];
      Post(WM_KEYDOWN, VK_SHIFT, 1);
      PostKey(vk, ch);
      Post(WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
      break;
    }
    case ScriptEvent::Type:
      for (char c : e.text) {
        UINT vk = 0;
        bool shift = false;
        // Characters with no key in KeyOfChar's tables are skipped without an error.
        if (!KeyOfChar(c, &vk, &shift)) continue;
        if (shift) Post(WM_KEYDOWN, VK_SHIFT, 1);
        // WM_CHAR carries the script's character itself, so capitals and signs arrive right
        // whatever the key's plain character is.
        PostKey(vk, static_cast<unsigned char>(c));
        if (shift) Post(WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
      }
      break;
    // Sets the mark and returns; the clock moves in later calls of HeadlessWait. "wait 0" leaves
    // no wait pending.
    case ScriptEvent::Wait:
      H().waitUntil = H().now + e.ms;
      H().waiting = e.ms > 0;
      break;
    case ScriptEvent::Snap: win::Snap(e.text.c_str()); break;
    case ScriptEvent::Close:
      Post(WM_CLOSE, 0, 0);
      H().closeSent = true;
      break;
  }
}

// Moves the clock by at least 1 ms even when the target has passed, so that repeated waits on an
// overdue timer still make progress and reach the time limit in the end. Listeners hear of the
// move after `now` is set, so what they read from the clock agrees with their argument.
void Advance(uint64_t target) {
  HeadlessState& h = H();
  if (target <= h.now) target = h.now + 1;
  h.now = target;
  for (internal::ClockListener l : h.listeners) l(static_cast<uint32_t>(h.now));
}

// The first call reports the limit and posts a quit. Later calls post it again, for a nested loop
// that swallowed the first, and after 100000 of them the process is ended outright.
void EndRunawayRun(const char* what) {
  HeadlessState& h = H();
  if (!h.overLimit) {
    h.overLimit = true;
    fprintf(stderr, "drelm (headless): the run passed its %s limit; ending it\n", what);
    PostQuitMessage(0);
    return;
  }
  if (++h.waitsSinceLimit > 100000) {
    fprintf(stderr, "drelm (headless): the engine does not stop after the quit; aborting\n");
    // Leaves without running destructors or exit handlers.
    _Exit(3);
  }
  PostQuitMessage(0);
}

// False at the first bad line, with its number and what is wrong with it.
bool ParseScript(const std::string& text, std::deque<ScriptEvent>* events, int* errorLine, std::string* error,
                 bool* allowPlugins = nullptr) {
  // One event a line: a verb, blanks, an argument. Events before a bad line stay in *events, so a
  // caller that must not keep half a script needs a deque of its own, as LoadScript has.
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Files with CR LF line ends are read in binary, so the CR is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Blank lines and comments were counted above, which keeps the reported line numbers equal to
    // the file's.
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    size_t space = line.find_first_of(" \t");
    std::string verb = line.substr(0, space);
    std::string arg = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    // Trailing blanks after "type" are text to be typed; after other verbs they would spoil the
    // name or number.
    if (verb != "type") {
      while (!arg.empty() && isspace(static_cast<unsigned char>(arg.back()))) arg.pop_back();
    }
    ScriptEvent e;
    e.kind = ScriptEvent::Key;
    UINT vk = 0;
    int ch = 0;
    if (verb == "key" || verb == "ctrl" || verb == "shift") {
      // Looked up just to refuse a bad name while its line number is known; RunScriptEvent looks
      // it up again from the text.
      if (!LookUpKey(arg, &vk, &ch)) {
        *errorLine = number;
        *error = "unknown key \"" + arg + "\"";
        return false;
      }
      e.kind = verb == "key" ? ScriptEvent::Key : verb == "ctrl" ? ScriptEvent::Ctrl : ScriptEvent::Shift;
      e.text = arg;
    } else if (verb == "type") {
      e.kind = ScriptEvent::Type;
      e.text = arg;
    } else if (verb == "wait") {
      char* end = nullptr;
      long ms = strtol(arg.c_str(), &end, 10);
      // *end refuses "10s". The empty argument needs its own test, because strtol returns 0 for it
      // and stops at the terminating zero.
      if (arg.empty() || *end || ms < 0) {
        *errorLine = number;
        *error = "wait needs milliseconds";
        return false;
      }
      e.kind = ScriptEvent::Wait;
      e.ms = static_cast<uint32_t>(ms);
    } else if (verb == "snap") {
      // The name becomes a file name in the output directory, so separators and the dot names are
      // refused.
      bool plain = !arg.empty() && arg.find_first_of("/\\") == std::string::npos && arg != "." && arg != "..";
      if (!plain) {
        *errorLine = number;
        *error = "snap needs a plain name";
        return false;
      }
      e.kind = ScriptEvent::Snap;
      e.text = arg;
    } else if (verb == "close") {
      e.kind = ScriptEvent::Close;
    } else if (verb == "allow") {
      if (arg != "plugins") {
        *errorLine = number;
        *error = "allow needs \"plugins\"";
        return false;
      }
      // A setting rather than an event: it goes into no queue, and its place in the script does
      // not matter. LoadScript passes no pointer, so the line is accepted there without effect.
      if (allowPlugins) *allowPlugins = true;
      continue;
    } else {
      *errorLine = number;
      *error = "unknown event \"" + verb + "\"";
      return false;
    }
    events->push_back(e);
  }
  return true;
}

// ---- wave output ------------------------------------------------------------------

// A buffer of a virtual device: when it starts and ends on the virtual clock.
// `repeat` marks a buffer written again by its own completion (a looping
// sound), which must not keep a wait with nothing else to do running forever.
struct Pending {
  // Belongs to whoever wrote it; the back end hands it back through the callback and does not free
  // it.
  WaveHeader* header;
  uint64_t start;
  uint64_t end;
  bool repeat;
};

struct HeadlessWave : WaveOut {
  explicit HeadlessWave(const WaveOut& settings) : WaveOut(settings) {}
  // In playing order. A buffer starts no earlier than the one before it ends, so the front is the
  // next to finish.
  std::deque<Pending> pending;
};

HeadlessWave* Of(WaveOut* d) { return static_cast<HeadlessWave*>(d); }

struct HeadlessWaves {
  std::vector<HeadlessWave*> devices;
  std::vector<std::string> log;
  uint32_t deviceCount = 1;
  // The clock when FollowClock last looked; a smaller value now means the clock was reset.
  uint64_t lastNow = 0;
  // The clock hooks are added once and outlive the devices.
  bool hooked = false;
  // The completion being delivered: a write from its callback continues the
  // device's time line where that buffer ended, not at the clock's time.
  HeadlessWave* completing = nullptr;
  WaveHeader* completingHeader = nullptr;
  uint64_t completionEnd = 0;
};

HeadlessWaves& HW() {
  static HeadlessWaves w;
  return w;
}

// Compares the pointer without following it, so it can be asked about a device that a callback has
// closed.
bool Registered(HeadlessWave* d) {
  const auto& v = HW().devices;
  return std::find(v.begin(), v.end(), d) != v.end();
}

// Rounds up to whole milliseconds. At 22050 samples a second of 2 bytes, 1000 bytes give (1000000
// + 44099) / 44100 = 23. The sample rate and block size must not be 0.
uint64_t DurationMs(const HeadlessWave* d, const WaveHeader* h) {
  const uint64_t bytesPerSec = static_cast<uint64_t>(d->format.samplesPerSec) * d->format.blockAlign;
  const uint64_t ms = (static_cast<uint64_t>(PlayableLength(d, h)) * 1000 + bytesPerSec - 1) / bytesPerSec;
  // Every buffer takes at least a millisecond, so that an empty looping
  // buffer still lets the clock move on.
  return std::max<uint64_t>(ms, 1);
}

// Reads the header's length, so it runs before the buffer goes back to its owner. A buffer stopped
// before its turn gets an end equal to its start.
void Log(const HeadlessWave* d, const Pending& p, uint64_t until, bool stopped) {
  char line[600];
  std::snprintf(line, sizeof(line), "%s: %" PRIu32 " bytes, %" PRIu64 "-%" PRIu64 " ms%s", d->name.c_str(),
                p.header->length, p.start, std::max(until, p.start), stopped ? ", stopped" : "");
  HW().log.emplace_back(line);
}

// The virtual clock starts again at 0 when a test resets the back end; the
// buffers still queued keep their remaining time.
void FollowClock(uint64_t now) {
  HeadlessWaves& w = HW();
  // With the clock last seen at 500, a buffer playing from 450 to 700 becomes 0 to 200 after a
  // reset to 0. The times are unsigned, hence the clamps at 0.
  if (now < w.lastNow) {
    const uint64_t back = w.lastNow - now;
    for (HeadlessWave* d : w.devices)
      for (Pending& p : d->pending) {
        p.start = p.start > back ? p.start - back : 0;
        p.end = p.end > back ? p.end - back : 0;
      }
  }
  w.lastNow = now;
}

// Runs on each move of the clock. If it jumps from 0 to 100 while a 30 ms sound loops, the ends at
// 30, 60 and 90 are all delivered in this call and the next falls at 120, so a long jump loses no
// time.
void EndDueBuffers(uint32_t nowMs) {
  HeadlessWaves& w = HW();
  FollowClock(nowMs);
  const std::vector<HeadlessWave*> devices = w.devices;  // callbacks may open devices
  for (HeadlessWave* d : devices) {
    // Registered comes first: the last callback may have closed and deleted the device, and the
    // rest of the test would read freed memory.
    while (Registered(d) && !d->pending.empty() && d->pending.front().end <= nowMs) {
      // Copied and removed before the callback, which may write the same header again or close the
      // device.
      const Pending p = d->pending.front();
      d->pending.pop_front();
      Log(d, p, p.end, false);
      MarkReturned(p.header);
      w.completing = d;
      w.completingHeader = p.header;
      w.completionEnd = p.end;
      d->callback(d, p.header, d->user);
      w.completing = nullptr;
      w.completingHeader = nullptr;
    }
  }
}

// Skipping repeats means a looping sound does not pull the clock along, though its buffers still
// end whenever something else moves it.
uint32_t NextBufferEnd() {
  uint64_t next = UINT32_MAX;
  for (const HeadlessWave* d : HW().devices)
    for (const Pending& p : d->pending)
      if (!p.repeat) next = std::min(next, p.end);
  return static_cast<uint32_t>(next);
}

uint32_t HeadlessWaveDeviceCount() { return HW().deviceCount; }

WaveOut* HeadlessWaveOpen(const WaveOut& settings) {
  // A device count of 0 plays the part of a machine without sound.
  if (HW().deviceCount == 0) return nullptr;
  HeadlessWave* d = new (std::nothrow) HeadlessWave(settings);
  if (!d) return nullptr;
  HeadlessWaves& w = HW();
  if (!w.hooked) {
    w.hooked = true;
    internal::AddClockListener(EndDueBuffers);
    internal::AddDeadlineSource(NextBufferEnd);
  }
  // Nothing is queued while no device is open, so the reference time can start afresh instead of
  // keeping one from before a reset.
  if (w.devices.empty()) w.lastNow = internal::Now();
  w.devices.push_back(d);
  return d;
}

// A buffer starts at the end of the last one queued, else at the end of the one being completed,
// else now. Written at 100, a 50 ms buffer runs 100 to 150 and a 20 ms one after it 150 to 170.
void HeadlessWaveWrite(WaveOut* device, WaveHeader* h) {
  HeadlessWave* d = Of(device);
  HeadlessWaves& w = HW();
  const uint64_t now = internal::Now();
  FollowClock(now);
  // A callback that writes to some other device does not continue that device's time line; there
  // the clock's time counts.
  const bool fromCompletion = w.completing == d;
  uint64_t start = now;
  if (!d->pending.empty())
    start = d->pending.back().end;
  else if (fromCompletion)
    start = w.completionEnd;
  d->pending.push_back({h, start, start + DurationMs(d, h), fromCompletion && w.completingHeader == h});
}

// The queue is emptied and each header marked before the first callback runs, so buffers written
// from a callback land in the fresh queue and are not returned by this reset.
void HeadlessWaveReset(WaveOut* device) {
  HeadlessWave* d = Of(device);
  const uint64_t now = internal::Now();
  FollowClock(now);
  std::deque<Pending> taken;
  taken.swap(d->pending);
  for (const Pending& p : taken) {
    Log(d, p, std::min(now, p.end), true);
    MarkReturned(p.header);
  }
  for (const Pending& p : taken) d->callback(d, p.header, d->user);
}

// Returns the queued buffers first, then leaves the device list before the delete, so that
// Registered answers false if EndDueBuffers is in the middle of this device's callback.
bool HeadlessWaveClose(WaveOut* device) {
  HeadlessWave* d = Of(device);
  HeadlessWaveReset(d);
  auto& v = HW().devices;
  v.erase(std::remove(v.begin(), v.end(), d), v.end());
  delete d;
  return true;
}

}  // namespace

namespace backend {

bool HeadlessInit() {
  SystemState& s = State();
  HeadlessState& h = H();
  // Puts the clock, script, injected messages and limits back to their defaults before the
  // environment is read.
  h = HeadlessState{};
  const char* screen = getenv("DRELM_SCREEN");
  s.screenW = 1024;
  s.screenH = 768;
  if (screen && *screen) {
    int w = 0, hgt = 0;
    if (sscanf(screen, "%dx%d", &w, &hgt) != 2 || w < 1 || hgt < 1 || w > 16384 || hgt > 16384) {
      s.backendError = std::string("DRELM_SCREEN \"") + screen + "\" must be WIDTHxHEIGHT";
      return false;
    }
    s.screenW = w;
    s.screenH = hgt;
  }
  const char* time = getenv("DRELM_TIME");
  if (time && *time && !ParseTime(time, &h.startMs)) {
    s.backendError = std::string("DRELM_TIME \"") + time + "\" must be HH:MM:SS.mmm";
    return false;
  }
  const char* out = getenv("DRELM_OUT");
  s.outputDir = out ? out : "";
  if (!s.outputDir.empty()) {
    // The result is ignored because the directory may exist already; the checks below decide
    // whether it can be used.
    mkdir(s.outputDir.c_str(), 0777);
    struct stat st;
    int problem = stat(s.outputDir.c_str(), &st) != 0 ? errno : !S_ISDIR(st.st_mode) ? ENOTDIR : 0;
    // Creating files in a directory takes both write and search permission.
    if (!problem && access(s.outputDir.c_str(), W_OK | X_OK) != 0) problem = errno;
    if (problem) {
      s.backendError = "DRELM_OUT " + s.outputDir + " cannot be written (" + strerror(problem) + ")";
      return false;
    }
  }
  const char* input = getenv("DRELM_INPUT");
  if (input && *input) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      s.backendError = std::string(input) + ": cannot read the input file (" + strerror(errno) + ")";
      return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    int line = 0;
    if (!ParseScript(text.str(), &h.script, &line, &error, &h.allowPlugins)) {
      s.backendError = std::string(input) + ":" + std::to_string(line) + ": " + error;
      return false;
    }
    // From here on ScriptedPlugInConsent gives a definite yes or no.
    h.fromInputFile = true;
  }
  return true;
}

uint64_t HeadlessNow() { return H().now; }

// Zero must be stopped here, as Advance would turn it into a step of 1 ms.
void HeadlessSleep(uint32_t ms) {
  if (ms) Advance(H().now + ms);
}

void HeadlessLocalTime(LocalTime* time) {
  // Wraps at midnight: a start of 23:59:59 plus 2500 ms gives 00:00:01.500.
  uint64_t ms = (static_cast<uint64_t>(H().startMs) + H().now) % (24ull * 3600 * 1000);
  time->millisecond = static_cast<int>(ms % 1000);
  time->second = static_cast<int>(ms / 1000 % 60);
  time->minute = static_cast<int>(ms / 60000 % 60);
  time->hour = static_cast<int>(ms / 3600000);
}

// Makes something ready when the queue is empty: advances the virtual clock,
// delivers the next scripted event, or closes the window at the end.
void HeadlessWait() {
  SystemState& s = State();
  HeadlessState& h = H();
  // The limits come before anything is delivered, so a run that feeds itself messages forever
  // still ends.
  if (++h.waits > h.maxWaits) return EndRunawayRun("message-count");
  if (h.now > h.maxVirtualMs) return EndRunawayRun("virtual-time");
  // Keeps ending a run that has passed a limit, even if SetLimits has raised it since.
  if (h.overLimit) return EndRunawayRun("message-count");

  // One message a call, ahead of the script. The main window is looked up now because it may not
  // have existed when the message was injected, and the time becomes that of delivery.
  if (!h.injected.empty() && h.injected.front().at <= h.now) {
    MSG m = h.injected.front().msg;
    if (h.injected.front().toMainWindow) m.hwnd = MainWindowForInput();
    h.injected.erase(h.injected.begin());
    m.time = static_cast<uint32_t>(h.now);
    s.queue.push_back(m);
    return;
  }
  if (h.waiting && h.waitUntil <= h.now) h.waiting = false;

  // Timer 1 alone does not make a wait timed: with just that one running, script events follow
  // each other without the clock moving. Its deadline still counts in nextTimer.
  bool timedWait = h.waiting || std::any_of(s.timers.begin(), s.timers.end(), [](const Timer& t) { return t.id != 1; });
  uint64_t nextTimer = UINT64_MAX;
  for (const Timer& t : s.timers) nextTimer = std::min(nextTimer, t.deadline);
  uint64_t nextInjected = h.injected.empty() ? UINT64_MAX : h.injected.front().at;

  if (timedWait) {
    // A timed wait that reads the keyboard (a flight's step) takes the next
    // scripted event now, as a key pressed during it would be read.
    if (!h.waiting && !h.script.empty() && InputWanted()) {
      ScriptEvent e = h.script.front();
      h.script.pop_front();
      RunScriptEvent(e);
      return;
    }
    uint64_t target = std::min(nextTimer, nextInjected);
    if (h.waiting) target = std::min(target, h.waitUntil);
    for (internal::DeadlineSource d : h.deadlines) {
      uint32_t due = d();
      // Without this test a source with nothing due would be taken for a deadline at the largest
      // 32-bit time.
      if (due != UINT32_MAX) target = std::min<uint64_t>(target, due);
    }
    // Moves the clock without queueing a message itself; what is due at the new time is found on a
    // later call.
    if (target != UINT64_MAX) return Advance(target);
  }
  if (!h.script.empty()) {
    ScriptEvent e = h.script.front();
    h.script.pop_front();
    RunScriptEvent(e);
    return;
  }
  // With the script over, pending injected messages keep the run alive. The clock stops at a timer
  // that comes sooner, but a lone timer 1 does not hold off the close below.
  if (nextInjected != UINT64_MAX) return Advance(std::min(nextTimer, nextInjected));
  // The script is over and nothing else is due: the user closes the window.
  if (!h.closeSent && MainWindowForInput()) {
    h.closeSent = true;
    Post(WM_CLOSE, 0, 0);
    return;
  }
  // Nobody is left to answer a wait: end the run rather than hang.
  PostQuitMessage(0);
  if (++h.waitsSinceLimit > 100000) {
    fprintf(stderr, "drelm (headless): the engine waits for input after its window closed; aborting\n");
    _Exit(3);
  }
}

namespace {

// Nothing arrives from outside. A look at the queue during a timed wait
// that reads the keyboard takes the next scripted event as HeadlessWait
// would; at any other time every event is made by HeadlessWait.
void HeadlessPoll() {
  SystemState& s = State();
  HeadlessState& h = H();
  // Takes nothing while messages are still queued, so the engine reads one script event's messages
  // before the next is made.
  if (!s.queue.empty() || h.script.empty() || !InputWanted()) return;
  // A script "wait" holds here too. Polling does not move the clock, so the wait ends through
  // HeadlessWait or a sleep.
  if (h.waiting && h.waitUntil > h.now) return;
  h.waiting = false;
  if (!std::any_of(s.timers.begin(), s.timers.end(), [](const Timer& t) { return t.id != 1; })) return;
  ScriptEvent e = h.script.front();
  h.script.pop_front();
  RunScriptEvent(e);
}

// The frame is the whole window; snapshots read it from there.
void HeadlessCreateWindow(Window*, int, int, bool) {}
void HeadlessDestroyWindow(Window*) {}
void HeadlessPresent(Window*) {}

// The screen is the size DRELM_SCREEN or the test gave.
void HeadlessScreenSize(int*, int*) {}

bool HeadlessGetClipboard(std::string* text) {
  SystemState& s = State();
  if (!s.clipboardHoldsText) return false;
  *text = s.clipboard;
  return true;
}

bool HeadlessSetClipboard(const char* text) {
  SystemState& s = State();
  // A null text leaves the clipboard holding an empty string, which still counts as text.
  s.clipboard = text ? text : "";
  s.clipboardHoldsText = true;
  return true;
}

// Returns at once, as there is nobody to press a button.
void HeadlessMessageBox(const char* text, const char* caption) {
  fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
}

// A run with an output directory leaves a snapshot of how it ended.
void HeadlessQuitting() {
  SystemState& s = State();
  if (!s.exitSnapTaken && !s.outputDir.empty()) {
    // Set before the snapshot, so a second notice of quitting does not overwrite the first
    // picture.
    s.exitSnapTaken = true;
    Snap("exit");
  }
}

}  // namespace

const BackendOps& Headless() {
  static const BackendOps ops{
      .kind = Backend::Headless,
      .init = HeadlessInit,
      .now = HeadlessNow,
      .wait = HeadlessWait,
      .poll = HeadlessPoll,
      .createWindow = HeadlessCreateWindow,
      .destroyWindow = HeadlessDestroyWindow,
      .present = HeadlessPresent,
      .screenSize = HeadlessScreenSize,
      .getClipboard = HeadlessGetClipboard,
      .setClipboard = HeadlessSetClipboard,
      .messageBox = HeadlessMessageBox,
      .quitting = HeadlessQuitting,
      .localTime = HeadlessLocalTime,
      .sleep = HeadlessSleep,
      .waveDeviceCount = HeadlessWaveDeviceCount,
      .waveOpen = HeadlessWaveOpen,
      .waveWrite = HeadlessWaveWrite,
      .waveReset = HeadlessWaveReset,
      .waveClose = HeadlessWaveClose,
  };
  return ops;
}

}  // namespace backend

namespace internal {
// A listener added twice is still called once a move. None may be added from inside a listener,
// since Advance is then walking this vector.
void AddClockListener(ClockListener listener) {
  auto& v = H().listeners;
  if (std::find(v.begin(), v.end(), listener) == v.end()) v.push_back(listener);
}
void AddDeadlineSource(DeadlineSource source) {
  auto& v = H().deadlines;
  if (std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}
}  // namespace internal

// Writes NAME.png and NAME.txt into the output directory, and returns false without one. The text
// is written even if the picture failed; the result then tells of the failure.
bool Snap(const char* name) {
  SystemState& s = State();
  if (s.outputDir.empty() || !name || !*name) return false;
  std::string base = s.outputDir + "/" + name;
  HWND w = MainWindowForInput();
  Frame empty;
  const Frame* frame = w ? GetFrame(w) : nullptr;
  // With no window or frame yet, a picture of one pixel stands in, so a snapshot taken early still
  // makes both files.
  if (!frame) {
    empty.width = 1;
    empty.height = 1;
    empty.pixels.assign(1, 0);
    frame = &empty;
  }
  bool ok = WritePng((base + ".png").c_str(), *frame);
  FILE* text = fopen((base + ".txt").c_str(), "wb");
  if (!text) return false;
  if (s.snapText) {
    for (const std::string& line : s.snapText()) fprintf(text, "%s\n", line.c_str());
  }
  fclose(text);
  return ok;
}

void SetInputWantedProvider(InputWantedProvider provider) { gInputWanted = provider; }

// -1 when no input file was read, so that the caller has no scripted answer; otherwise 1 or 0 by
// the "allow plugins" line. Scripts given to LoadScript do not count.
int ScriptedPlugInConsent() {
  if (!H().fromInputFile) return -1;
  return H().allowPlugins ? 1 : 0;
}

std::vector<std::string> WaveOutLog() { return HW().log; }

void WaveOutClearLog() { HW().log.clear(); }

// Affects later opens; devices already open go on playing.
void WaveOutSetHeadlessDevices(uint32_t count) { HW().deviceCount = count; }

namespace headless {

void ResetForTest(const char* startTime, int screenW, int screenH) {
  SystemState& s = State();
  // Kept across the reset because the wave code hooks in once: with its listener gone, `hooked`
  // would stay true and buffers would no longer end.
  auto listeners = H().listeners;
  auto deadlines = H().deadlines;
  SnapTextProvider provider = s.snapText;
  s.windows.clear();
  s.classes.clear();
  s.queue.clear();
  s.timers.clear();
  s.caret = Caret{};
  memset(s.keyDown, 0, sizeof(s.keyDown));
  s.clipboard.clear();
  s.clipboardHoldsText = false;
  s.clipboardOpen = false;
  s.quitPosted = false;
  s.exitSnapTaken = false;
  s.failWindowCreation = false;
  s.outputDir.clear();
  // The back end is installed directly, without HeadlessInit, so the environment variables have no
  // say in a test.
  s.ops = &backend::Headless();
  s.backendReady = true;
  s.backendFailed = false;
  s.backendError.clear();
  s.screenW = screenW;
  s.screenH = screenH;
  s.snapText = provider;
  H() = HeadlessState{};
  H().listeners = listeners;
  H().deadlines = deadlines;
  // A start time that does not parse leaves the default of noon.
  ParseTime(startTime, &H().startMs);
}

bool LoadScript(const std::string& text) {
  std::string error;
  int line = 0;
  std::deque<ScriptEvent> events;
  if (!ParseScript(text, &events, &line, &error)) {
    fprintf(stderr, "drelm (headless): script line %d: %s\n", line, error.c_str());
    return false;
  }
  // Added behind events still waiting, so several scripts can be loaded in turn.
  for (auto& e : events) H().script.push_back(e);
  return true;
}

namespace {
// Inserts in sorted place, behind messages with the same time. A time already passed is allowed;
// the message then goes out at the next wait.
void Inject(uint32_t atMs, HWND hwnd, bool toMain, UINT message, WPARAM wParam, LPARAM lParam) {
  HeadlessState& h = H();
  Injected item{atMs, h.injectOrder++, MSG{hwnd, message, wParam, lParam, atMs}, toMain};
  auto pos = std::upper_bound(h.injected.begin(), h.injected.end(), item, [](const Injected& a, const Injected& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  h.injected.insert(pos, item);
}
}  // namespace

void InjectMessage(uint32_t atMs, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Inject(atMs, hwnd, false, message, wParam, lParam);
}

void InjectKey(uint32_t atMs, UINT virtualKey) {
  int ch = 0;
  if (virtualKey >= 'A' && virtualKey <= 'Z') ch = static_cast<int>(tolower(static_cast<int>(virtualKey)));
  if (virtualKey >= '0' && virtualKey <= '9') ch = static_cast<int>(virtualKey);
  // For these five keys the virtual key code equals the character code, so it can serve as both.
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_BACK || virtualKey == VK_TAB ||
      virtualKey == VK_SPACE)
    ch = static_cast<int>(virtualKey);
  // The messages share one time and rely on the injection order to arrive as down, character, up.
  Inject(atMs, nullptr, true, WM_KEYDOWN, virtualKey, 1);
  if (ch) Inject(atMs, nullptr, true, WM_CHAR, static_cast<WPARAM>(ch), 1);
  Inject(atMs, nullptr, true, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

uint32_t Now() { return static_cast<uint32_t>(H().now); }

void SetOutputDir(const char* dir) {
  State().outputDir = dir ? dir : "";
  if (dir && *dir) mkdir(dir, 0777);
}

void SetClipboard(const char* text, bool holdsText) {
  State().clipboard = text ? text : "";
  State().clipboardHoldsText = holdsText;
}

void SetLimits(uint64_t maxMessages, uint64_t maxVirtualMs) {
  H().maxWaits = maxMessages;
  H().maxVirtualMs = maxVirtualMs;
}

void FailWindowCreation(bool fail) { State().failWindowCreation = fail; }

}  // namespace headless

}  // namespace win
