// Stand-in for the effects and powers that the turn cycle asks for: the power
// of an effect and the saving throw, without their messages or criticals,
// until effects and powers are built whole.
#include "data/effect_standin.h"
#include "data/object_defs.h"
#include "data/placed_objects.h"
#include "framework/random.h"
#include "framework/vp_list.h"
#include "world/game.h"

CGPower* CGame::GetEffectPower(uint16_t effectID) {
  if (!Effects || effectID < 1 || effectID > Effects->GetSize()) return nullptr;
  auto* effect = static_cast<CGEffect*>(Effects->Get(effectID));
  if (!effect || effect->Type != CGEffect::kPower) return nullptr;
  return static_cast<CGPower*>(effect->RefObject);
}

int32_t CGame::GetPowerSave(CGPower* power, uint8_t saveType, CGCreature* creature, CPCObject* character) {
  if (!power || !creature) return 0;
  if (power->SaveType != 0) saveType = power->SaveType;
  int index = 0;
  int8_t bonusKind = 0;
  switch (saveType) {
    case 1:
      index = 1;
      bonusKind = 4;
      break;
    case 2:
      index = 0;
      bonusKind = 5;
      break;
    case 3:
      index = 2;
      bonusKind = 6;
      break;
    default:
      return 0;
  }
  const int32_t value = creature->Def ? creature->Def->Saves[index] : 0;
  int32_t result = value + RandomInt(1, 100);
  if (character) result += GetPCRollBonus(bonusKind, character);
  return result;
}
