// CStdFX: the standard effect picture drawn into screen cells of the overhead
// display (a mask, a fill, a cross, a pattern or another frame laid over the
// cell's frame), holding the display's animation off while it is in use.
#pragma once

#include <cstdint>
#include <memory>

class CBArray;
class CBArraySet;
class CMDisplay;

class CStdFX {
 public:
  CStdFX() = default;
  ~CStdFX();
  CStdFX(const CStdFX&) = delete;
  CStdFX& operator=(const CStdFX&) = delete;

  // Takes the frame size of the display's frame set, makes the work picture,
  // saves the animation flag and switches the animation off; 0 on failure.
  int Init(CMDisplay* display);
  void SetType(uint8_t newKind) { kind = newKind; }
  void SetColor(uint8_t red, uint8_t green, uint8_t blue);
  void SetValue(uint16_t frameID) { value = frameID; }
  void SetPostMode(uint8_t post) { postMode = post; }
  // Builds the kind's picture from the frame shown in the screen cell and
  // shows it there: the display's answer, 1 for an unknown kind (nothing
  // drawn), 0 without a frame or work picture, or when kinds 6 to 8 name a
  // frame the set lacks.
  int DrawAt(int sx, int sy);
  // Gives the display its saved animation flag back.
  int Restore();

  CMDisplay* display = nullptr;    // not owned
  CBArraySet* frameSet = nullptr;  // not owned
  int16_t frameWidth = 0;
  int16_t frameHeight = 0;
  int16_t frameDepth = 0;
  int16_t frameSize = 0;
  std::unique_ptr<CBArray> work;
  uint8_t* workData = nullptr;
  uint8_t colour[3] = {255, 255, 255};  // blue, green, red
  uint8_t kind = 1;
  uint8_t postMode = 0;  // 0: the kind's own
  uint16_t value = 0;
  uint8_t savedAnimate = 1;

 private:
  bool restored_ = true;
};
