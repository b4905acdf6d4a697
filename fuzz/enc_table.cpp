// Arbitrary bytes as "enctab1.dat", picks of every mode drawn from it and the table freed.
#include <cstdint>

#include "data/maps/enc_table.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("enc-table");
  fuzz_tree::WriteTree(data, size, {"DATA1/enctab1.dat"});
  ClearPrintedLines();
  SeedRandom(1);
  CGEncTable* table = nullptr;
  if (LoadEncTable(&table, 1, 1)) {
    for (int i = 0; i < 16; ++i) table->Pick(static_cast<uint8_t>(i % 3));
    table->DecCount();
    table->GetEntry(table->GetEntryCount() - 1);
  }
  delete table;
  ClearPrintedLines();
  return 0;
}
