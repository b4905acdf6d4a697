// The start string of a map entered from a location: switches by entry side,
// removing the map's creatures and disabling triggers.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/saves/g_trigger.h"

namespace {

// Splits the start string at white space and works through the words in order. A side letter equal
// to the entry side switches on the options after it, which then act on the creature or trigger
// list. The switch stays on for the rest of the string. An unknown word or a failed option ends
// the run with 0, and what earlier options did stays done.
constexpr size_t kMaxToken = 63;
constexpr int kMaxTokens = 64;

// The closing zero counts as a separator, so the last word is stored too. Reading stops at 64
// words and the rest of the text is dropped.
std::vector<std::string> Tokens(const char* text) {
  std::vector<std::string> tokens;
  std::string current;
  for (const char* c = text;; ++c) {
    if (*c == 0 || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
      if (*c == 0 || static_cast<int>(tokens.size()) >= kMaxTokens) break;
    } else {
      current += *c;
    }
  }
  return tokens;
}

int SideOfLetter(const std::string& token) {
  if (token.size() != 1) return -2;
  switch (token[0]) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    case 'U': return 4;
    case 'D': return 5;
    case 'O': return -1;
    default: return -2;
  }
}

}  // namespace

int CGame::ProcessMapStartString(const char* text, int8_t side) {
  if (!text) return 1;
  std::vector<std::string> tokens = Tokens(text);
  bool applies = false;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const std::string& token = tokens[t];
    if (token.size() > kMaxToken) {
      PrintMessage("ERROR (ProcessMapStartString): Invalid option: %s", token.c_str());
      return 0;
    }
    int letterSide = SideOfLetter(token);
    if (letterSide != -2) {
      // A letter for another side does not switch back: "N CRA S TD 5" runs both options for side
      // 0, but just TD for side 2.
      if (letterSide == side) applies = true;
      continue;
    }
    if (token == "CRA") {
      if (!applies || !CreatureList) continue;
      // Every creature goes, wherever it stands in its cell; the list keeps
      // its gaps, so empty slots are passed over.
      for (int32_t pos = 1; pos <= CreatureList->GetSize(); ++pos) {
        auto* c = RecordAt<CGCreature>(CreatureList, pos);
        if (!c) continue;
        // The order is map, list, delete, so neither still refers to the creature when it is
        // freed. State 1 means off the map, where there is no entry to remove.
        if (c->State != 1 && !RemoveObjectFromMap(c->X, c->Y, kQMCreature, static_cast<uint16_t>(pos))) {
          PrintMessage("ERROR (ProcessMapStartString CRA): Could not remove creature %d from map", pos);
          return 0;
        }
        if (!CreatureList->Set(pos, nullptr)) {
          PrintMessage("ERROR (ProcessMapStartString CRA): Could not remove creature %d from list", pos);
          return 0;
        }
        delete c;
      }
      continue;
    }
    if (token == "TD") {
      if (t + 1 >= tokens.size()) {
        PrintMessage("ERROR (ProcessMapStartString TD): Missing param");
        return 0;
      }
      // The number is consumed even when the option does not apply; otherwise the loop would meet
      // it as an invalid option.
      int trigger = atoi(tokens[++t].c_str());
      if (applies && TriggerList) {
        auto* record = static_cast<CGTrigger*>(TriggerList->GetByID(static_cast<uint16_t>(trigger)));
        if (!record) {
          PrintMessage("ERROR (ProcessMapStartString TD): Invalid trigger %d", trigger);
          return 0;
        }
        record->TrigFlags |= CGTrigger::kDone;
      }
      continue;
    }
    PrintMessage("ERROR (ProcessMapStartString): Invalid option: %s", token.c_str());
    return 0;
  }
  return 1;
}
