// Sound sets: the SSET.dat loader, aliases, the ring of slots, and playing by ID and mode.
#include "framework/media/sound_set.h"

#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "framework/debug.h"
#include "framework/files/file_utils.h"
#include "framework/lists/vpi_list.h"
#include "framework/media/wave_player.h"
#include "framework/text/messages.h"

namespace {

// True when a slot of the set holds the player.
bool HeldInSet(CVPIList* set, const CWavePlayer* player) {
  for (int32_t pos = 0; pos < set->GetSize(); ++pos)
    if (set->Get(pos) == player) return true;
  return false;
}

// CVPIList::Add, which overwrites the oldest slot of a full ring; a player
// pushed out that way is destroyed unless another slot (an alias) still
// holds it.
int AddToSet(CVPIList* set, uint16_t id, CWavePlayer* player) {
  CWavePlayer* old = static_cast<CWavePlayer*>(set->Get(set->GetRotatingPos()));
  if (!set->Add(id, player)) return 0;
  if (old && old != player && !HeldInSet(set, old)) delete old;
  return 1;
}

// The sound set file is read word by word: the first word of a line decides,
// numbers are read as the C library's scanf reads them.
class SoundSetScanner {
 public:
  explicit SoundSetScanner(std::string text) : text_(std::move(text)) {}

  bool Word(std::string* word) {
    SkipSpace(true);
    if (at_ >= text_.size()) return false;
    const size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    word->assign(text_, start, at_ - start);
    return true;
  }

  void SkipLine() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    if (at_ < text_.size()) ++at_;
  }

  // "%d" (sameLine false) or a number on what is left of the line. The
  // blanks before a missing number are consumed, the word after it is not.
  bool Number(long long* value, bool sameLine) {
    SkipSpace(!sameLine);
    size_t p = at_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
    long long v = 0;
    for (; p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])); ++p)
      if (v < (1LL << 40)) v = v * 10 + (text_[p] - '0');
    at_ = p;
    *value = negative ? -v : v;
    return true;
  }

 private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void SkipSpace(bool newlines) {
    while (at_ < text_.size() && IsSpace(text_[at_]) && (newlines || text_[at_] != '\n')) ++at_;
  }

  std::string text_;
  size_t at_ = 0;
};

// "%hu": the number as an unsigned short, wrapping as the C library does.
uint16_t AsSoundID(long long value) { return static_cast<uint16_t>(static_cast<unsigned long long>(value)); }

bool ReadWholeFile(const std::string& path, std::string* text) {
  FILE* file = CheckedFOpen(path.c_str(), "r");
  if (!file) return false;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) text->append(chunk, n);
  std::fclose(file);
  return true;
}

// What the loader does with one line; false ends the load with an error.
bool LoadSoundSetLine(SoundSetScanner& in, const std::string& word, const char* directory, CVPIList** set) {
  long long a = 0, b = 0;
  if (word == "SS:") {
    if (!in.Number(&a, false)) return false;
    // A second "SS:" starts the set over; the first one's players would
    // otherwise be lost with their devices open.
    DeleteSoundSet(*set);
    *set = new (std::nothrow) CVPIList;
    if (!*set || a < 0 || a > INT32_MAX || !(*set)->Init(static_cast<int32_t>(a), 0)) return false;
    in.SkipLine();
  } else if (word == "S:") {
    if (!*set) return false;
    if (!in.Number(&a, false)) return true;  // go on from the word that follows
    const int first = AsSoundID(a);
    int last = first;
    if (in.Number(&b, true)) last = AsSoundID(b);
    for (int id = first; id <= last; ++id)
      if (!LoadSoundToSet(*set, static_cast<uint16_t>(id), directory)) return false;
    in.SkipLine();
  } else if (word == "ALIAS:") {
    if (!*set) {
      PrintMessage("ERROR (LoadCreateSoundSet, Alias): The soundset has not been created");
      return false;
    }
    if (!in.Number(&a, false) || !in.Number(&b, false)) {
      PrintMessage("ERROR (LoadCreateSoundSet, Alias): Argument underrun");
      return false;
    }
    const int alias = static_cast<int>(a), target = static_cast<int>(b);
    CWavePlayer* player = target == static_cast<uint16_t>(target) && target != 0
                              ? static_cast<CWavePlayer*>((*set)->GetByID(static_cast<uint16_t>(target)))
                              : nullptr;
    if (!player) {
      PrintMessage("ERROR (LoadCreateSoundSet, Alias): Could not get target %d for alias %d", target, alias);
      return false;
    }
    if (!AddToSet(*set, static_cast<uint16_t>(alias), player)) {
      PrintMessage("ERROR (LoadCreateSoundSet, Alias): Could not add object for alias %d", alias);
      return false;
    }
    in.SkipLine();
  } else {
    in.SkipLine();  // "#" comments and every other line
  }
  return true;
}

}  // namespace

