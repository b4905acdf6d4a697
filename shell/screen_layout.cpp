// Creating the text displays and placing them and the map views in the main window.
#include <cmath>
#include <cstdint>
#include <new>

#include "framework/lists/b_array_set.h"
#include "framework/text/messages.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "shell/game_services.h"
#include "shell/game_ui.h"

namespace {

// Products of configured sizes are worked out in 64 bits and kept in range,
// so a silly main.cfg cannot overflow them.
int32_t ClampToInt32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Truncates toward zero; a value that is not a number or lies outside int gives 0.
int32_t TruncateToInt32(double v) {
  // The cast is undefined outside int's range, so the check has to come first. Each bound lies one
  // past the range because truncation pulls fractions back in: 2147483647.9 gives 2147483647 and
  // -2147483648.9 gives -2147483648.
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return 0;
  return static_cast<int32_t>(v);
}

int16_t ToI16(int32_t v) {
  // Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

// A font scale of 0 or less counts as 1.
int FontScale(int scale) { return scale < 1 ? 1 : scale; }

// Returns 0 for a missing frame set or when its dimensions cannot be read. The layout routines
// call this first, since pixel sizes are worked out from the frame size. The depth is asked for
// only because GetDims delivers it.
int FrameSize(CBArraySet* frames, int* width, int* height) {
  int depth = 0;
  if (!frames || !frames->GetDims(width, height, &depth)) return 0;
  return 1;
}

}  // namespace

// Gives the display its window, position and size and then its line buffer, and returns 1 only
// when the buffer was made. The display stays the caller's on failure, so the caller decides
// whether to delete it.
int CGameUI::InitTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows, int lines) {
  if (!display) return 0;
  // Sizes of 0 or less fail the creation; they are never handed on.
  if (columns < 1 || rows < 1 || lines < 1 || columns > INT16_MAX || rows > INT16_MAX || lines > INT16_MAX) return 0;
  // A position out of 16-bit range is pulled to the nearest end, while a size out of range has
  // already been refused above. The casts of the sizes below therefore lose nothing.
  display->SetWindow(gMainWindow, ToI16(x), ToI16(y));
  display->SetSize(static_cast<int16_t>(columns), static_cast<int16_t>(rows));
  return display->InitBuffer(static_cast<int16_t>(lines)) ? 1 : 0;
}

// Lets the displays share one font step. While FontStep is 0, the font is chosen from FontSpec or
// the default, and the step found is kept; later displays then ask directly for the fallback font
// of that step. A failed choice leaves FontStep as it was, so the next display tries the full
// choice again.
int CGameUI::SelectDisplayFont(CTextDisplay* display, int scale) {
  if (!display) return 0;
  scale = FontScale(scale);
  if (FontStep) return display->SetFallbackFont(FontStep, scale);
  int step = 0;
  int result = FontSpec ? display->SetFont(FontSpec, scale, &step) : display->SetDefaultFont(scale, &step);
  if (result) FontStep = static_cast<uint8_t>(step);
  return result;
}

// Builds the main display and the input bound to it, stopping with 0 at the first step that fails.
// Objects already made stay in MainTD and KeyInput; nothing is deleted here. KeyInput becomes the
// current input only after every step has succeeded.
int CGameUI::CreateMainTD() {
  MainTD = new (std::nothrow) CTextDisplay();
  if (!MainTD) return 0;
  KeyInput = new (std::nothrow) CTextInput(MainTD);
  if (!KeyInput) return 0;
  if (!InitTextDisplay(MainTD, TDPosX, TDPosY, TDColumns, TDRows, TDBuffer)) return 0;
  if (!SelectDisplayFont(MainTD, FontSize)) return 0;
  if (TDAuto) MainTD->AutoTextSize(0, 0);
  MainTD->SetPauseCallback(TextDisplayPause, 0);
  MainTD->hasCaret = 1;
  MainTD->CreateCaret();
  SetCurrentInput(KeyInput);
  return 1;
}

// Unlike the main display, this one starts at 0, 0 and is sized automatically in every case, not
// just when a setting asks for it. On failure FSTD keeps the object made so far.
int CGameUI::CreateFSTD() {
  FSTD = new (std::nothrow) CTextDisplay();
  if (!FSTD) return 0;
  if (!InitTextDisplay(FSTD, 0, 0, FSColumns, FSRows, FSBuffer)) return 0;
  if (!SelectDisplayFont(FSTD, FSFontSize)) return 0;
  FSTD->AutoTextSize(0, 0);
  if (!FSTD->CreateAttributes()) return 0;
  // It owns the caret whenever it is the current display.
  FSTD->hasCaret = 1;
  return 1;
}

// The buffer holds exactly as many lines as the sidebar has rows. A failure leaves SBTD null,
// which the positioning and repainting code tests for, so the game can run without a sidebar.
int CGameUI::CreateSBTD() {
  SBTD = new (std::nothrow) CTextDisplay();
  if (!SBTD) return 0;
  if (!InitTextDisplay(SBTD, SBPosX, SBPosY, SBColumns, SBRows, SBRows) || !SelectDisplayFont(SBTD, SBFontSize) ||
      !SBTD->CreateAttributes()) {
    delete SBTD;
    SBTD = nullptr;
    return 0;
  }
  return 1;
}

