// CTextInput: keyboard messages, key waits, simple text entry, the line
// editor and the stepwise string entry.
#include "framework/text/text_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"

namespace {

// Turns keyboard messages into single keys or characters and builds key waits, line entry, a line
// editor and a stepwise entry on them. HandleMessage delivers through PostKey or PostChar into one
// slot made of key, isCharacter and keyReady. What gets there depends on inputState: with 1 a
// virtual-key code, with 2 a character or an editing key, with 0 nothing. The blocking calls pump
// messages until the slot fills or a quit is requested, then put the state back to 0; the stepwise
// calls leave it at 2 from CGetStringInit to CGetStringEnd. Without a display the text is still
// edited, just not shown.
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kCtrlV = 22;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kCtrlBackspace = 127;
constexpr uint32_t kIgnoredKey = 255;

bool IsPrintable(uint32_t c) { return c >= 32 && c <= 126; }

bool IsSeparator(char c) { return c == ' ' || c == '/' || c == '\\'; }

// Keys that text entry takes as keys rather than as the characters they type:
// Page Up ... Delete, and F1 ... F12.
bool IsEntryVirtualKey(win::WPARAM vk) { return (vk >= 33 && vk <= 46) || (vk >= win::VK_F1 && vk <= win::VK_F12); }

// Stops at max even when no terminator stands before it. max must not be negative, since the cast
// to size_t would make it huge; the callers raise it to 0 first.
size_t BoundedLength(const char* text, int max) {
  size_t n = 0;
  while (n < static_cast<size_t>(max) && text[n]) ++n;
  return n;
}

// Keeps keepLine set while text is printed over characters that follow it.
class KeepLineScope {
 public:
  // The flag is saved as found, so one that was already set outlives the scope. With on false
  // nothing changes. The display must not be null.
  KeepLineScope(CTextDisplay* display, bool on) : mDisplay(display), mSaved(display->keepLine) {
    if (on) display->SetKeepLine(1);
  }
  ~KeepLineScope() { mDisplay->SetKeepLine(mSaved); }

 private:
  CTextDisplay* mDisplay;
  uint8_t mSaved;
};

}  // namespace

CTextInput::CTextInput(CTextDisplay* textDisplay) : display(textDisplay) {}

int CTextInput::HandleMessage(win::UINT message, win::WPARAM wParam) {
  switch (message) {
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS: {
      if (!display) return 1;
      int ok = message == win::WM_SETFOCUS ? display->CreateCaret() : display->DestroyCaret();
      if (!ok) {
        display->Print("UI ERROR:", 1, 0);
        display->Print(gLastErrorText, 1, 0);
      }
      return 1;
    }
    case win::WM_PAINT:
      // The mode handler repaints its views as well.
      if (display) display->Redraw();
      return 0;
    case win::WM_KEYDOWN:
      if (wParam == win::VK_SHIFT) {
        shiftDown = 1;
        return 1;
      }
      if (wParam == win::VK_CONTROL) {
        ctrlDown = 1;
        return 1;
      }
      // Scroll-back is tested before inputState, so Page Up and Page Down scroll even during a key
      // wait or text entry and are not delivered as keys, although IsEntryVirtualKey would accept
      // them.
      if (wParam == win::VK_PRIOR || wParam == win::VK_NEXT) {
        if (display) display->ScrollBackPages(wParam == win::VK_PRIOR ? -1 : 1);
        return 1;
      }
      if ((wParam == win::VK_UP || wParam == win::VK_DOWN) && ctrlDown) {
        if (display) display->ScrollBack(wParam == win::VK_UP ? -1 : 1);
        return 1;
      }
      if (wParam == kIgnoredKey) return 1;
      // While one key is awaited, the key press itself is the answer. During text entry only
      // editing keys are delivered here; the others set charPending and arrive with WM_CHAR. When
      // idle, 0 leaves the key to other handlers.
      switch (inputState) {
        case 1: PostKey(static_cast<uint32_t>(wParam)); return 1;
        case 2:
          if (IsEntryVirtualKey(wParam)) {
            PostKey(static_cast<uint32_t>(wParam));
          } else {
            charPending = 1;  // its character message follows
          }
          return 1;
        default: charPending = 0; return 0;
      }
    case win::WM_KEYUP:
      if (wParam == win::VK_SHIFT) shiftDown = 0;
      if (wParam == win::VK_CONTROL) ctrlDown = 0;
      return 1;
    case win::WM_CHAR:
      // Without charPending the character belongs to a key that was already delivered or not
      // wanted. Enter that ended a WaitKey, for example, does not turn up again as character 13 in
      // an entry started right after it.
      if (charPending) PostChar(static_cast<uint32_t>(wParam & 0xFF));
      return 1;
    default: return 0;
  }
}

