// Sound sets: CVPILists of CWavePlayers keyed by sound ID, loaded from SSET.dat, and the play modes.
#pragma once

#include <cstdint>

class CVPIList;
class CWavePlayer;

// Play modes (the low byte of a mode); any other value plays and waits.
enum : int {
  kSoundSync = 1,
  kSoundAsync = 2,
  kSoundContinual = 3,
  kSoundStop = 4,
  kSoundUSync = 5,
  kSoundPollDone = 6,
  kSoundWait = 7,
};

// A set owns each of its players once; an alias is a second slot holding
// the same player as its target.
int LoadSoundToSet(CVPIList* set, uint16_t id, const char* directory);
CVPIList* LoadCreateSoundSet(const char* directory, const char* fileName);
CVPIList* LoadScenarioSoundSet(int dataSet);
CWavePlayer* LoadCreateSound(const char* path);
void DeleteSoundSet(CVPIList* set);
int DeleteSoundByID(CVPIList* set, uint16_t id);
int FreeSound(CWavePlayer* player);
CWavePlayer* GetSoundByID(CVPIList* set, uint16_t id);
int PlaySoundByID(CVPIList* set, uint16_t id, int mode);
int PlaySoundObj(CWavePlayer* player, int mode);
int PlaySoundMode(CWavePlayer* player, int mode);
