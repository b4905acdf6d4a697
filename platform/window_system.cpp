// Windows, the message queue, timers, painting, caret, key state, clipboard,
// message box and time: the part of the window system both back ends share,
// calling the chosen back end's table where they differ.
#include <strings.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/backend_internal.h"

namespace win {

// Keeps the window system's shared state in one object built on first use, and runs windows,
// messages, timers and drawing from it. Calls that need a back end choose and start it lazily,
// then reach it through a table of operations. Input and posted messages wait in a queue, while
// paint and timer messages are made on demand from window flags and timer deadlines when the queue
// is empty. The engine takes a message, dispatches it to the window's procedure, and drawing
// changes only the pixels in the window's frame. Those pixels are presented when the message loop
// is about to wait.
SystemState& State() {
  static SystemState state;
  return state;
}

namespace {

// Every call that needs the back end starts it on first use; a start that
// failed stays failed, so its message is printed once.
bool EnsureBackend() {
  SystemState& s = State();
  if (s.backendReady) return true;
  if (s.backendFailed) return false;
  return InitBackend();
}

// Needs a chosen back end, since it goes straight through the operations table. Callers either
// start the back end first or hold a live window, which cannot exist without one.
uint64_t Clock() { return State().ops->now(); }

// The earliest due timer, or null.
Timer* DueTimer(uint64_t now) {
  Timer* best = nullptr;
  for (Timer& t : State().timers) {
    // The strict comparison lets the timer set first win when two deadlines are equal. The pointer
    // goes into the timer vector, so it must not be kept across a SetTimer or KillTimer.
    if (t.deadline <= now && (!best || t.deadline < best->deadline)) best = &t;
  }
  return best;
}

// Serves the queue first, then one invalid window, then one due timer. Paint and timer messages
// therefore cannot delay input, and a timer fires only when nothing is waiting to be painted.
bool NextMessageReady(MSG* msg) {
  SystemState& s = State();
  if (!s.queue.empty()) {
    *msg = s.queue.front();
    s.queue.pop_front();
    return true;
  }
  for (auto& w : s.windows) {
    if (w->alive && w->invalid) {
      *msg = MSG{w.get(), WM_PAINT, 0, 0, static_cast<uint32_t>(Clock())};
      return true;
    }
  }
  uint64_t now = Clock();
  if (Timer* t = DueTimer(now)) {
    *msg = MSG{t->hwnd, WM_TIMER, t->id, 0, static_cast<uint32_t>(now)};
    // The next deadline counts from now, not from the missed one, so a late timer fires once
    // instead of catching up: period 50, deadline 100 and now 230 give one message and a new
    // deadline of 280. The minimum of 1 keeps a zero period from being due again in the same
    // millisecond.
    t->deadline = now + std::max<uint32_t>(t->period, 1);
    return true;
  }
  return false;
}

// Runs as a message leaves the queue, before it is dispatched, so a window procedure handling a
// key already sees it in GetKeyState. Messages passed through SendMessage do not come this way and
// leave the key table alone.
void TrackKeys(const MSG& msg) {
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) State().keyDown[msg.wParam & 0xFF] = 1;
  if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) State().keyDown[msg.wParam & 0xFF] = 0;
}

void PresentAll() {
  for (auto& w : State().windows) {
    if (w->alive) State().ops->present(w.get());
  }
}

void FillFrame(Frame& frame, uint32_t pixel) { std::fill(frame.pixels.begin(), frame.pixels.end(), pixel); }

