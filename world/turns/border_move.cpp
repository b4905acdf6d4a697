// Crossing a map border: blocked, wrapped, back to the return map, or on to a
// linked map, with the split party's rules, the question and the map change
// in its fixed order.
#include <string>

#include "data/characters/pc_object.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "world/game.h"

namespace {

// Decides what a step past the map's edge does, from the move mode of the border record. Its own
// results tell the caller how to go on: 0 for an error, 1 when the step is already dealt with, 2
// when a plain wrap has left a new target in x and y. A change of map passes the split-party rules
// and the question first, then runs the exit script, leaves the old map and loads the new one;
// position, view, start script and end of turn follow on the new map.
constexpr uint8_t kPartySplitAlways = 3;

void RefusedLine(CGame& game, const char* text) {
  PrintNewLine();
  PrintMessage("%s", text);
  game.PlaySoundEffect(3, 0);
  game.CMDPrompt();
}

// Brings a coordinate beyond the edge back: to the far side when the border
// of that side wraps, else onto the nearest edge cell.
int32_t FitCoordinate(int32_t v, int32_t size, const CGMapBorder* low, const CGMapBorder* high) {
  // With size 40, -1 becomes 39 if the low border wraps and 0 if not; a missing border counts as
  // not wrapping.
  if (v < 0) return low && low->MoveMode == kMoveWrap ? size - 1 : 0;
  if (v >= size) return high && high->MoveMode == kMoveWrap ? 0 : size - 1;
  return v;
}

}  // namespace

