// The SDL2 back end: a real window that presents the software frame, SDL
// events turned into the engine's window messages, the system's clock, and
// SDL audio devices fed by a mixing callback.
#include <SDL.h>
#include <strings.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <new>
#include <string>

#include "platform/backend.h"
#include "platform/wave_device.h"

namespace win {
namespace backend {

namespace {

// Shows the engine's software frame in an SDL window and turns SDL's events into messages on the
// queue in State(). Both waiting and polling go through SdlWait, which hands what arrives to
// Translate; SdlInit must have succeeded before that. Sound runs apart from this: the engine's
// side appends buffers to a device's queue, and SDL's audio thread drains it in Mix and reports
// finished buffers through the device's callback. That queue is the state the two threads share,
// and AudioLock guards it. The audio subsystem is started by the first wave call, not by SdlInit.
struct SdlWindow {
  Window* owner = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Stays null if the window, the renderer or the texture could not be made; SdlPresent then draws
  // nothing.
  SDL_Texture* texture = nullptr;
};

std::vector<SdlWindow>& Windows() {
  static std::vector<SdlWindow> windows;
  return windows;
}

// The pointer goes into the vector, so it holds only until a window is created or destroyed.
SdlWindow* Find(Window* owner) {
  for (SdlWindow& w : Windows()) {
    if (w.owner == owner) return &w;
  }
  return nullptr;
}

Window* FindOwner(uint32_t sdlWindowId) {
  for (SdlWindow& w : Windows()) {
    if (w.window && SDL_GetWindowID(w.window) == sdlWindowId) return w.owner;
  }
  return nullptr;
}

// Returns 0 for a key with no counterpart, which Translate drops. The ranges work because SDL
// numbers these keys consecutively, so the distance from the first gives the offset.
UINT VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  // Keypad 3 gives VK_NUMPAD0 + 3. SDL places keypad 0 after keypad 9, so it has its own case
  // below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// An event without a known window goes to the main one, and is dropped when there is none.
void Post(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w) w = MainWindowForInput();
  if (!w) return;
  State().queue.push_back(MSG{w, message, wParam, lParam, SDL_GetTicks()});
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Post(nullptr, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT: {
      Window* w = FindOwner(e.window.windowID);
      // Events can still arrive for a window that was just destroyed.
      if (!w) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Post(w, WM_CLOSE, 0, 0);
      // No message is posted; the mark is left on the window itself.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) w->invalid = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Post(w, WM_SETFOCUS, 0, 0);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Post(w, WM_KILLFOCUS, 0, 0);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Window* w = FindOwner(e.key.windowID);
      UINT vk = VirtualKeyOf(e.key.keysym.sym);
      // A key without a virtual key can still type, because its characters come separately as
      // SDL_TEXTINPUT.
      if (!vk) break;
      bool down = e.type == SDL_KEYDOWN;
      Post(w, down ? WM_KEYDOWN : WM_KEYUP, vk, down ? 1 : static_cast<LPARAM>(0xC0000001u));
      if (!down) break;
      // Keys whose characters text input does not report.
      bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      // Ctrl+C posts the character 'C' - 'A' + 1 = 3.
      if (ctrl && vk >= 'A' && vk <= 'Z') {
        Post(w, WM_CHAR, vk - 'A' + 1, 1);
      } else if (ctrl && vk == VK_BACK) {
        Post(w, WM_CHAR, 127, 1);
      } else if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) {
        // The virtual key codes of these four keys equal their characters: 13, 27, 8 and 9.
        Post(w, WM_CHAR, vk, 1);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // With Ctrl down the key event has already posted the control character, and a text event
      // would add a second one.
      if (SDL_GetModState() & KMOD_CTRL) break;
      Window* w = FindOwner(e.text.windowID);
      // The engine's text is 8-bit: ASCII passes, Latin-1 letters are folded from UTF-8.
      const unsigned char* p = reinterpret_cast<const unsigned char*>(e.text.text);
      while (*p) {
        unsigned ch = *p++;
        // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9. The check of the next byte also stops at
        // the terminating zero, so a cut-off sequence does not run past the end of the text.
        if (ch >= 0xC0 && ch < 0xE0 && (*p & 0xC0) == 0x80) {
          ch = ((ch & 0x1F) << 6) | (*p++ & 0x3F);
          // Two-byte characters from 0x100 up do not fit into 8 bits and are left out.
          if (ch > 0xFF) continue;
        } else if (ch >= 0x80) {
          while ((*p & 0xC0) == 0x80) ++p;
          // Longer sequences are skipped with their continuation bytes, so no part of them shows
          // up as a character of its own.
          continue;
        }
        Post(w, WM_CHAR, ch, 1);
      }
      break;
    }
    default: break;
  }
}

// True when SDL_VIDEODRIVER (one name or a list of them) names the driver.
bool DriverAskedFor(const char* driver) {
  const char* asked = getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  std::string list = asked;
  size_t start = 0;
  // `start` ends up one past the size after the last name, which stops the loop even when the list
  // has no comma.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool SdlInit() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    State().backendError = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // there would run unseen until killed, so they serve only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* invisible : {"offscreen", "dummy"}) {
    if (driver && strcasecmp(driver, invisible) == 0 && !DriverAskedFor(driver)) {
      State().backendError = std::string("no display: SDL found only its \"") + driver + "\" video driver";
      // Undoes the start above, since the caller is told that this back end failed.
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return false;
    }
  }
  // SDL sends SDL_TEXTINPUT events only while text input is on, and Translate needs them for
  // printable characters.
  SDL_StartTextInput();
  return true;
}

uint64_t SdlNow() { return SDL_GetTicks64(); }

// Waits for events until the deadline (UINT64_MAX: none).
void SdlWait(uint64_t deadline) {
  // Waits at most 250 ms, even with no deadline, and may return with nothing queued; callers must
  // look again. A deadline 100 ms off waits 100, one that has passed does not wait, and the
  // comparison keeps the unsigned difference from wrapping.
  SDL_Event e;
  uint64_t now = SDL_GetTicks64();
  int timeout =
      deadline == UINT64_MAX ? 250 : static_cast<int>(std::min<uint64_t>(deadline > now ? deadline - now : 0, 250));
  if (SDL_WaitEventTimeout(&e, timeout)) {
    // The rest of what has arrived is taken without waiting, so a burst of input does not need one
    // call an event.
    Translate(e);
    while (SDL_PollEvent(&e)) Translate(e);
  }
}

void SdlCreateWindow(Window* window, int width, int height, bool fullScreen) {
  SdlWindow w;
  w.owner = window;
  // Full screen is a borderless window at the top left corner; the display mode stays as it is.
  uint32_t flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_BORDERLESS : 0);
  w.window = SDL_CreateWindow(window->title.c_str(), fullScreen ? 0 : SDL_WINDOWPOS_CENTERED,
                              fullScreen ? 0 : SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (w.window) {
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer) {
      // This format takes 4 bytes a pixel, which SdlPresent's row length relies on. The texture
      // has the size given here, so the frame must have at least as many rows and columns.
      w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
  }
  // Recorded even when a step failed, so that SdlDestroyWindow can release whatever was made.
  Windows().push_back(w);
}

void SdlDestroyWindow(Window* window) {
  auto& all = Windows();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->owner != window) continue;
    // The texture goes first, because destroying a renderer frees its textures too.
    if (it->texture) SDL_DestroyTexture(it->texture);
    if (it->renderer) SDL_DestroyRenderer(it->renderer);
    if (it->window) SDL_DestroyWindow(it->window);
    all.erase(it);
    // The erase has invalidated the iterator, so the loop must not go on.
    return;
  }
}