uint32_t ToPixel(COLORREF c) {
  // Red and blue change places between the two layouts: COLORREF 0x00112233 has red 0x33 and blue
  // 0x11, and becomes pixel 0x00332211.
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// Handles are checked by searching the list and are not dereferenced first, so null or a stale
// handle simply yields null. DestroyWindow leaves the object in the list marked dead, so a later
// window cannot take over its address.
Window* LiveWindow(HWND hwnd) {
  for (auto& w : State().windows) {
    if (w.get() == hwnd && w->alive) return w.get();
  }
  return nullptr;
}

HWND MainWindowForInput() {
  for (auto& w : State().windows) {
    if (w->alive) return w.get();
  }
  return nullptr;
}

bool InitBackend() {
  SystemState& s = State();
  const char* choice = getenv("DRELM_BACKEND");
  s.backendError.clear();
  s.backendReady = false;
  // Failure is assumed until init() has returned, so a call made from within init() that needs the
  // back end gets a refusal from EnsureBackend instead of starting it a second time.
  s.backendFailed = true;
  if (choice && *choice && strcasecmp(choice, "headless") != 0 && strcasecmp(choice, "sdl") != 0) {
    fprintf(stderr, "drelm: unknown DRELM_BACKEND \"%s\" (headless or sdl)\n", choice);
    return false;
  }
  bool headless = choice && strcasecmp(choice, "headless") == 0;
  s.ops = headless ? &backend::Headless() : &backend::Sdl();
  bool ok = s.ops->init();
  s.backendReady = ok;
  s.backendFailed = !ok;
  if (!ok && !headless) {
    fprintf(stderr, "drelm: cannot open a window (%s); set DRELM_BACKEND=headless to run without a display\n",
            s.backendError.c_str());
  } else if (!ok) {
    fprintf(stderr, "drelm (headless): %s\n", s.backendError.c_str());
  }
  return ok;
}

const BackendOps& ActiveBackend() {
  EnsureBackend();
  return *State().ops;
}

Backend GetBackend() {
  EnsureBackend();
  return State().ops->kind;
}

const char* BackendError() { return State().backendError.c_str(); }

namespace internal {
uint32_t Now() {
  EnsureBackend();
  return static_cast<uint32_t>(Clock());
}
}  // namespace internal

// ---- classes and windows ----------------------------------------------------

bool RegisterClass(HINSTANCE instance, const char* className, WNDPROC proc, bool whiteBackground) {
  if (!className || !proc) {
    errno = EINVAL;
    return false;
  }
  // A class is identified by instance and name together, so the same name may be registered under
  // another instance.
  if (IsClassRegistered(instance, className)) {
    errno = EEXIST;
    return false;
  }
  State().classes.push_back(WindowClass{instance, className, proc, whiteBackground});
  return true;
}

bool IsClassRegistered(HINSTANCE instance, const char* className) {
  for (const WindowClass& c : State().classes) {
    if (c.instance == instance && c.name == className) return true;
  }
  return false;
}

HWND CreateWindowEx(HINSTANCE instance, const char* className, const char* title, bool fullScreen, int width,
                    int height) {
  if (!EnsureBackend()) return nullptr;
  SystemState& s = State();
  const WindowClass* cls = nullptr;
  for (const WindowClass& c : s.classes) {
    // The search needs no early exit because RegisterClass refuses duplicates, so at most one
    // class matches.
    if (c.instance == instance && c.name == className) cls = &c;
  }
  if (!cls || s.failWindowCreation) return nullptr;
  if (fullScreen) GetScreenSize(&width, &height);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  auto window = std::make_unique<Window>();
  window->className = cls->name;
  window->title = title ? title : "";
  window->proc = cls->proc;
  window->whiteBackground = cls->whiteBackground;
  window->frame.width = width;
  window->frame.height = height;
  window->frame.pixels.assign(static_cast<size_t>(width) * height, cls->whiteBackground ? 0xFFFFFF : 0);
  // The plain pointer is taken before ownership moves into the list; it serves as the handle from
  // here on.
  Window* w = window.get();
  s.windows.push_back(std::move(window));
  s.ops->createWindow(w, width, height, fullScreen);
  // The procedure is called only after the window is in the list and known to the back end, so its
  // WM_CREATE handler can already use the handle with calls that look it up. Its result is not
  // looked at.
  w->proc(w, WM_CREATE, 0, 0);
  // Focus is queued, not sent, so it reaches the procedure once the engine pumps messages, after
  // this call has returned the handle.
  s.queue.push_back(MSG{w, WM_SETFOCUS, 0, 0, static_cast<uint32_t>(Clock())});
  return w;
}

bool DestroyWindow(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return false;
  // The window is still alive during WM_DESTROY, so the handler can use its handle. Only
  // afterwards are its timers removed, which would otherwise go on producing messages for it.
  w->proc(w, WM_DESTROY, 0, 0);
  w->alive = false;
  SystemState& s = State();
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == w; }),
                 s.timers.end());
  s.ops->destroyWindow(w);
  return true;
}

