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
