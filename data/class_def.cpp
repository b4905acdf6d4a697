// The class record and the name lookup of a class, race or gender list.
#include "data/class_def.h"

#include "framework/vpi_list.h"

CGClassDef::~CGClassDef() {
  delete[] Name;
  delete[] ItemTypes;
  delete[] Spells;
  delete[] StartSpells;
}

const char* GetClassDefName(CVPIList* list, uint16_t id) {
  if (!list) return "None";
  auto* record = static_cast<CGClassDef*>(list->GetByID(id));
  return record && record->Name ? record->Name : "None";
}

int CGClassDef::IsItemTypeAllowed(uint8_t itemType) const {
  if (!ItemTypes) return 1;
  for (int16_t k = 0; k < ItemTypeCount; ++k)
    if (ItemTypes[k] == itemType) return 1;
  return 0;
}
