// The engine's window-system interface: a window with a message queue, timers,
// caret, clipboard, message box, a software frame with scaled bitmap and
// fixed-pitch text drawing, local time, files and dynamic libraries. Two back
// ends sit behind it: SDL2 (a real window) and headless (a virtual clock and a
// scripted input queue, used by the tests).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace win {

struct Window;
struct Font;
using HWND = Window*;
using HFONT = Font*;
using HINSTANCE = void*;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// Message numbers keep the values the engine's data and plug-ins know.
enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_TIMER = 0x0113,
  WM_USER = 0x0400,
};

// Virtual-key codes. Letters are their capital ASCII codes, digits '0'..'9'.
enum : UINT {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F12 = 0x7B,
  VK_OEM_1 = 0xBA,       // ;:
  VK_OEM_PLUS = 0xBB,    // =+
  VK_OEM_COMMA = 0xBC,   // ,<
  VK_OEM_MINUS = 0xBD,   // -_
  VK_OEM_PERIOD = 0xBE,  // .>
  VK_OEM_2 = 0xBF,       // /?
  VK_OEM_3 = 0xC0,       // `~
  VK_OEM_4 = 0xDB,       // [{
  VK_OEM_5 = 0xDC,       // \|
  VK_OEM_6 = 0xDD,       // ]}
  VK_OEM_7 = 0xDE,       // '"
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;  // milliseconds of the back end's clock
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- start-up of the back end -------------------------------------------
enum class Backend { Sdl, Headless };
// Chooses the back end from DRELM_BACKEND (and the headless settings from
// DRELM_INPUT, DRELM_OUT, DRELM_SCREEN, DRELM_TIME). Called once, lazily, by
// the first call that needs it; tests may call it again after ResetForTest.
bool InitBackend();
Backend GetBackend();
// Text of the last back-end start failure (no display, no font ...).
const char* BackendError();

// ---- window class and windows --------------------------------------------
bool RegisterClass(HINSTANCE instance, const char* className, WNDPROC proc, bool whiteBackground);
bool IsClassRegistered(HINSTANCE instance, const char* className);
// Creates a top-level window at (0, 0). Full screen takes the primary screen's
// size. The client area is the given size (there is no frame to subtract).
HWND CreateWindowEx(HINSTANCE instance, const char* className, const char* title, bool fullScreen,
                    int width, int height);
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
bool GetClientRect(HWND hwnd, int* width, int* height);
void GetScreenSize(int* width, int* height);
const char* GetWindowTitle(HWND hwnd);

// ---- messages --------------------------------------------------------------
// Waits for the next message of the thread; 0 for WM_QUIT, else 1.
int GetMessage(MSG* msg);
// 1 and the next message when one is ready now, without waiting; 0 otherwise.
int PeekMessage(MSG* msg);
void TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// ---- painting --------------------------------------------------------------
bool InvalidateRect(HWND hwnd, bool erase);
bool RedrawWindow(HWND hwnd);  // invalidate and erase the whole client area
// Begin/end painting: marks the window as painted (validates it).
bool BeginPaint(HWND hwnd);
bool EndPaint(HWND hwnd);
bool ValidateRect(HWND hwnd);

// ---- timers ----------------------------------------------------------------
bool SetTimer(HWND hwnd, uintptr_t id, uint32_t milliseconds);
bool KillTimer(HWND hwnd, uintptr_t id);

// ---- drawing into the client frame ----------------------------------------
// The frame is the client area as 32-bit BGRX pixels, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB in memory order B, G, R, X
};
const Frame* GetFrame(HWND hwnd);
// Draws a bottom-up 32-bit BGRX buffer of srcW x srcH pixels stretched into the
// destination rectangle; the buffer's first row lands on the bottom row.
// 0 when there is no window, else 1.
int StretchDIBits(HWND hwnd, int x, int y, int dstW, int dstH, const void* bits, int srcW, int srcH);
bool FillRect(HWND hwnd, int x, int y, int w, int h, COLORREF colour);
bool InvertRect(HWND hwnd, int x, int y, int w, int h);

