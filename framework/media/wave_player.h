// CWavePlayer: one WAV sound held in memory and played through its own wave-output device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

// The file is taken to have the canonical 44-byte header: the format block at
// bytes 20 to 35 and the samples from byte 44 to the end.
class CWavePlayer {
 public:
  // Bits of a buffer's flag word (the header's user word), shared with the
  // completion callback on the audio thread.
  enum : uint32_t { kLoop = 1, kKeep = 2, kDone = 4 };

  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint8_t deviceOpen = 0;
  win::WaveFormat format;
  win::HWAVEOUT device = nullptr;
  win::WaveHeader* buffer = nullptr;  // the kept or looping buffer, or null

  CWavePlayer() = default;
  ~CWavePlayer();
  CWavePlayer(const CWavePlayer&) = delete;
  CWavePlayer& operator=(const CWavePlayer&) = delete;

  int Load(const char* path);
  int Open();
  int Close();
  int Play(int keep, int loop);
  int Wait(uint32_t timeout, uint32_t poll);
  int PollDone();
  int Stop();

 private:
  static void Completion(win::HWAVEOUT device, win::WaveHeader* header, void* user);
  int FreeHeader(win::WaveHeader* header);
  int FreeCurrent();
  void ReclaimReleased();

  // Fire-and-forget buffers belong to the device while they play; their
  // completion marks them released and they are freed here, on the engine
  // thread, at the next play, stop or close. A kept buffer replaced by the
  // next play while it still plays waits here for its done bit the same way.
  std::vector<win::WaveHeader*> released_;
  std::string name_;  // the file, for the device's log
};