void SdlPresent(Window* window) {
  SdlWindow* w = Find(window);
  if (!w || !w->texture) return;
  const Frame& f = window->frame;
  SDL_UpdateTexture(w->texture, nullptr, f.pixels.data(), f.width * 4);
  SDL_RenderCopy(w->renderer, w->texture, nullptr, nullptr);
  const Caret& c = State().caret;
  // The caret blinks by the clock: shown for ticks 0 to 499, hidden for 500 to 999. It is drawn
  // over the copy, so the frame's own pixels stay without it.
  if (c.exists && c.hideCount == 0 && (SDL_GetTicks() / 500) % 2 == 0) {
    SDL_SetRenderDrawBlendMode(w->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(w->renderer, 200, 200, 200, 255);
    SDL_Rect r{c.x, c.y, c.width, c.height};
    SDL_RenderFillRect(w->renderer, &r);
  }
  SDL_RenderPresent(w->renderer);
}

bool SdlGetClipboard(std::string* text) {
  if (!SDL_HasClipboardText()) return false;
  char* t = SDL_GetClipboardText();
  if (!t) return false;
  *text = t;
  // SDL allocated the text, so it must be released with SDL's own function.
  SDL_free(t);
  return true;
}

bool SdlSetClipboard(const char* text) { return SDL_SetClipboardText(text ? text : "") == 0; }

void SdlMessageBox(const char* text, const char* caption) {
  // Falls back to the error stream, so the message is not lost when no box can be shown.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text ? text : "", nullptr) != 0) {
    fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
  }
}

