// Arbitrary bytes as a sound set file and its WAV files, loaded onto the headless wave output and freed.
#include <cstdint>

#include "framework/lists/vpi_list.h"
#include "framework/media/sound_set.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  win::headless::ResetForTest();
  win::WaveOutForceSdl(false);
  win::WaveOutSetHeadlessDevices(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("sound-set");
  fuzz_tree::WriteTree(data, size, {"DATA1/SSET.dat", "DATA1/1.wav", "DATA1/2.wav", "DATA1/3.wav"});
  ClearPrintedLines();
  win::WaveOutClearLog();
  DeleteSoundSet(LoadCreateSoundSet("DATA1", "SSET.dat"));
  ClearPrintedLines();
  return 0;
}
