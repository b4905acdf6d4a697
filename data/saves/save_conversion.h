// The conversion of old saves to the scenario's current save version
// ("DATA%d\saveconv.dat"), and the warning when a save of another version is
// loaded.
#pragma once

#include <cstdint>

class CVPList;

// One command of a conversion block.
struct SaveConvEntry {
  enum : uint16_t { kType = 1, kVerLSize = 2, kInsert = 3 };
  uint16_t Kind = 0;
  char* Text = nullptr;  // owned: the rest of the command's line, or null
  ~SaveConvEntry() { delete[] Text; }
};

// The block of saveconv.dat for saves of the version; null when there is none.
CVPList* LoadSaveConvList(const char* version, uint16_t n);
void FreeSaveConvList(CVPList* list);
// 0 failure, 1 converted (or no such file), 2 converted up to a size
// mismatch. *position: in, the entry after the TYPE entry; out, where the
// walk of the commands stopped.
int ConvertTrigSave(CVPList* list, const char* source, const char* destination, uint16_t number, int32_t* position);
// Converts the trigger saves the list names and copies every other file.
int ConvertSave(CVPList* list, const char* source, const char* destination, const char* target);
// 0 failure, 1 converted (the result is the current game's directory), 2
// cancelled or no save named, 3 nothing to convert.
int CheckConvertSave(const char* saveDir, const char* current, uint16_t n);
// 1 go on, 2 cancel.
int ConfirmSaveVersion(const char* saveDir, const char* current);
