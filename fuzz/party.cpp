// Arbitrary bytes as a save's "party.dat" and its members' files, loaded as the party of a fresh game and freed.
#include <cstdint>

#include "framework/text/messages.h"
#include "fuzz/fuzz_tree.h"
#include "world/game.h"
#include "world/party/party_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_tree::InTree tree("party");
  fuzz_tree::WriteTree(data, size,
                       {"save/Default1/party.dat", "save/Default1/pc.dat", "save/Default1/pc2.dat",
                        "save/Default1/pc3.dat"});
  ClearPrintedLines();
  {
    CGame game;
    CVPList* party = game.LoadParty();
    // The active character is a member: the list frees it.
    if (party) game.ActivePC = nullptr;
    FreePartyList(party);
  }
  ClearPrintedLines();
  return 0;
}