void SdlScreenSize(int* w, int* h) {
  SDL_DisplayMode mode;
  // On failure the sizes are left alone, and the caller's values stand.
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *w = mode.w;
    *h = mode.h;
  }
}

namespace {

// Waits for events until the earliest timer is due.
void SdlWaitForMessage() {
  uint64_t deadline = UINT64_MAX;
  for (const Timer& t : State().timers) deadline = std::min(deadline, t.deadline);
  SdlWait(deadline);
}

// A deadline of 0 has passed already, so SdlWait takes what is there and returns.
void SdlPoll() { SdlWait(0); }

void SdlQuitting() {}

void SdlLocalTime(LocalTime* time) {
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm parts;
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &parts);
  time->hour = parts.tm_hour;
  time->minute = parts.tm_min;
  time->second = parts.tm_sec;
  time->millisecond = static_cast<int>(tv.tv_usec / 1000);
}

void SdlSleep(uint32_t milliseconds) {
  // Split because the nanosecond part must stay below one second: 1500 ms becomes 1 s and
  // 500000000 ns.
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

// ---- wave output ------------------------------------------------------------------

// The queue is touched under the device's audio lock (the mixing callback
// runs with it held).
struct SdlWave : WaveOut {
  explicit SdlWave(const WaveOut& settings) : WaveOut(settings) {}
  SDL_AudioDeviceID sdlDevice = 0;
  // The byte that sounds like nothing in the device's format; for unsigned 8-bit samples this is
  // not 0.
  uint8_t silence = 0;
  std::deque<WaveHeader*> queue;
  uint32_t position = 0;  // bytes of the head buffer already mixed
};

SdlWave* Of(WaveOut* d) { return static_cast<SdlWave*>(d); }

// Remembers a failed start as well, so later calls answer at once instead of trying again.
bool gSdlAudioTried = false;
bool gSdlAudioReady = false;
// The device whose mixing callback runs on this thread: writes from inside it
// already hold the audio lock.
thread_local WaveOut* tMixing = nullptr;

bool EnsureSdlAudio() {
  if (!gSdlAudioTried) {
    gSdlAudioTried = true;
    gSdlAudioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  return gSdlAudioReady;
}

// Runs on SDL's audio thread with the device's audio lock held: copies the
// queued buffers into the stream, and hands each finished one to the callback.
void SDLCALL Mix(void* userdata, Uint8* stream, int len) {
  SdlWave* d = static_cast<SdlWave*>(userdata);
  // Marks this thread as inside the device's callback, so that AudioLock does not lock again and
  // SdlWaveClose refuses.
  tMixing = d;
  int filled = 0;
  // A run of empty looping buffers would never fill the stream.
  int finished = 0;
  // Asked for 1764 bytes with two 1000-byte buffers queued, this copies all of the first and 764
  // of the second, and leaves `position` at 764 for the next call.
  while (filled < len && !d->queue.empty() && finished < 64) {
    WaveHeader* h = d->queue.front();
    const uint32_t length = PlayableLength(d, h);
    // Guards the unsigned subtraction in case the playable length is now less than what was mixed.
    const uint32_t left = length > d->position ? length - d->position : 0;
    const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(len - filled));
    if (n) std::memcpy(stream + filled, h->data + d->position, n);
    filled += static_cast<int>(n);
    d->position += n;
    if (d->position >= length) {
      // Off the queue and with `position` back at 0 before the callback, which may append the same
      // header again for a loop.
      d->queue.pop_front();
      d->position = 0;
      ++finished;
      MarkReturned(h);
      d->callback(d, h, d->user);
    }
  }
  // SDL plays the whole stream, so the part no buffer filled must be silenced or it would be heard
  // as noise.
  if (filled < len) std::memset(stream + filled, d->silence, static_cast<size_t>(len - filled));
  tMixing = nullptr;
}

bool SdlOpen(SdlWave* d) {
  if (!EnsureSdlAudio()) return false;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = static_cast<int>(d->format.samplesPerSec);
  want.format = d->format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  want.channels = static_cast<Uint8>(d->format.channels);
  // About 20 ms a callback: short sounds start soon after they are queued.
  Uint16 frames = 64;
  while (frames < 4096 && frames < d->format.samplesPerSec / 50) frames = static_cast<Uint16>(frames * 2);
  // The size doubles until it covers a fiftieth of a second or reaches 4096: at 22050 Hz the goal
  // is 441 frames, which gives 512, or about 23 ms.
  want.samples = frames;
  want.callback = Mix;
  want.userdata = d;
  // No changes allowed: SDL converts to whatever the hardware wants.
  d->sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->sdlDevice == 0) return false;
  // Set before the device is started, because Mix may run as soon as the pause is lifted. SDL
  // opens devices paused.
  d->silence = have.silence;
  SDL_PauseAudioDevice(d->sdlDevice, 0);
  return true;
}