bool IsWindow(HWND hwnd) { return LiveWindow(hwnd) != nullptr; }

bool GetClientRect(HWND hwnd, int* width, int* height) {
  Window* w = LiveWindow(hwnd);
  if (!w) return false;
  if (width) *width = w->frame.width;
  if (height) *height = w->frame.height;
  return true;
}

void GetScreenSize(int* width, int* height) {
  EnsureBackend();
  // The stored size is the starting value, which stands unless the back end's screenSize writes
  // another.
  int w = State().screenW, h = State().screenH;
  State().ops->screenSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

const char* GetWindowTitle(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return w ? w->title.c_str() : nullptr;
}

// ---- messages ------------------------------------------------------------------

int GetMessage(MSG* msg) {
  if (!EnsureBackend()) {
    *msg = MSG{nullptr, WM_QUIT, 0, 0, 0};
    return 0;
  }
  for (;;) {
    if (NextMessageReady(msg)) break;
    // Frames are shown only when nothing is left to handle, so a burst of messages that each draw
    // costs one presentation. The loop then looks again after each wait, since waking up does not
    // prove that a message is ready.
    PresentAll();
    State().ops->wait();
  }
  TrackKeys(*msg);
  return msg->message == WM_QUIT ? 0 : 1;
}

// Returns 1 for WM_QUIT too, unlike GetMessage, so the caller has to check the message itself.
int PeekMessage(MSG* msg) {
  if (!EnsureBackend()) return 0;
  State().ops->poll();
  if (!NextMessageReady(msg)) return 0;
  TrackKeys(*msg);
  return 1;
}

void TranslateMessage(const MSG*) {
  // Characters arrive as their own messages from both back ends.
}

LRESULT DispatchMessage(const MSG* msg) {
  Window* w = LiveWindow(msg->hwnd);
  // Messages for a window destroyed since they were queued, and those with a null handle such as
  // WM_QUIT, are dropped here.
  if (!w) return 0;
  return w->proc(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  Window* w = LiveWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: w->invalid = false; return 0;
    // The result 1 reports that the background has been erased; the fill covers the whole frame,
    // not just a damaged part.
    case WM_ERASEBKGND: FillFrame(w->frame, w->whiteBackground ? 0xFFFFFF : 0); return 1;
    default: return 0;
  }
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(hwnd);
  if (!w) return 0;
  return w->proc(w, message, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EnsureBackend();
  State().queue.push_back(MSG{hwnd, message, wParam, lParam, static_cast<uint32_t>(Clock())});
  return true;
}

void PostQuitMessage(int exitCode) {
  SystemState& s = State();
  s.ops->quitting();
  s.quitPosted = true;
  // The quit message goes behind whatever is already queued, so earlier messages are still
  // delivered first. The exit code travels in wParam.
  s.queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, static_cast<uint32_t>(Clock())});
}

// ---- painting ------------------------------------------------------------------

bool InvalidateRect(HWND hwnd, bool erase) {
  Window* w = LiveWindow(hwnd);
  if (!w) return false;
  w->invalid = true;
  // Erasing happens at once, inside this call, and not when WM_PAINT is handled. A non-zero answer
  // from the window's procedure means it did the erasing; zero falls back to the default fill.
  if (erase) w->proc(w, WM_ERASEBKGND, 0, 0) || DefWindowProc(w, WM_ERASEBKGND, 0, 0);
  return true;
}

bool RedrawWindow(HWND hwnd) { return InvalidateRect(hwnd, true); }

bool BeginPaint(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return false;
  // Clearing the flag at the start means that an invalidation made while painting survives and
  // brings another WM_PAINT.
  w->invalid = false;
  return true;
}

bool EndPaint(HWND hwnd) { return LiveWindow(hwnd) != nullptr; }

bool ValidateRect(HWND hwnd) { return BeginPaint(hwnd); }

// ---- timers --------------------------------------------------------------------

