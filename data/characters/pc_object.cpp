// The player character's construction, initialisation and what it owns.
#include "data/characters/pc_object.h"

#include <new>

#include "data/characters/class_def.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/b_list.h"
#include "framework/lists/fixed_array.h"
#include "framework/lists/word_array.h"

namespace {

// Builds, replaces and frees the objects a player character owns. Init makes the new creature, its
// definition and the inventory before it drops the old ones, so a failed call leaves the character
// as it was.
constexpr uint8_t kPCAIMode = 9;

}  // namespace

CPCObject::~CPCObject() {
  delete Spells;
  delete Inventory;
  delete MoraleCategories;
  delete PointCMs;
  delete Resistances;
  if (Creature) {
    delete Creature->Def;
    // The creature's destructor must not find a pointer to the definition just freed.
    Creature->Def = nullptr;
  }
  delete Creature;
  delete Vehicle;
  delete FlagList;
  if (ownsClass_) delete Class;
}

int CPCObject::Init() {
  auto* def = new (std::nothrow) CGCreatureDef;
  if (!def) return 0;
  def->AIMode = kPCAIMode;
  auto* creature = new (std::nothrow) CGCreature;
  if (!creature) {
    delete def;
    return 0;
  }
  creature->Init(0, def);
  auto* inventory = new (std::nothrow) CGInventory;
  if (!inventory) {
    delete def;
    delete creature;
    return 0;
  }
  if (Creature) delete Creature->Def;
  delete Creature;
  delete Inventory;
  Creature = creature;
  Inventory = inventory;
  return 1;
}

void CPCObject::SetOwnedClass(CGClassDef* classDef) {
  // Passing the class already owned keeps it; null leaves the character with no class and no
  // ownership.
  if (ownsClass_ && Class != classDef) delete Class;
  Class = classDef;
  ownsClass_ = classDef != nullptr;
}
