// CGEffect: what an effect owns.
#include "data/effect.h"

#include "data/power.h"
#include "framework/messages.h"
#include "framework/word_list.h"

// Frees the object behind RefObject by the class that Type stands for, then the message text, so
// Type must not change while an object is attached.
CGEffect::~CGEffect() {
  FreeRefObject();
  delete[] Message;
}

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