bool SetTimer(HWND hwnd, uintptr_t id, uint32_t milliseconds) {
  if (!LiveWindow(hwnd)) return false;
  SystemState& s = State();
  uint64_t deadline = Clock() + std::max<uint32_t>(milliseconds, 1);
  // Setting a timer that exists for this window and id restarts it with the new period instead of
  // adding a second one.
  for (Timer& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = milliseconds;
      t.deadline = deadline;
      return true;
    }
  }
  s.timers.push_back(Timer{hwnd, id, milliseconds, deadline});
  return true;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
  SystemState& s = State();
  auto it =
      std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == s.timers.end()) return false;
  s.timers.erase(it);
  // A timer message already taken from the queue cannot come back; one still
  // waiting in the queue is dropped with its timer.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                               [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; }),
                s.queue.end());
  return true;
}

// ---- drawing -------------------------------------------------------------------

const Frame* GetFrame(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  return w ? &w->frame : nullptr;
}

int StretchDIBits(HWND hwnd, int x, int y, int dstW, int dstH, const void* bits, int srcW, int srcH) {
  Window* w = LiveWindow(hwnd);
  if (!w || !bits) return 0;
  if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0) return 0;
  Frame& f = w->frame;
  const uint32_t* src = static_cast<const uint32_t*>(bits);
  // A place near the end of the int range must not wrap round onto the frame.
  int x0 = std::max(x, 0), x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + dstW, f.width));
  int y0 = std::max(y, 0), y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + dstH, f.height));
  // A target wholly outside the frame draws nothing but still counts as done.
  if (x0 >= x1 || y0 >= y1) return dstH;
  const int span = x1 - x0;
  // Whole-number widths need no table: destination column d shows source
  // column d / factor. Other widths look their columns up once per call.
  const int factor = dstW % srcW == 0 ? dstW / srcW : 0;
  thread_local std::vector<int> columnOf;
  if (!factor) {
    columnOf.resize(static_cast<size_t>(span));
    for (int dx = x0; dx < x1; ++dx) {
      // The product is taken in 64 bits so that large sizes do not overflow. Stretching 2 columns
      // to 5 gives source columns 0, 0, 0, 1, 1. The table is indexed from the first visible
      // column, not from x.
      columnOf[dx - x0] = static_cast<int>(static_cast<int64_t>(dx - x) * srcW / dstW);
    }
  }
  int lastSrcRow = -1;
  const uint32_t* lastRow = nullptr;
  for (int dy = y0; dy < y1; ++dy) {
    // The buffer is bottom-up: its first row is the bottom row of the target.
    int fromTop = static_cast<int>(static_cast<int64_t>(dy - y) * srcH / dstH);
    // With 2 source rows stretched to 4, target rows 0 and 1 show source row 1, and rows 2 and 3
    // show source row 0.
    int srcRow = srcH - 1 - fromTop;
    uint32_t* out = &f.pixels[static_cast<size_t>(dy) * f.width + x0];
    if (srcRow == lastSrcRow) {
      // When enlarging, neighbouring target rows often share a source row, so the finished row is
      // copied from the frame instead of being scaled again. The pointer stays valid because the
      // frame is not resized during the call.
      memcpy(out, lastRow, sizeof(uint32_t) * span);
      continue;
    }
    // The fourth byte of a pixel is never shown, so rows are copied as they are.
    const uint32_t* in = src + static_cast<size_t>(srcRow) * srcW;
    if (factor == 1) {
      memcpy(out, in + (x0 - x), sizeof(uint32_t) * span);
    } else if (factor > 1 && span == dstW) {
      uint32_t* o = out;
      // Taken only when no column is clipped, so srcW times factor pixels fill the span exactly.
      for (int sx = 0; sx < srcW; ++sx) {
        for (int k = 0; k < factor; ++k) *o++ = in[sx];
      }
    } else if (factor > 1) {
      // Starts at the first visible column of the target: with x = -3 and factor 2, d begins at 3,
      // which shows source column 1.
      int d = x0 - x;
      for (int i = 0; i < span; ++i, ++d) out[i] = in[d / factor];
    } else {
      for (int i = 0; i < span; ++i) out[i] = in[columnOf[i]];
    }
    lastSrcRow = srcRow;
    lastRow = out;
  }
  return dstH;
}

