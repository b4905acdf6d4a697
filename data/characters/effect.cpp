// CGEffect: what an effect owns.
#include "data/characters/effect.h"

#include "data/characters/power.h"
#include "data/record_list.h"
#include "framework/lists/word_list.h"
#include "framework/text/messages.h"

// Frees what an effect owns and looks effects up by kind. Type alone tells what the untyped
// RefObject points to, so both the freeing and the lookup test it before they cast.
CGEffect::~CGEffect() {
  FreeRefObject();
  delete[] Message;
}

// Type must still be the one the object was made under, so a caller changes Type only after this
// call.
void CGEffect::FreeRefObject() {
  if (!RefObject) return;
  if (Type == kEffectPower)
    delete static_cast<CGPower*>(RefObject);
  else if (Type == kEffectMulti)
    delete static_cast<CWORDList*>(RefObject);
  else
    PrintMessage("ERROR (CGEffect destructor): No delete for ref object with game ID %d", Type);
  RefObject = nullptr;
}

CGPower* GetEffectPowerDef(const CGEffect* effect) { return effect ? effect->GetPower() : nullptr; }

int GetEffectByGID(CGEffect** out, CGEffect* effect, uint16_t kind, CVPList* effects) {
  if (!out) {
    PrintMessage("ERROR (GetEffectByGID): Missing param(s)");
    return 0;
  }
  *out = nullptr;
  if (!effect) return 1;
  if (effect->Type == kind) {
    *out = effect;
    return 1;
  }
  if (effect->Type != kEffectMulti) return 1;
  auto* ids = static_cast<CWORDList*>(effect->RefObject);
  if (!ids) {
    PrintMessage("ERROR (GetEffectByGID): MULTI effect missing list");
    return 0;
  }
  if (!ids->values) {
    PrintMessage("ERROR (GetEffectByGID): MULTI effect missing list array");
    return 0;
  }
  // The search goes one level deep: a listed MULTI effect is compared by its own Type but not
  // opened, so lists naming each other cannot loop.
  for (int16_t i = 0; i < ids->count; ++i) {
    auto* listed = RecordAt<CGEffect>(effects, ids->values[i]);
    if (listed && listed->Type == kind) {
      *out = listed;
      return 1;
    }
  }
  return 1;
}
