// The player's place commands: enter a location or read a sign, climb and
// descend, and jump.
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

enum : uint16_t { kKindNone = 0, kKindNormal = 1, kKindSign = 6 };

}  // namespace

int CGame::EnterCmd() {
  if (!GameInPlay) return 1;
  PrintMessageNNL("ENTER");
  CGLocation* location = GetLocationAt(PartyX, PartyY, 1);
  const uint16_t kind = location && location->Def ? location->Def->Type : 0;
  // A craft that may not use the place is turned back whatever kind of place it is.
  if (location && !CheckVehicleUseLocation(location)) {
    ReturnToPrompt();
    return 1;
  }
  if (location && (kind == kKindNone || kind == kKindNormal || kind == kKindSign)) {
    if (kind == kKindSign) {
      PrintMessage("-The sign reads:");
      if (location->LMessage) PrintMessageLines(location->LMessage);
      PrintNewLine();
      PrintNewLine();
      EndPlayerTurn();
      return 1;
    }
    PrintMessage("-%s", location->Def->Name ? location->Def->Name : "");
    if (!UseLocation(location)) return 0;
    LastMoveKind = 7;
    EndPlayerTurn();
    return 1;
  }
  PrintMessage(" WHAT?");
  ReturnToPrompt();
  return 1;
}

int CGame::KlimbCmd() { return KlimbDescend(0); }

int CGame::DescendCmd() { return KlimbDescend(1); }

int CGame::JumpCmd() {
  if (!GameInPlay) return 1;
  PrintMessage("JUMP...WHEE...");
  EndPlayerTurn();
  return 1;
}