bool FillRect(HWND hwnd, int x, int y, int w, int h, COLORREF colour) {
  Window* win = LiveWindow(hwnd);
  if (!win) return false;
  Frame& f = win->frame;
  int x0 = std::max(x, 0), x1 = std::min(x + w, f.width);
  int y0 = std::max(y, 0), y1 = std::min(y + h, f.height);
  uint32_t p = ToPixel(colour);
  for (int yy = y0; yy < y1; ++yy)
    std::fill_n(&f.pixels[static_cast<size_t>(yy) * f.width + x0], std::max(0, x1 - x0), p);
  return true;
}

bool InvertRect(HWND hwnd, int x, int y, int w, int h) {
  Window* win = LiveWindow(hwnd);
  if (!win) return false;
  Frame& f = win->frame;
  int x0 = std::max(x, 0), x1 = std::min(x + w, f.width);
  int y0 = std::max(y, 0), y1 = std::min(y + h, f.height);
  for (int yy = y0; yy < y1; ++yy) {
    // Exclusive-or flips the three colour bytes and leaves the fourth alone, so inverting the same
    // rectangle twice restores it: 0x00FF8000 becomes 0x00007FFF and back.
    for (int xx = x0; xx < x1; ++xx) f.pixels[static_cast<size_t>(yy) * f.width + xx] ^= 0x00FFFFFF;
  }
  return true;
}

// ---- caret ---------------------------------------------------------------------

bool CreateCaret(HWND hwnd, int width, int height) {
  if (!LiveWindow(hwnd)) return false;
  Caret& c = State().caret;
  c.exists = true;
  c.width = width;
  c.height = height;
  c.hideCount = 1;  // a new caret starts hidden
  return true;
}

bool DestroyCaret() {
  Caret& c = State().caret;
  if (!c.exists) return false;
  c = Caret{};
  return true;
}

bool SetCaretPos(int x, int y) {
  Caret& c = State().caret;
  if (!c.exists) return false;
  c.x = x;
  c.y = y;
  return true;
}

bool ShowCaret(HWND) {
  Caret& c = State().caret;
  if (!c.exists) return false;
  // Hides are counted, so two calls of HideCaret need two of ShowCaret. The count stops at zero,
  // so extra shows are not saved up against a later hide.
  if (c.hideCount > 0) --c.hideCount;
  return true;
}

bool HideCaret(HWND) {
  Caret& c = State().caret;
  if (!c.exists) return false;
  ++c.hideCount;
  return true;
}

// Setting the top bit of the 16-bit result is what makes it negative for a key that is down.
short GetKeyState(int virtualKey) { return State().keyDown[virtualKey & 0xFF] ? static_cast<short>(0x8000) : 0; }

// ---- clipboard, message box, errors --------------------------------------------

bool OpenClipboard() {
  EnsureBackend();
  // The flag only keeps opens and closes paired; a second open fails until the first is closed.
  // Reading and writing the text do not check it.
  if (State().clipboardOpen) return false;
  State().clipboardOpen = true;
  return true;
}

bool CloseClipboard() {
  if (!State().clipboardOpen) return false;
  State().clipboardOpen = false;
  return true;
}

// Does not start the back end itself, so a call that does, such as OpenClipboard, must come first;
// the same holds for SetClipboardText.
bool GetClipboardText(std::string* text) { return State().ops->getClipboard(text); }

bool SetClipboardText(const char* text) { return State().ops->setClipboard(text); }

int MessageBox(const char* text, const char* caption) {
  EnsureBackend();
  State().ops->messageBox(text, caption);
  return 1;
}

// ---- time ----------------------------------------------------------------------

void GetLocalTime(LocalTime* time) {
  EnsureBackend();
  State().ops->localTime(time);
}

uint32_t GetTickCount() {
  EnsureBackend();
  // The 64-bit clock is cut to 32 bits and wraps after about 49.7 days, so compare times by
  // unsigned difference. Timer deadlines keep the full 64 bits.
  return static_cast<uint32_t>(Clock());
}

void Sleep(uint32_t milliseconds) {
  EnsureBackend();
  State().ops->sleep(milliseconds);
}

void SetSnapTextProvider(SnapTextProvider provider) { State().snapText = provider; }

}  // namespace win