// Builds the party roster at the right edge of the window, level with its top. It returns 1
// without doing anything when the roster is off, and on a failed creation or placement it leaves
// PartyDisplay null. Scale must be settled beforehand, because the height check uses it.
int CGameUI::PDispSetup() {
  if (!PDispOn) return 1;
  int fw = 0, fh = 0;
  if (!FrameSize(FrameSet, &fw, &fh)) {
    PrintMessage("ERROR (PDispSetup): Frameset not created");
    return 0;
  }
  if (PDispColumns == 0) PDispColumns = 11;
  if (PDispFontSize == 0) PDispFontSize = 2;
  int max = GetPartyMax(Game);
  // 0 rows means one per possible party member, and more than that is cut: with a maximum of 8,
  // both 0 and 12 become 8, while 4 stays. A maximum of 0 ends in a failed creation, since
  // InitTextDisplay refuses 0 rows.
  if (PDispRows == 0 || PDispRows > max) PDispRows = static_cast<uint8_t>(max);
  int clientW = 0, clientH = 0;
  if (!AGetClientSize(&clientW, &clientH)) {
    PrintMessage("ERROR (PDispSetup): Could not get screen size");
    return 0;
  }
  // Dropping the earlier roster first lets the setup run again without leaking it; deleting a null
  // pointer does nothing.
  delete PartyDisplay;
  PartyDisplay = new (std::nothrow) CTextDisplay();
  if (!PartyDisplay || !InitTextDisplay(PartyDisplay, PDispX, PDispY, PDispColumns, PDispRows, max) ||
      !SelectDisplayFont(PartyDisplay, PDispFontSize) || !PartyDisplay->CreateAttributes()) {
    delete PartyDisplay;
    PartyDisplay = nullptr;
    return 0;
  }
  // The character size depends on the font just selected, so the display is first created at the
  // old PDispX and moved once the width is known. With a client width of 1024 and 11 columns of 16
  // pixels, it starts at 1024 - 176 = 848.
  uint16_t charW = 0, lineH = 0;
  PartyDisplay->GetCharSize(&charW, &lineH);
  PDispX = ToI16(clientW - PDispColumns * static_cast<int32_t>(charW));
  // A roster as wide as the window or wider is given up rather than cut off: 176 pixels in a
  // window of 176 give 0, which already fails.
  if (PDispX < 1) {
    delete PartyDisplay;
    PartyDisplay = nullptr;
    return 0;
  }
  PartyDisplay->Move(PDispX, 0);
  if (lineH > 0) {
    // Counts the text lines that fit beside the overhead view. 11 cells of 16 pixels at scale 2
    // are 352 pixels high, so lines of 32 pixels leave room for 11 rows.
    int64_t fit = static_cast<int64_t>(ScreenCellsY) * Scale * fh / lineH;
    // The row count is only ever lowered. A fit of 0 leaves it alone, because a display needs at
    // least one row, and a fit below PDispRows is sure to survive the cast to 8 bits.
    if (PDispRows > fit && fit >= 1) {
      PDispRows = static_cast<uint8_t>(fit);
      PartyDisplay->Resize(PDispColumns, PDispRows);
    }
  }
  return 1;
}

int CGameUI::TileRationScale() {
  int fw = 0, fh = 0;
  if (!FrameSize(FrameSet, &fw, &fh)) {
    PrintMessage("ERROR (TileRationScale): Frameset not created");
    return 0;
  }
  int sw = 0, sh = 0;
  AGetScreenSize(&sw, &sh);
  // A frame dimension of 0 yields 0 here, which avoids the division and also counts as no usable
  // scale below.
  int32_t sx = fw > 0 ? TruncateToInt32(static_cast<double>(sw) * ScaleRatioX / fw) : 0;
  int32_t sy = fh > 0 ? TruncateToInt32(static_cast<double>(sh) * ScaleRatioY / fh) : 0;
  // The width's scale only when it is the smaller; else the height's. A
  // negative ratio gives a negative scale, which is never taken.
  if (sx > 0 && sx < sy)
    Scale = sx;
  else if (sy > 0)
    Scale = sy;
  return 1;
}