// ---- fonts and text --------------------------------------------------------
struct TextMetrics {
  int height = 0;        // cell height in pixels
  int aveCharWidth = 0;  // cell width of every glyph of a fixed-pitch face
  int maxCharWidth = 0;
  int ascent = 0;
  int descent = 0;
  bool fixedPitch = false;
  std::string faceName;  // the installed face it maps to
};
// A face by name and cell height (and width, 0 for the face's own). Returns
// null when the name maps to no installed face.
HFONT CreateFont(int height, int width, bool bold, const char* faceName);
void DeleteFont(HFONT font);
// The stock fixed-pitch fonts (owned by the platform; DeleteFont ignores them).
enum : int { ANSI_FIXED_FONT = 11, SYSTEM_FIXED_FONT = 16 };
HFONT GetStockFont(int which);
bool GetTextMetrics(HFONT font, TextMetrics* metrics);
// Draws one line of 8-bit text in a fixed-pitch cell grid: each character takes
// aveCharWidth x height pixels painted in the background colour, the glyph on top.
bool TextOut(HWND hwnd, HFONT font, int x, int y, const char* text, int length, COLORREF fg, COLORREF bg);

// ---- caret -----------------------------------------------------------------
bool CreateCaret(HWND hwnd, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);

// ---- keyboard state --------------------------------------------------------
// Negative when the key is down (as the messages delivered so far say).
short GetKeyState(int virtualKey);

// ---- clipboard, message box, errors ---------------------------------------
bool OpenClipboard();
bool CloseClipboard();
// The clipboard's plain text; false when it holds none.
bool GetClipboardText(std::string* text);
bool SetClipboardText(const char* text);
int MessageBox(const char* text, const char* caption);
// The text of the last system error of this thread (errno for file calls).
int GetLastError();
void SetLastError(int code);
bool FormatSystemError(int code, char* buffer, size_t size);

// ---- time ------------------------------------------------------------------
struct LocalTime {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
void GetLocalTime(LocalTime* time);
uint32_t GetTickCount();  // milliseconds since start, virtual when headless
void Sleep(uint32_t milliseconds);

// ---- files and directories --------------------------------------------------
// Maps an engine path ('\' separators, letters in any case) to a host path:
// '\' becomes '/', and each component that does not exist as spelled is
// replaced by the single entry of its directory that differs only in case.
std::string MapPath(const char* enginePath);
// fopen through MapPath. Text mode ("r" without 'b') strips a CR before LF.
// Only a regular file opens (a link counts as its target): a directory, FIFO,
// device or socket fails at once, without waiting, as a missing file does.
FILE* OpenFile(const char* enginePath, const char* mode);
bool FileExists(const char* enginePath);
bool IsDirectory(const char* enginePath);
bool IsSymbolicLink(const char* enginePath);
// Replaces an existing destination; both ends must be regular files (or not
// yet exist, for the destination).
bool CopyFile(const char* source, const char* destination);
bool DeleteFile(const char* path);
bool MoveFile(const char* oldName, const char* newName);
bool CreateDirectory(const char* path);
bool RemoveDirectory(const char* path);
struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isSymbolicLink = false;
  uint64_t size = 0;
};
// Entries of a directory matching a pattern with '*' and '?' (case-insensitive),
// "." and ".." included as the system lists them. False when it cannot be listed.
// The order is fixed: "." and "..", then the names regardless of case. A name
// holding a '\' is not listed (an engine path cannot name it). isDirectory
// follows a link; isSymbolicLink tells the link itself.
bool ListDirectory(const char* directory, const char* pattern, std::vector<DirEntry>* entries);
// True when `path` is `directory` or lies below it, links resolved; the tail
// of `path` need not exist yet.
bool IsPathInside(const char* path, const char* directory);
// Bulk reading for the data-file scanners, which would otherwise take a stream
// one locked character at a time: the bytes a read stream holds in its buffer
// now (an empty buffer is refilled first; false at the end of the file or on
// an error, with the stream's flags set as a read sets them), and the step
// past n of them. The bytes are exactly what getc would return next, so every
// other stdio call still works on the stream. Neither call locks it.
bool PeekStreamBuffer(FILE* stream, const char** begin, const char** end);
void SkipStreamBuffer(FILE* stream, size_t n);
// feof without the lock.
bool IsStreamAtEnd(FILE* stream);

// ---- dynamic libraries -----------------------------------------------------
void* LoadLibrary(const char* path);
void* GetProcAddress(void* library, const char* name);
bool FreeLibrary(void* library);
const char* LibraryError();