void CTextInput::PostKey(uint32_t virtualKey) {
  key = virtualKey;
  // The two kinds of code overlap, so key means nothing without this flag: 46 is Delete as a
  // virtual key but '.' as a character, and 37 is the left arrow or '%'.
  isCharacter = 0;
  keyReady = 1;
  charPending = 0;
}

void CTextInput::PostChar(uint32_t character) {
  key = character;
  isCharacter = 1;
  keyReady = 1;
  charPending = 0;
}

void CTextInput::ResetDisplayPauseCount() {
  if (display) display->ResetPauseCount();
}

bool CTextInput::PumpUntilKey() {
  // Clearing keyReady first drops a key that was delivered before the wait began. A quit wins even
  // over a key that arrived in the same pump.
  keyReady = 0;
  while (!keyReady && !AIsQuitting()) APumpMessage();
  if (AIsQuitting()) return false;
  keyReady = 0;
  return true;
}

uint32_t CTextInput::WaitKey() {
  ResetDisplayPauseCount();
  inputState = 1;
  bool got = PumpUntilKey();
  inputState = 0;
  return got ? key : 0;
}

// Starts a wait that does not block: the caller keeps the messages flowing and asks PollKey. The
// state stays 1 until PollKey takes a key, and a second key pressed before that replaces the
// first.
void CTextInput::BeginKeyWait() {
  inputState = 1;
  keyReady = 0;
}

int CTextInput::PollKey(uint32_t* keyOut) {
  if (!keyReady) return 0;
  keyReady = 0;
  inputState = 0;
  if (keyOut) *keyOut = key;
  return 1;
}

// Does not set inputState itself. It has to be 2 already, as CGetStringInit leaves it, or no
// characters are delivered.
int CTextInput::WaitEntryKey(uint32_t* keyOut, uint8_t* isCharacterOut) {
  if (!PumpUntilKey()) return 2;
  if (keyOut) *keyOut = key;
  if (isCharacterOut) *isCharacterOut = isCharacter;
  return 1;
}

int CTextInput::GetString(char* buffer, int max, int showExisting) {
  if (!buffer) return 1;
  if (max < 0) max = 0;
  ResetDisplayPauseCount();
  inputState = 2;
  int length = 0;
  if (showExisting) {
    // What stands in the buffer counts only up to max: the buffer holds max + 1 bytes.
    length = static_cast<int>(BoundedLength(buffer, max));
    if (length > 0 && display) display->Print(buffer, 0, length);
  }
  // Entry ends by itself once max characters are in, without Enter and without a new line on the
  // display. With max 1 the first printable character completes it. A quit keeps what was typed so
  // far and also returns 1.
  while (length < max) {
    if (!PumpUntilKey()) break;
    if (!isCharacter) continue;
    if (key == kEnter) {
      if (display) display->NewLine();
      break;
    }
    if (key == kBackspace) {
      if (length > 0) {
        --length;
        if (display) display->EraseBack(1);
      }
    } else if (key == kEscape) {
      if (display) display->EraseBack(length);
      length = 0;
    } else if (IsPrintable(key)) {
      buffer[length++] = static_cast<char>(key);
      if (display) display->PutChar(static_cast<char>(key));
    }
  }
  buffer[length] = 0;
  inputState = 0;
  return 1;
}