// Holds a device's audio lock for a scope, except inside that device's own mixing callback. A
// `device_` of 0 means that nothing was locked here, so the destructor has nothing to release.
class AudioLock {
 public:
  explicit AudioLock(SdlWave* d) : device_(tMixing == d ? 0 : d->sdlDevice) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~AudioLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

uint32_t SdlWaveDeviceCount() {
  if (!EnsureSdlAudio()) return 0;
  const int n = SDL_GetNumAudioDevices(0);
  // -1: the driver cannot list its devices, but its default one may open.
  return n < 0 ? 1 : static_cast<uint32_t>(n);
}

WaveOut* SdlWaveOpen(const WaveOut& settings) {
  SdlWave* d = new (std::nothrow) SdlWave(settings);
  if (!d) return nullptr;
  // A device that did not open is deleted here, so the caller gets either a playing device or
  // null.
  if (!SdlOpen(d)) {
    delete d;
    return nullptr;
  }
  return d;
}

// Called from the engine or from the callback inside Mix. The header must stay valid until the
// callback returns it, since Mix reads its data later.
void SdlWaveWrite(WaveOut* device, WaveHeader* header) {
  SdlWave* d = Of(device);
  AudioLock lock(d);
  d->queue.push_back(header);
}

void SdlWaveReset(WaveOut* device) {
  SdlWave* d = Of(device);
  std::deque<WaveHeader*> taken;
  {
    // Taking the lock waits for a mixing callback in progress to end.
    AudioLock lock(d);
    taken.swap(d->queue);
    // Otherwise the next buffer written would start playing partway in.
    d->position = 0;
  }
  // Runs after the lock is released, so callbacks do not hold up the audio thread. Each header is
  // marked before the first callback, as one callback may look at the others.
  for (WaveHeader* h : taken) MarkReturned(h);
  for (WaveHeader* h : taken) d->callback(d, h, d->user);
}

bool SdlWaveClose(WaveOut* device) {
  // Closing waits for the audio thread to finish, which would be this very thread when called from
  // the callback. The caller must close the device later.
  if (tMixing == device) return false;
  SdlWave* d = Of(device);
  SdlWaveReset(d);
  // After this Mix no longer runs for the device, so it can be deleted; the other way round, the
  // audio thread could still be using it.
  SDL_CloseAudioDevice(d->sdlDevice);
  delete d;
  return true;
}

}  // namespace

const BackendOps& Sdl() {
  static const BackendOps ops{
      .kind = Backend::Sdl,
      .init = SdlInit,
      .now = SdlNow,
      .wait = SdlWaitForMessage,
      .poll = SdlPoll,
      .createWindow = SdlCreateWindow,
      .destroyWindow = SdlDestroyWindow,
      .present = SdlPresent,
      .screenSize = SdlScreenSize,
      .getClipboard = SdlGetClipboard,
      .setClipboard = SdlSetClipboard,
      .messageBox = SdlMessageBox,
      .quitting = SdlQuitting,
      .localTime = SdlLocalTime,
      .sleep = SdlSleep,
      .waveDeviceCount = SdlWaveDeviceCount,
      .waveOpen = SdlWaveOpen,
      .waveWrite = SdlWaveWrite,
      .waveReset = SdlWaveReset,
      .waveClose = SdlWaveClose,
  };
  return ops;
}

}  // namespace backend
}  // namespace win
