// A character's morale: spending it on rolls, keeping its categories in step
// with its total, adding to it and showing it.
#include "data/characters/pc_morale.h"

#include <cmath>

#include "data/characters/pc_object.h"
#include "framework/lists/fixed_array.h"
#include "framework/text/messages.h"

namespace {

// Keeps a character's morale as a 16-bit total beside an array of 16-bit categories that should
// sum to it. Spending lowers the total alone, so the categories run ahead until Update trims them
// back. Add calls Update before it raises one category and the total together, while Clear zeroes
// both. Display prints the stored values without reconciling them first.
int16_t* Categories(CPCObject* character) { return static_cast<int16_t*>(character->MoraleCategories->data); }

}  // namespace

// Returns the points spent, 0 when there is no morale. At 10 percent, a morale of 255 gives 25.5,
// cut to 25 and then limited by MaxPerUse; a morale of 7 gives 0.7, so a single point is spent
// instead.
int CPCMorale::Use(CPCObject* character) const {
  if (!character || character->Morale < 1) return 0;
  int spend = static_cast<int>(PercentPerUse * character->Morale * 0.01);
  if (spend < 1) {
    character->Morale = static_cast<int16_t>(character->Morale - 1);
    return 1;
  }
  if (spend > MaxPerUse) spend = MaxPerUse;
  character->Morale = static_cast<int16_t>(character->Morale - spend);
  return spend;
}

int CPCMorale::Update(CPCObject* character) {
  if (!character || !character->MoraleCategories) {
    PrintMessage("ERROR (CPCMorale::Update): Missing parameter");
    return 0;
  }
  CFixedArray* array = character->MoraleCategories;
  if (!array->data) {
    PrintMessage("ERROR (CPCMorale::Update): List not initialized");
    return 0;
  }
  int16_t* c = Categories(character);
  // The sum runs in 32 bits: sixteen-bit categories may add up past 32767.
  int32_t sum = 0;
  for (uint32_t i = 0; i < array->count; ++i) sum += c[i];
  const int32_t total = character->Morale;
  if (sum == total) return 1;
  if (sum < total) {
    PrintMessage("ERROR (CPCMorale::Update): Categories less than total; resetting total");
    // Only the lower bound needs a clamp, as the sum is below a 16-bit total here.
    character->Morale = static_cast<int16_t>(sum < INT16_MIN ? INT16_MIN : sum);
    return 0;
  }
  int32_t excess = sum - total;
  // The share each positive category gives up. Categories 50 and 30 with a total of 60 give 0.25:
  // the first loses 13, the second would lose 8 but only 7 of the excess remain, leaving 37 and
  // 23.
  const float ratio = 1.0f - static_cast<float>(total) / static_cast<float>(sum);
  for (uint32_t i = 0; i < array->count && excess > 0; ++i) {
    if (c[i] < 1) continue;
    int32_t take = static_cast<int32_t>(std::trunc(static_cast<float>(c[i]) * ratio + 0.5f));
    if (take > excess) take = excess;
    if (take < 1) take = 1;
    if (take > c[i]) take = c[i];
    c[i] = static_cast<int16_t>(c[i] - take);
    excess -= take;
  }
  // Rounding down can leave a remainder, which is taken from the first positive categories. With
  // 6, 6, 6 and a total of 14, the loop above takes 1 each and this one takes the last point,
  // giving 4, 5, 5.
  for (uint32_t i = 0; i < array->count && excess > 0; ++i) {
    if (c[i] < 1) continue;
    int32_t take = c[i] < excess ? c[i] : excess;
    c[i] = static_cast<int16_t>(c[i] - take);
    excess -= take;
  }
  // Reached only with a negative total, since positive categories can otherwise cover the whole
  // excess.
  if (excess > 0) {
    PrintMessage("ERROR (CPCMorale::Update): Could not reduce category morale to match total; resetting total to 0");
    character->Morale = 0;
    return 0;
  }
  return 1;
}

// A cap of 0 or less means no limit. Having no room under the cap counts as success and changes
// nothing.
int CPCMorale::Add(CPCObject* character, int32_t category, int16_t amount, int16_t cap) {
  Update(character);
  if (!character || !character->MoraleCategories || !character->MoraleCategories->data) return 0;
  const int32_t count = static_cast<int32_t>(character->MoraleCategories->count);
  if (category < 0 || category >= count) {
    PrintMessage("ERROR (CPCMorale::Add): Category out of range (selection %d, range 0-%d)", category, count);
    return 0;
  }
  if (amount < 1) {
    PrintMessage("ERROR (CPCMorale::Add): Amount must be 1 or greater (given: %d)", amount);
    return 0;
  }
  int16_t* c = Categories(character);
  int32_t add = amount;
  if (cap > 0) {
    if (c[category] > cap) return 1;
    // With the category at 40 and a cap of 50, an amount of 20 is cut to 10, and the total rises
    // by the same 10.
    if (add > cap - c[category]) add = cap - c[category];
  }
  if (add < 1) return 1;
  // Both stores saturate rather than wrap.
  int32_t value = c[category] + add;
  c[category] = static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value);
  int32_t total = character->Morale + add;
  character->Morale = static_cast<int16_t>(total > INT16_MAX ? INT16_MAX : total);
  PrintMessage("You have gained %d points of morale (category %d)", add, category);
  return 1;
}

// A missing character or category list is not an error here; a list without data is.
int CPCMorale::Display(CPCObject* character) {
  if (!character || !character->MoraleCategories) return 1;
  if (!character->MoraleCategories->data) {
    PrintMessage("ERROR (CPCMorale::Display): List not initialized");
    return 0;
  }
  PrintMessageNNL("Morale: %d", character->Morale);
  if (character->Morale >= 1) {
    const int16_t* c = Categories(character);
    for (uint32_t i = 0; i < character->MoraleCategories->count; ++i) PrintMessageNNL(i == 0 ? " (%d" : " %d", c[i]);
    PrintMessageNNL(")");
  }
  PrintNewLine();
  return 1;
}

// Succeeds without a category list, clearing just the total.
int CPCMorale::Clear(CPCObject* character) {
  if (!character) {
    PrintMessage("ERROR (CPCMorale::Use): Missing parameter");
    return 0;
  }
  character->Morale = 0;
  if (character->MoraleCategories && character->MoraleCategories->data) {
    int16_t* c = Categories(character);
    for (uint32_t i = 0; i < character->MoraleCategories->count; ++i) c[i] = 0;
  }
  return 1;
}