int CTextInput::EditString(char* buffer, int max, const uint8_t* options) {
  if (!buffer) return 1;
  if (max < 0) max = 0;
  ResetDisplayPauseCount();
  inputState = 2;
  bool insert = options && options[1];
  // The text is buffer[0 .. pos + tail): pos characters before the cursor and tail characters from
  // it on. Each edit keeps pos + tail at or below max, and the display cursor has to move in step
  // with pos.
  int pos = 0, tail = 0;
  if (options && options[0]) {
    pos = static_cast<int>(BoundedLength(buffer, max));
    if (pos > 0 && display) display->PrintNoWrap(buffer, 0, pos);
  }
  CTextDisplay* td = display;
  // Rewrites the text from the cursor on in the display's ring and redraws it.
  auto rewrite = [&](int n) {
    if (!td || n <= 0) return;
    td->WriteAtCursor(buffer + pos, n);
    td->RedrawFromCursor(n);
  };
  // The editor also ends as soon as the cursor reaches max, whether by typing, pasting, End or the
  // right arrow. No new line is printed then.
  while (pos < max) {
    if (!PumpUntilKey()) break;
    if (!isCharacter) {
      switch (key) {
        case win::VK_END:
          if (tail >= 1) {
            if (td) td->PrintNoWrap(buffer + pos, 0, tail);
            pos += tail;
            tail = 0;
          }
          break;
        case win::VK_HOME:
          if (pos >= 1) {
            if (td) td->CursorBack(pos, 1);
            tail += pos;
            pos = 0;
          }
          break;
        case win::VK_LEFT:
          if (pos >= 1) {
            // The word functions return 0 for a text shorter than two characters, so n has to be
            // checked before the cursor moves.
            int n = ctrlDown ? GetPrevWordLength(buffer, pos + tail, pos) : 1;
            if (n >= 1) {
              if (td) td->CursorBack(n, 1);
              pos -= n;
              tail += n;
            }
          }
          break;
        case win::VK_RIGHT:
          if (tail >= 1) {
            int n = ctrlDown ? GetNextWordLength(buffer, pos + tail, pos) : 1;
            if (n >= 1) {
              n = std::min(n, tail);
              if (td) {
                KeepLineScope keep(td, true);
                td->PrintNoWrap(buffer + pos, 0, n);
              }
              pos += n;
              tail -= n;
            }
          }
          break;
        case win::VK_INSERT:
          if (ctrlDown) {
            insert = !insert;
          } else if (tail >= 1 && pos + tail < max) {
            // The text grows by one, so it must still fit in max characters.
            memmove(buffer + pos + 1, buffer + pos, static_cast<size_t>(tail));
            buffer[pos] = ' ';
            ++tail;
            rewrite(tail);
          }
          break;
        case win::VK_DELETE:
          if (tail >= 1) {
            memmove(buffer + pos, buffer + pos + 1, static_cast<size_t>(tail - 1));
            // The blank wipes the last cell on screen, so the redraw covers the old tail and only
            // then does tail shrink. With "abcde" and pos 2, the buffer becomes "abde ", "de " is
            // redrawn and tail goes from 3 to 2.
            buffer[pos + tail - 1] = ' ';
            rewrite(tail);
            --tail;
          }
          break;
        default: break;
      }
      continue;
    }
    if (key == kEnter) {
      if (tail >= 1 && td) {
        // Only the text before the cursor is the answer, and only it stays on screen.
        td->BlankAtCursor(tail);
        td->RedrawFromCursor(tail);
      }
      if (td) td->NewLine();
      break;
    }
    switch (key) {
      case kBackspace:
        if (pos >= 1) {
          --pos;
          if (tail >= 1) {
            // pos has already dropped by one, so this closes the gap over the deleted character.
            // With "abcde" and pos 3, pos becomes 2, the buffer "abde ", and three cells are
            // rewritten while tail stays 2.
            memmove(buffer + pos, buffer + pos + 1, static_cast<size_t>(tail));
            buffer[pos + tail] = ' ';
            if (td) td->CursorBack(1, 1);
            rewrite(tail + 1);
          } else if (td) {
            td->CursorBack(1, 0);
          }
        }
        break;
      case kCtrlV: {
        char* clip = nullptr;
        int clipLength = 0;
        if (!AGetClipboardText(&clip, &clipLength)) break;
        // Only printable characters are taken, as from the keyboard: a tab or
        // a line end would break the row on screen and the answer.
        std::string pasted;
        for (int i = 0; i < clipLength; ++i) {
          if (IsPrintable(static_cast<unsigned char>(clip[i]))) pasted += clip[i];
        }
        // The clipboard text is the caller's to release once the call has succeeded; pasted holds
        // its own copy by now.
        free(clip);
        int n = std::min(static_cast<int>(pasted.size()), max - pos);
        if (n <= 0) break;
        memcpy(buffer + pos, pasted.data(), static_cast<size_t>(n));
        if (td) {
          KeepLineScope keep(td, tail > 0);
          td->PrintNoWrap(buffer + pos, 0, n);
        }
        pos += n;
        // Pasting overwrites the tail even in insert mode. "XY" pasted into "abcdef" at pos 2
        // gives "abXYef" with pos 4 and tail 2.
        tail = std::max(tail - n, 0);
        break;
      }
      case kEscape:
        if (tail >= 1 && td) {
          td->BlankAtCursor(tail);
          td->RedrawFromCursor(tail);
        }
        tail = 0;
        if (pos >= 1 && td) td->CursorBack(pos, 0);
        pos = 0;
        break;
      // Unlike plain Backspace this does not pull the tail left: the character becomes a blank
      // that joins the tail, so "abcde" with pos 3 turns into "ab de" with pos 2 and tail 3. At
      // the end of the text it just shortens it.
      case kCtrlBackspace:
        if (pos >= 1) {
          --pos;
          if (td) td->CursorBack(1, 0);
          if (tail >= 1) {
            buffer[pos] = ' ';
            ++tail;
          }
        }
        break;
      default:
        if (!IsPrintable(key)) break;
        if (!insert || tail == 0) {
          buffer[pos] = static_cast<char>(key);
          if (td) {
            KeepLineScope keep(td, tail > 0);
            td->PrintNoWrap(buffer + pos, 0, 1);
          }
          ++pos;
          if (tail >= 1) --tail;
        } else if (pos + tail < max) {
          // As with Insert: the text grows by one and must still fit in max.
          memmove(buffer + pos + 1, buffer + pos, static_cast<size_t>(tail));
          buffer[pos] = static_cast<char>(key);
          if (td) {
            KeepLineScope keep(td, true);
            td->PrintNoWrap(buffer + pos, 0, 1);
          }
          // rewrite reads pos by reference, so pos must already be past the new character for the
          // shifted tail to be drawn after it.
          ++pos;
          rewrite(tail);
        }
        break;
    }
  }
  // The terminator goes at the cursor, so whatever is still in the tail is cut off, after a quit
  // as well.
  buffer[pos] = 0;
  inputState = 0;
  return 1;
}

