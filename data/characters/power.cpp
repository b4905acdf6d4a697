// CGPower: what a power owns and its chance roll.
#include "data/characters/power.h"

#include "framework/random.h"
#include "script/script_file.h"

// Frees what a power owns and rolls its chance. IDRanges holds either an array of pairs or a
// script, and IDRangesKind selects how it is freed, so both setters release the old content first
// and then set pointer and kind together.
CGPower::~CGPower() {
  delete[] Name;
  delete[] PMessage;
  FreeIDRanges();
}

void CGPower::FreeIDRanges() {
  if (IDRangesKind == kRangesPairs)
    delete[] static_cast<uint16_t*>(IDRanges);
  else if (IDRangesKind == kRangesScript)
    FreeScript(static_cast<CVPIList*>(IDRanges));
  IDRanges = nullptr;
  IDRangesKind = kRangesNone;
  IDRangeCount = 0;
}

void CGPower::SetIDRanges(uint16_t* pairs, uint16_t count) {
  FreeIDRanges();
  if (!pairs) return;
  IDRanges = pairs;
  IDRangesKind = kRangesPairs;
  IDRangeCount = count;
}

void CGPower::SetScript(CVPIList* script) {
  FreeIDRanges();
  if (!script) return;
  IDRanges = script;
  IDRangesKind = kRangesScript;
}

int CGPower::RollChance() const { return RandomInt(1, 100) <= Chance ? 1 : 0; }