// ---- wave output -----------------------------------------------------------
// A device plays the buffers written to it one after another and hands each
// finished buffer back through its callback. In the SDL back end every device
// is an SDL audio device with its own mixing callback; headless, a device is
// virtual: its buffers end on the virtual clock and what they played is logged.
struct WaveFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 22050;
  uint16_t blockAlign = 1;
  uint16_t bitsPerSample = 8;
};
struct WaveHeader {
  enum : uint32_t { kDone = 1, kPrepared = 2, kBeginLoop = 4, kEndLoop = 8, kInQueue = 16 };
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t bytesRecorded = 0;
  // The owner's word and the device's flags are shared with the audio thread;
  // each is one 32-bit value read and written whole.
  std::atomic<uint32_t> user{0};
  std::atomic<uint32_t> flags{0};
  uint32_t loops = 0;
  WaveHeader* next = nullptr;
  uintptr_t reserved = 0;
};
struct WaveOut;
using HWAVEOUT = WaveOut*;
// Called for every buffer that has played, or that WaveOutReset took back:
// on the audio thread in the SDL back end, on the engine thread when headless
// and from WaveOutReset. kDone is set and kInQueue cleared before the call,
// and the device never touches the header after it. The callback may write
// the same buffer again (WaveOutWrite) but must not reset or close the device.
using WaveCallback = void (*)(HWAVEOUT, WaveHeader* header, void* user);
// 0 when there is no output device at all.
uint32_t WaveOutGetNumDevs();
// A device for a PCM format (8 or 16 bits, 1 to 8 channels); `name` labels
// what it plays in the log. Null when no device takes the format.
HWAVEOUT WaveOutOpen(const WaveFormat& format, WaveCallback callback, void* user, const char* name = nullptr);
bool WaveOutPrepareHeader(HWAVEOUT device, WaveHeader* header);
// Fails while the buffer is queued: the device may still read it.
bool WaveOutUnprepareHeader(HWAVEOUT device, WaveHeader* header);
// Queues a prepared buffer that is not already queued.
bool WaveOutWrite(HWAVEOUT device, WaveHeader* header);
// Takes back every queued buffer through the callback. When it returns, no
// callback of the device is running and none of its buffers is queued.
bool WaveOutReset(HWAVEOUT device);
// Resets the device, then closes it; the handle is gone.
bool WaveOutClose(HWAVEOUT device);
// Headless: one line for every buffer that ended, in the order they ended:
// "NAME: BYTES bytes, START-END ms" (virtual times), with ", stopped" added
// for a buffer cut short by WaveOutReset.
std::vector<std::string> WaveOutLog();
void WaveOutClearLog();
// Test hooks: the number of devices the headless back end reports (1 at
// start), and a switch that opens SDL devices even on the headless back end.
void WaveOutSetHeadlessDevices(uint32_t count);
void WaveOutForceSdl(bool force);

// ---- headless driver --------------------------------------------------------
// What the snapshot's .txt holds: the lines the player can read and page back through.
using SnapTextProvider = std::vector<std::string> (*)();
void SetSnapTextProvider(SnapTextProvider provider);
// Writes NAME.png and NAME.txt into the output directory (headless only).
bool Snap(const char* name);
// Writes the client frame as a PNG file.
bool WritePng(const char* hostPath, const Frame& frame);

namespace headless {
// A fresh headless back end for a unit test: no window, no timers, clock at
// the start time, no script. Virtual start time "HH:MM:SS.mmm".
void ResetForTest(const char* startTime = "12:00:00.000", int screenW = 1024, int screenH = 768);
// Script text in the DRELM_INPUT format.
bool LoadScript(const std::string& text);
// Delivers a message at a virtual time (ms since start); hwnd may be any value.
void InjectMessage(uint32_t atMs, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void InjectKey(uint32_t atMs, UINT virtualKey);
uint32_t Now();
void SetOutputDir(const char* dir);
void SetClipboard(const char* text, bool holdsText = true);
// Limits that end a runaway run.
void SetLimits(uint64_t maxMessages, uint64_t maxVirtualMs);
// Makes the next window creations fail (to test a failing start).
void FailWindowCreation(bool fail);
}  // namespace headless

}  // namespace win
