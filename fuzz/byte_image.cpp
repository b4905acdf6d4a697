// Arbitrary bytes as a byte image file, loaded into a fresh picture and into one whose buffer it may reuse.
#include <cstdint>

#include "framework/lists/b_array.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("byte-image");
  fuzz_tree::WriteTree(data, size, {"DATA1/input.til"});
  CBArray fresh;
  fresh.Load("DATA1\\input.til");
  CBArray reused;
  if (reused.Init(4, 4, 4)) reused.Load("DATA1\\input.til");
  return 0;
}
