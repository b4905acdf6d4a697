// Windows and their messages: the handle types, message and key codes, the
// back end's start-up, window classes and windows, the message queue,
// painting, caret, key state, clipboard and message box.
#pragma once

#include <cstdint>
#include <string>

namespace win {

struct Window;
using HWND = Window*;
using HINSTANCE = void*;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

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
// Chooses the back end from DRELM_BACKEND ("headless", or "sdl" and unset for
// a window) and the headless settings from DRELM_INPUT, DRELM_OUT,
// DRELM_SCREEN, DRELM_TIME. Called once, lazily, by the first call that needs
// it; a failed start prints one line on the standard error and is not tried
// again by later calls (tests may call it again after ResetForTest).
bool InitBackend();
Backend GetBackend();
// Text of the last back-end start failure (no display, no font ...).
const char* BackendError();

// ---- window class and windows --------------------------------------------
bool RegisterClass(HINSTANCE instance, const char* className, WNDPROC proc, bool whiteBackground);
bool IsClassRegistered(HINSTANCE instance, const char* className);
// Creates a top-level window at (0, 0). Full screen takes the primary screen's
// size. The client area is the given size (there is no frame to subtract).
HWND CreateWindowEx(HINSTANCE instance, const char* className, const char* title, bool fullScreen, int width,
                    int height);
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

// ---- caret -----------------------------------------------------------------
bool CreateCaret(HWND hwnd, int width, int height);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
bool ShowCaret(HWND hwnd);
bool HideCaret(HWND hwnd);

// ---- keyboard state --------------------------------------------------------
// Negative when the key is down (as the messages delivered so far say).
short GetKeyState(int virtualKey);

// ---- clipboard and message box ---------------------------------------------
bool OpenClipboard();
bool CloseClipboard();
// The clipboard's plain text; false when it holds none.
bool GetClipboardText(std::string* text);
bool SetClipboardText(const char* text);
int MessageBox(const char* text, const char* caption);

}  // namespace win