// ---- stepwise entry -------------------------------------------------------------------

int CGetStringInit(char* buffer, int* lengthOut, int showExisting) {
  CTextInput* input = GetCurrentInput();
  if (!buffer || !lengthOut || !input) {
    PrintMessage("ERROR (CGetStringInit): Missing parameter(s)");
    return 0;
  }
  *lengthOut = 0;
  if (input->display) input->display->ResetPauseCount();
  input->SetInputState(2);
  if (showExisting) {
    *lengthOut = static_cast<int>(strlen(buffer));
    if (*lengthOut > 0 && input->display) input->display->Print(buffer, 0, *lengthOut);
  }
  return 1;
}

int CGetStringGetKey(uint32_t* keyOut, uint8_t* isCharacterOut) {
  CTextInput* input = GetCurrentInput();
  if (!keyOut || !isCharacterOut || !input) {
    PrintMessage("ERROR (CGetStringGetKey): Missing parameter(s)");
    return 0;
  }
  return input->WaitEntryKey(keyOut, isCharacterOut);
}

// Returns 2 on Enter, which is the caller's cue to call CGetStringEnd, and 1 for other keys,
// stored or not. The 2 of CGetStringGetKey means a quit instead.
int CGetStringProcessKey(char* buffer, int* length, uint32_t key, uint8_t isCharacter, int bufferSize) {
  CTextInput* input = GetCurrentInput();
  if (!buffer || !length || !input) {
    PrintMessage("ERROR (CGetStringProcessKey): Missing parameter(s)");
    return 0;
  }
  CTextDisplay* td = input->display;
  if (key == kBackspace) {
    if (*length > 0) {
      --*length;
      if (td) td->EraseBack(1);
    }
  } else if (key == kEnter) {
    return 2;
  } else if (key == kEscape) {
    if (td) td->EraseBack(*length);
    *length = 0;
  } else if (isCharacter && IsPrintable(key) && *length >= 0 && *length + 1 < bufferSize) {
    buffer[(*length)++] = static_cast<char>(key);
    if (td) td->PutChar(static_cast<char>(key));
  }
  return 1;
}

int CGetStringEnd(char* buffer, int length) {
  CTextInput* input = GetCurrentInput();
  if (!buffer || !input) {
    PrintMessage("ERROR (CGetStringEnd): Missing parameter(s)");
    return 0;
  }
  buffer[std::max(length, 0)] = 0;
  input->SetInputState(0);
  return 1;
}

// ---- word jumps -----------------------------------------------------------------------------

int GetNextWordLength(const char* text, int length, int position) {
  if (!text || length < 2 || position < 0 || position >= length) return 0;
  int i = position;
  bool passedSeparator = false;
  while (i < length) {
    bool separator = IsSeparator(text[i]);
    if (passedSeparator && !separator) break;
    if (separator) passedSeparator = true;
    ++i;
  }
  return i - position;
}

// Steps back over separators first, then over the word before them: in "ab/cd" position 5 gives 2
// and position 3 gives 3. Position may equal length, because the cursor can stand behind the last
// character.
int GetPrevWordLength(const char* text, int length, int position) {
  if (!text || length < 2 || position < 0 || position > length) return 0;
  int i = position;
  while (i > 0 && IsSeparator(text[i - 1])) --i;
  while (i > 0 && !IsSeparator(text[i - 1])) --i;
  return position - i;
}
