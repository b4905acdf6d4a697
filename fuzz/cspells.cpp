// Arbitrary bytes as "cspells.dat", its spells loaded, listed and looked up, and freed.
#include <cstdint>

#include "data/characters/c_spell_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

// Runs one input through the spell list's load, listing, lookups and free; a rejected load skips
// straight to the cleanup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Must come before WriteTree, which empties DATA1 and save under whatever directory is current.
  fuzz_tree::InTree tree("cspells");
  fuzz_tree::WriteTree(data, size, {"DATA1/cspells.dat"});
  ClearPrintedLines();
  CGCSpellList* list = LoadCSpellList(1);
  if (list) {
    const uint16_t ids[] = {1, 2, 3, 7};
    ListCSpells(list, ids, 4, 100);
    GetListedCSpell(list, ids, 4, 100, 1);
    FindCSpellByName(list, ids, 4, 100, "Heal");
    GetKnownCSpell(list, ids, 4, 100, 2);
    FreeCSpellList(list);
  }
  ClearPrintedLines();
  return 0;
}
