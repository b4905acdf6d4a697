// The sound test's loop.
#include "commands/sound_test.h"

#include <cstdint>

#include "data/decimal_text.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

void PrintSoundMenu() {
  static const char* const kLines[] = {
      "RETURN: Play",      "ESCAPE: Exit",      "A: Play Asynchronous", "S: Play Synchronous",
      "C: Play Continual", "X: Stop Continual", "I: Select ID",         "L: Load data ID",
  };
  for (const char* line : kLines) PrintMessage("%s", line);
}

int AskNumber(const char* question) {
  PrintMessageNNL("%s", question);
  return DecimalToInt(GetInputString(0));
}

// Owns the loaded sound set and frees it in the destructor, which covers each return of
// UISoundTest. Play and Stop pass set_ on unchecked, so a successful Load must come before them.
class SoundTest {
 public:
  ~SoundTest() { Unload(); }

  // Overwrites set_ without freeing it, so a set that is already loaded must go through Unload
  // first.
  bool Load(int dataSet) {
    set_ = LoadScenarioSoundSet(dataSet);
    if (!set_) PrintMessage("Could not create sound set");
    return set_ != nullptr;
  }
  // A continual sound is stopped first: its player must not be freed while
  // the device still loops it.
  void Unload() {
    if (!set_) return;
    if (continual_) PlaySoundByID(set_, continual_, kSoundStop);
    continual_ = 0;
    DeleteSoundSet(set_);
    set_ = nullptr;
  }
  void Play(const char* what, int mode) {
    PrintMessage("%s", what);
    if (!PlaySoundByID(set_, selected_, mode)) {
      PrintMessage("Could not play sound object");
      return;
    }
    // Reached only when the sound started, so a failed play never marks an ID as looping.
    if (mode == kSoundContinual) continual_ = selected_;
    PrintMessage("Done");
  }
  void Stop() {
    PrintMessage("Stopping continual...");
    if (!PlaySoundByID(set_, selected_, kSoundStop)) {
      PrintMessage("Could not stop sound object");
      return;
    }
    // Stop acts on the selected ID, not the remembered one. If 3 loops and 5 is then selected, X
    // stops 5, continual_ stays 3, and Unload still stops 3.
    if (continual_ == selected_) continual_ = 0;
    PrintMessage("Done");
  }
  void Select(int number) { selected_ = static_cast<uint16_t>(number); }

 private:
  CVPIList* set_ = nullptr;
  // Starts at 1 so that RETURN has a sound to play before any ID is chosen; the selection survives
  // loading another set.
  uint16_t selected_ = 1;
  // ID of the continual sound that Unload must stop; 0 means none.
  uint16_t continual_ = 0;
};

}  // namespace

int UISoundTest() {
  PrintMessage("*** Sound Test ***");
  SoundTest test;
  if (!test.Load(1)) return 1;
  PrintSoundMenu();
  for (;;) {
    // The cast turns a negative key value into a very large one, which the range check below then
    // skips.
    uint32_t key = static_cast<uint32_t>(WaitInputKey());
    if (key == 0 || key == win::VK_ESCAPE) break;
    // 13 is Return and 88 is 'X', the lowest and highest keys the switch handles.
    if (key < 13 || key > 88) continue;
    switch (key) {
      case win::VK_RETURN: test.Play("Playing...", kSoundSync); break;
      case 'S': test.Play("Playing synchronous...", kSoundSync); break;
      case 'A': test.Play("Playing asynchronous...", kSoundAsync); break;
      case 'C': test.Play("Playing continual...", kSoundContinual); break;
      case 'X': test.Stop(); break;
      case 'I': test.Select(AskNumber("ID? ")); break;
      case 'L': {
        int dataSet = AskNumber("Data ID? ");
        PrintMessage("Loading ...");
        // The old set goes first because Load replaces the pointer. If the new set fails to load
        // there is nothing left to play, so the test ends.
        test.Unload();
        if (!test.Load(dataSet)) return 1;
        PrintMessage("Done");
        break;
      }
      default: break;
    }
  }
  return 1;
}
