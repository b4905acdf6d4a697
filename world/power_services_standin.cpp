// Stand-in for the services of later Parts that creatures, effects and powers
// call: the visual effects (they only play their sound), the party (nobody is
// found without one), running a loaded script (recorded), using a location's
// trigger and the attack on a cell (its no-target case). Each goes when its
// own Part is built.
#include "framework/messages.h"
#include "world/game.h"

int CGame::ShowTileFX(uint16_t type, uint16_t sound, int32_t, int32_t) {
  if (type == 0 && sound == 0) return 1;
  if (sound) PlaySoundEffect(sound, 0);
  return 1;
}

int CGame::ShowPartyFX(uint16_t type, uint16_t sound) { return ShowTileFX(type, sound, PartyX, PartyY); }

int CGame::FXCircleIteratorStdFX(int32_t, int32_t, int32_t, uint8_t, const void* fxDef) { return fxDef ? 1 : 0; }

CPCObject* CGame::GetLivePM(int32_t) { return nullptr; }
CPCObject* CGame::GetPMAtPos(int32_t, int32_t) { return nullptr; }
int CGame::SwapActivePM(CPCObject*) { return 1; }

int CGame::RunLoadedScript(CVPIList* script, uint8_t mode, uint8_t) {
  ScriptRunLog.emplace_back(0, mode);
  return script ? 1 : 0;
}

int CGame::UseLocationTrigger() { return 1; }

int CGame::AttackAt(int32_t x, int32_t y, uint8_t) {
  AnimateMissile(PartyX, PartyY, x, y, 0);
  PrintMessage("--MISS");
  PlaySoundEffect(MissSound, 0);
  return 2;
}