int CGame::BorderMove(int32_t* x, int32_t* y, CGMapBorder* border, uint8_t side, uint8_t partyStep) {
  if (!x || !y) return 0;
  if (EncGroup != 0) return ZoomMapRetreat(0);

  // Everything of the border is copied now: a map change frees the record.
  const CGMapBorder none;
  // b stays a reference into the record, so code after LeaveMap has to use the copies made below
  // and not b.
  const CGMapBorder& b = border ? *border : none;
  const uint8_t kind = b.MoveMode;
  const std::string message = b.Message ? b.Message : "";
  const bool hasMessage = b.Message != nullptr;
  // The border's own shift type wins over the map's; 0 in both means no shift on arrival.
  const uint8_t collision = b.Shift != 0 ? b.Shift : (MapObject ? MapObject->BorderShift : 0);
  const uint8_t flags = b.Flags;
  uint8_t facing = b.LinkFacing;
  uint16_t link = 0;
  bool change = false, wrap = false;

  switch (kind) {
    case kMoveBlocked:
      if (hasMessage) {
        PrintNewLine();
        PrintMessage("%s", message.c_str());
      } else {
        PrintMessage(DisplayMode == 2 ? "--BLOCKED!" : "--INVALID MOVE!");
      }
      PlaySoundEffect(3, 0);
      CMDPrompt();
      return 1;
    case kMoveWrap: wrap = true; break;
    case kMoveExit: {
      change = true;
      int16_t rx = 0, ry = 0;
      // PopReturnMap waits until the map change itself, so a refusal or a "no" in between keeps
      // the return entry.
      GetReturnMap(&link, &rx, &ry);
      *x = rx + b.LinkX;
      *y = ry + b.LinkY;
      if (facing == 255) facing = Facing;
      // Landing on the return cell itself turns BorderDir half round, so 1 becomes 3.
      if (b.LinkX == 0 && b.LinkY == 0) BorderDir = static_cast<uint8_t>((BorderDir + 2) % 4);
      break;
    }
    case kMoveLink:
      change = true;
      link = b.LinkMap;
      *x = b.LinkX;
      *y = b.LinkY;
      break;
    case kMoveLinkWrap:
      change = true;
      wrap = true;
      link = b.LinkMap;
      if (facing == 255) facing = Facing;
      break;
    default:
      PrintNewLine();
      PrintMessage("ERROR (BorderMove): Invalid border type %d", kind);
      return 0;
  }

  // MovePartyFree passes partyStep 0, which skips these rules, the question and the collision
  // shift.
  if (PartySplit && change && partyStep) {
    const uint8_t rule = MapGameData ? MapGameData->PartySplit : 0;
    if (rule != kPartySplitAlways) {
      RefusedLine(*this, "You may not exit here when the party is split");
      return 1;
    }
    // SplitExit holds side + 1, which leaves 0 free to mean that no exit is chosen yet.
    if (SplitExit != 0 && SplitExit != side + 1) {
      RefusedLine(*this, "You must use the same exit as the rest of your party");
      return 1;
    }
    // While more than one member is counted, only the active creature leaves: its State becomes 1
    // and the map stays. Otherwise the step goes on to the map change below.
    if (CountPartyMembers(0) > 1) {
      PrintNewLine();
      PrintMessageNNL("Are you sure you wish to exit? ");
      if (!AskYesNo()) {
        CMDPrompt();
        return 1;
      }
      if (CGCreature* creature = GetActiveCreature()) creature->State = 1;
      PlaySoundEffect(MoveSound, 0);
      EndPlayerTurn();
      SplitExit = static_cast<uint8_t>(side + 1);
      return 1;
    }
  }

  // MapWidth and MapHeight are still those of the map being left. On a map 40 wide, x = 40 wraps
  // to 0, and a LinkX of 5 then makes it 5 on the linked map.
  if (wrap) {
    if (*x < 0)
      *x = MapWidth - 1;
    else if (*x >= MapWidth)
      *x = 0;
    if (*y < 0)
      *y = MapHeight - 1;
    else if (*y >= MapHeight)
      *y = 0;
    if (kind == kMoveLinkWrap) {
      *x += b.LinkX;
      *y += b.LinkY;
    }
  }

  if (!change) {
    if (hasMessage) {
      PrintNewLine();
      PrintMessageNNL("%s", message.c_str());
    }
    return 2;
  }

  // Tested before any script or LeaveMap, so an undefined link leaves the current map in place.
  if (link == 0) {
    PrintNewLine();
    PrintMessage("ERROR (BorderMove): Link map undefined");
    return 0;
  }
  if (partyStep) {
    PrintNewLine();
    PrintMessageNNL("Are you sure you wish to exit? ");
    if (!AskYesNo()) {
      CMDPrompt();
      return 1;
    }
  }
  if (MapGameData && MapGameData->ExitScript) RunScriptByID(MapGameData->ExitScript, 4);
  if (PartySplit) ReturnPartyToMap();
  if (PartyList) ClearPartyWaiting();

  LeaveMap(0);
  if (kind == kMoveExit) PopReturnMap();
  SetCheckItemSecurity();
  if (!LoadMap(link)) return 0;

  // The sizes now belong to the new map, so the target can be fitted to it: with width 20, x = 25
  // becomes 19, or 0 if the east border wraps.
  CGMap* map = MapObject;
  *x = FitCoordinate(*x, MapWidth, map ? map->Borders[kSideW - 1] : nullptr, map ? map->Borders[kSideE - 1] : nullptr);
  *y = FitCoordinate(*y, MapHeight, map ? map->Borders[kSideN - 1] : nullptr, map ? map->Borders[kSideS - 1] : nullptr);

  if (partyStep && collision != 0 && IsMoveBlocked(GetPartyMoveType(), *x, *y)) {
    if (!BorderCollisionShift(x, y, collision, side)) return 0;
  }
  // Stored before the view is set, because screen locking works out the party's screen cell from
  // PartyX and PartyY.
  PartyX = *x;
  PartyY = *y;
  if (DisplayMode == 2 && facing != 255) Facing = facing;
  LastMoveKind = static_cast<uint8_t>(side + 1);
  // A map that asks for a locked screen is shown locked, as a map change shows it.
  const bool locked = map && (map->Flags & kMapLockView);
  if (!(locked ? SetScreenLockingByMap() : SetViewPosition(PartyX, PartyY))) {
    PrintMessage("ERROR: Display move failed");
    return 0;
  }
  if (hasMessage) PrintMessage("%s", message.c_str());
  PlaySoundEffect(MoveSound, 0);
  RedrawPending = 1;
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  // Bit 8 lets EndOfTurn run the creatures even while MapEntryTurn is set, so it must be in place
  // before EndPlayerTurn below.
  if (flags & kBorderCrFirstTurn) MapFlags |= 8;
  MapEntryMode = (flags & kBorderDoTriggers) ? 4 : 3;
  EndPlayerTurn();
  return 1;
}