// Works out the pixel size of the overhead view and its place in the client area. Scale has to be
// final before this runs, and GetDisplayPosition depends on the sizes stored here.
int CGameUI::SetPosition() {
  int fw = 0, fh = 0;
  if (!FrameSize(FrameSet, &fw, &fh)) {
    PrintMessage("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  int cw = 0, ch = 0;
  if (!AGetClientSize(&cw, &ch)) {
    PrintMessage("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  MapDisplayWidth = ClampToInt32(static_cast<int64_t>(ScreenCellsX) * Scale * fw);
  MapDisplayHeight = ClampToInt32(static_cast<int64_t>(ScreenCellsY) * Scale * fh);
  // The ratio shares out the space left over: a client width of 1024 and a view of 704 leave 320,
  // so 0.5 gives 160 and 1.0 puts the view at the right edge. A negative ratio keeps the position
  // already set. A view larger than the window makes the free space, and so the position, negative
  // or 0.
  if (ScreenPosRelX >= 0.0f) ScreenPosX = TruncateToInt32((static_cast<double>(cw) - MapDisplayWidth) * ScreenPosRelX);
  if (ScreenPosRelY >= 0.0f) ScreenPosY = TruncateToInt32((static_cast<double>(ch) - MapDisplayHeight) * ScreenPosRelY);
  return 1;
}

// Finds where a picture of the given size must start to be centred on the overhead view.
// SetPosition has to run first, since a view size of 0 is refused. Either output pointer may be
// null when only one coordinate is wanted.
int CGameUI::GetDisplayPosition(int* x, int* y, int width, int height) {
  if (MapDisplayWidth == 0 || MapDisplayHeight == 0) {
    PrintMessage("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  // With the view at 160 and 704 wide, a picture 640 wide starts at 160 + 32 = 192. A picture
  // wider than the view starts to its left, but the result is held at 0 so that it never starts
  // outside the window.
  int64_t px = ScreenPosX + (static_cast<int64_t>(MapDisplayWidth) - width) / 2;
  int64_t py = ScreenPosY + (static_cast<int64_t>(MapDisplayHeight) - height) / 2;
  if (x) *x = px < 0 ? 0 : ClampToInt32(px);
  if (y) *y = py < 0 ? 0 : ClampToInt32(py);
  return 1;
}

// Computes TDAutoY even when TDAuto is off, because TDSBAutoPosition places the sidebar by it and
// so must run afterwards. With 11 cells of 16 pixels at scale 2 and the view at 0, the view ends
// at 352 and TDAutoY is (176 + 1) * 2 = 354.
int CGameUI::TextAutoPosition() {
  int fw = 0, fh = 0;
  if (!FrameSize(FrameSet, &fw, &fh)) {
    PrintMessage("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  // One scaled pixel row below the bottom of the overhead view.
  TDAutoY = ClampToInt32((static_cast<int64_t>(ScreenCellsY) * fh + 1) * Scale + ScreenPosY);
  if (TDAuto) {
    TDPosY = TDAutoY;
    if (MainTD) MainTD->Move(ToI16(TDPosX), ToI16(TDAutoY));
  }
  return 1;
}

// Aligns the sidebar with the right edge of the client area and with the row found by
// TextAutoPosition. The stored positions are updated even when there is no sidebar object.
int CGameUI::TDSBAutoPosition() {
  if (!SBAuto) return 1;
  int clientW = 0;
  if (!AGetClientSize(&clientW, nullptr)) {
    PrintMessage("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  // Without a sidebar (its creation failed) it takes no room at the right edge.
  uint16_t charW = 0, lineH = 0;
  if (SBTD) SBTD->GetCharSize(&charW, &lineH);
  // 20 columns of 16 pixels in a client width of 1024 give 704. With no sidebar charW is still 0,
  // so x is the full client width.
  int32_t x = ClampToInt32(static_cast<int64_t>(clientW) - static_cast<int64_t>(SBColumns) * charW);
  SBAutoX = SBPosX = x;
  SBPosY = TDAutoY;
  if (SBTD) SBTD->Move(ToI16(x), ToI16(TDAutoY));
  return 1;
}

// Sets PDispFits, which decides whether the map views repaint the roster, by comparing the right
// edge of the current view with PDispX. It must run again after a change of view, scale or
// position. Without a roster there is nothing to decide and PDispFits is left as it was.
int CGameUI::TDPDispAutoAdjust() {
  if (!PartyDisplay) return 1;
  int64_t right = 0;
  if (UIControl && UIControl->UIMode == kUIModeFirstPerson) {
    if (!FPDisplay) {
      PrintMessage("ERROR (TDPDispAutoAdjust): FP display not created");
      return 0;
    }
    // The first-person view sits where its creation centred it.
    int x = ScreenPosX, y = ScreenPosY;
    int width = ClampToInt32(static_cast<int64_t>(FPImageWidth) * FPScale);
    int height = ClampToInt32(static_cast<int64_t>(FPImageHeight) * FPScale);
    // The size test keeps GetDisplayPosition from printing its error; until the view size is
    // known, the picture is taken to start at the view's own position.
    if (MapDisplayWidth != 0 && MapDisplayHeight != 0) GetDisplayPosition(&x, &y, width, height);
    right = static_cast<int64_t>(x) + width;
  } else {
    int fw = 0, fh = 0;
    if (!FrameSize(FrameSet, &fw, &fh)) {
      PrintMessage("ERROR (TDPDispAutoAdjust): Frameset not created");
      return 0;
    }
    right = ScreenPosX + static_cast<int64_t>(Scale) * ScreenCellsX * fw;
  }
  // The comparison is strict: a view ending at 848 does not fit beside a roster that starts at
  // 848.
  PDispFits = right < PDispX ? 1 : 0;
  return 1;
}
