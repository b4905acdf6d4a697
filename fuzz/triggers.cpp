// Arbitrary bytes as a trigger list "triglist1.dat" and its trigger save "trigsave1.dat": the list loaded onto a
// map's quality map with its zones, the save applied to it, written back and applied again.
#include <cstdint>

#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "world/maps/q_map.h"
#include "world/saves/trigger_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("triggers");
  fuzz_tree::WriteTree(data, size, {"DATA1/triglist1.dat", "save/Default1/trigsave1.dat"});
  ClearPrintedLines();
  CQMap qmap;
  if (!qmap.Init(24, 16, 16)) abort();
  CVPList* zones = nullptr;
  CVPIList* list = LoadTriggerList(1, 1, &qmap, &zones);
  if (list) {
    if (LoadSavedTriggerList(1, 1, list, &qmap) && SaveTriggerList(1, 2, list, &qmap))
      LoadSavedTriggerList(1, 2, list, &qmap);
    FreeTriggerList(list);
  }
  FreeTriggerZoneList(zones);
  ClearPrintedLines();
  return 0;
}
