// The bitmap conversion and the image viewer.
#include "commands/image_tools.h"

#include <cstring>
#include <memory>
#include <string>

#include "display/ba_display.h"
#include "framework/lists/b_array.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

// Shared by the preview and both display calls, so a converted image appears at the size of its
// preview: 100 by 50 pixels cover 400 by 200.
constexpr int kPreviewScale = 4;

// A line typed after the prompt lines; empty when nothing was typed.
std::string AskName(const char* prompt) {
  PrintMessageLines(prompt);
  // The text is copied at once, so later prompts can't change the name the caller holds.
  const char* answer = GetInputString(0);
  return answer ? std::string(answer) : std::string();
}

}  // namespace

// The caller owns the returned image and must delete it.
CBArray* LoadBitmapFile(const char* path) {
  win::Bitmap bitmap;
  if (!win::LoadBitmapFile(path, &bitmap)) return nullptr;
  win::StretchDIBits(gMainWindow, 0, 0, bitmap.width * kPreviewScale, bitmap.height * kPreviewScale,
                     bitmap.pixels.get(), bitmap.width, bitmap.height);
  // Always 4 bytes a pixel, whatever the file's depth: that is what is read in.
  auto image = std::make_unique<CBArray>();
  // Until both calls have succeeded the bitmap keeps the pixels and frees them on the early
  // return. The release below must follow directly, or two owners would free the same block.
  if (!image->SetDims(bitmap.width, bitmap.height, 4) || !image->Attach(bitmap.pixels.get())) return nullptr;
  bitmap.pixels.release();  // the image owns them now
  return image.release();
}

// A failure returns to the question; only an empty name ends the loop, and the result is 1 in
// either case.
int UIBitmapConversion() {
  PrintMessage("*** Bitmap Conversion ***");
  for (;;) {
    std::string name = AskName("Enter filename (no extension)\n> ");
    if (name.empty()) break;
    PrintMessageNNL("Converting bitmap ... ");
    std::string bmp = name + ".bmp";
    std::unique_ptr<CBArray> image(LoadBitmapFile(bmp.c_str()));
    if (!image) {
      PrintMessage("ERROR: Could not convert %s", bmp.c_str());
      continue;
    }
    PrintMessage("DONE");
    // The preview stays up until a key is pressed; the window is redrawn before the converted
    // image is shown.
    PressAnyKey();
    ARedrawWindow();
    ASendPaint();
    PrintMessageNNL("Displaying converted image ... ");
    // Saving comes after a successful display: when the image can't be shown, no ".til" file is
    // written.
    if (!DisplayCBArray(image.get(), 0, 0, kPreviewScale)) {
      PrintMessage("ERROR: Could not display");
      continue;
    }
    PrintMessage("DONE");
    std::string til = name + ".til";
    if (!image->Save(til.c_str())) PrintMessage("ERROR: Could not save converted image");
  }
  return 1;
}

int UIImageViewer() {
  PrintMessage("*** Image Viewer ***");
  for (;;) {
    std::string name = AskName("Enter filename or <return> to exit\n> ");
    if (name.empty()) break;
    // A fresh image each round, so nothing of the one before carries over and its memory is freed
    // at the end of the turn.
    CBArray image;
    if (!image.Load(name.c_str())) {
      PrintMessage("ERROR: Could not load %s", name.c_str());
      continue;
    }
    if (!DisplayCBArray(&image, 0, 0, kPreviewScale)) PrintMessage("ERROR: Could not display image");
  }
  return 1;
}