int LoadSoundToSet(CVPIList* set, uint16_t id, const char* directory) {
  if (!set || !directory) return 0;
  const std::string path = std::string(directory) + "\\" + std::to_string(id) + ".wav";
  CWavePlayer* player = new (std::nothrow) CWavePlayer;
  if (!player) return 0;
  if (!player->Load(path.c_str()) || !player->Open() || !AddToSet(set, id, player)) {
    delete player;
    return 0;
  }
  return 1;
}

CVPIList* LoadCreateSoundSet(const char* directory, const char* fileName) {
  DebugPrint("Loading sound definitions");
  if (!directory || !fileName) return nullptr;
  std::string text;
  if (!ReadWholeFile(std::string(directory) + "\\" + fileName, &text) || text.empty()) return nullptr;
  SoundSetScanner in(std::move(text));
  CVPIList* set = nullptr;
  std::string word;
  while (in.Word(&word)) {
    if (!LoadSoundSetLine(in, word, directory, &set)) {
      DeleteSoundSet(set);
      return nullptr;
    }
  }
  return set;
}

CVPIList* LoadScenarioSoundSet(int dataSet) {
  const std::string directory = "DATA" + std::to_string(dataSet);
  return LoadCreateSoundSet(directory.c_str(), "SSET.dat");
}

CWavePlayer* LoadCreateSound(const char* path) {
  CWavePlayer* player = new (std::nothrow) CWavePlayer;
  if (!player) return nullptr;
  if (!player->Load(path) || !player->Open()) {
    delete player;
    return nullptr;
  }
  return player;
}

void DeleteSoundSet(CVPIList* set) {
  if (!set) return;
  for (int32_t pos = 0; pos < set->GetSize(); ++pos) {
    CWavePlayer* player = static_cast<CWavePlayer*>(set->Get(pos));
    if (!player) continue;
    for (int32_t later = pos + 1; later < set->GetSize(); ++later)
      if (set->Get(later) == player && !set->Remove(later))
        PrintMessage("ERROR (DeleteSoundSet): Could not remove alias at list pos %d", later);
    delete player;
  }
  delete set;
}

int DeleteSoundByID(CVPIList* set, uint16_t id) {
  if (!set || id == 0) return 0;
  int32_t pos = 0;
  if (!set->GetPosByID(id, &pos)) return 0;
  CWavePlayer* player = static_cast<CWavePlayer*>(set->Get(pos));
  if (!player) return 0;
  for (int32_t i = 0; i < set->GetSize(); ++i)
    if (set->Get(i) == player) set->Remove(i);
  delete player;
  return 1;
}

int FreeSound(CWavePlayer* player) {
  if (!player) return 0;
  delete player;
  return 1;
}

CWavePlayer* GetSoundByID(CVPIList* set, uint16_t id) {
  if (!set || id == 0) return nullptr;
  return static_cast<CWavePlayer*>(set->GetByID(id));
}

int PlaySoundByID(CVPIList* set, uint16_t id, int mode) {
  if (id == 0) return 1;
  CWavePlayer* player = GetSoundByID(set, id);
  if (!player) return 0;
  return PlaySoundMode(player, mode);
}

int PlaySoundObj(CWavePlayer* player, int mode) {
  if (!player) return 1;
  return PlaySoundMode(player, mode);
}

int PlaySoundMode(CWavePlayer* player, int mode) {
  if (!player) return 0;
  switch (mode & 0xFF) {
    case kSoundAsync: return player->Play(0, 0);
    case kSoundContinual: return player->Play(0, 1);
    case kSoundStop: return player->Stop();
    case kSoundUSync: return player->Play(1, 0);
    case kSoundPollDone: return player->PollDone();
    case kSoundWait: player->Wait(60000, 100); return 1;
    default:
      if (!player->Play(1, 0)) return 0;
      player->Wait(60000, 100);
      return 1;
  }
}
