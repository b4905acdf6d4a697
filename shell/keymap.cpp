// The key map's lookup and free routine.
#include "shell/keymap.h"

#include "framework/text_input.h"
#include "framework/vp_list.h"

KMDef* FindKMDef(CVPList* list, uint8_t key, const CTextInput* input) {
  if (!list) return nullptr;
  uint8_t held = 0;
  if (input && input->IsShiftDown()) held |= kKMShift;
  if (input && input->IsCtrlDown()) held |= kKMCtrl;
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    auto* def = static_cast<KMDef*>(list->GetList()[i]);
    if (def && def->Key == key && (def->Modifiers & (kKMShift | kKMCtrl)) == held) return def;
  }
  return nullptr;
}

void DeleteKeymap(CVPList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<KMDef*>(list->GetList()[i]);
  delete list;
}
