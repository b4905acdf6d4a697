// Using a location: its script and messages, the destination map and cell,
// the return stack, the split party, the arrival cell with its fallbacks, the
// view and the arrival triggers; and KLIMB and DESCEND, on a climbing
// location or on a cell whose terrain leads up or down.
#include <memory>
#include <new>
#include <string>

#include "data/characters/effect.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/g_map.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/vp_list.h"
#include "framework/media/os_window.h"
#include "framework/text/messages.h"
#include "world/game.h"
#include "world/maps/q_map.h"

namespace {

// Takes the party through a location. UseLocation copies the record, runs the scripts, then either
// moves the party within the present map or leaves it, loads another and settles the arrival cell,
// facing and view. KlimbDescend finds the location under the party or builds a temporary one from
// the terrain, fills in a missing target from the map's up and down links, and passes it to
// UseLocation. The two share BorderDir, which tells the arrival code by which side or level the
// old map was left.
enum : uint8_t { kNormal = 1, kEnter = 2, kExit = 3, kBorder = 4, kEnterBorder = 5, kObjLink = 6 };
// Used for both posType and dirType. kPosNone keeps what the location's type has chosen, and
// kPosMap drops it in favour of what the loaded map sets; dirType has no case for kPosOffset.
enum : uint8_t { kPosNone = 0, kPosGiven = 1, kPosOffset = 2, kPosCurrent = 3, kPosMap = 4 };
enum : uint8_t { kKindUp = 2, kKindDown = 3, kKindUpDown = 5 };
// On a map with this value a split party may leave, and a party arriving there is split.
constexpr uint8_t kSplitAlways = 3;

// What a use reads of the location and its definition: the location list
// goes with the map it belongs to, so the use works on this copy once a
// script may have run.
struct LocationUse {
  uint8_t type = 0;
  uint16_t linkMap = 0;
  // For a move to another map a negative coordinate means "keep the party's own"; a facing of 255
  // means none is given.
  int16_t x = -1, y = -1;
  uint8_t facing = 255;
  uint8_t cshift = 0, posType = 0, dirType = 0, flags = 0;
  std::string message;
  bool hasMessage = false;
  uint8_t doTriggers = 0, doAutoSave = 0;
  uint16_t script = 0, linkID = 0;
  uint8_t defFlags = 0, cBuffering = 0;
  std::string before, after;
  uint16_t sound[2] = {0, 0}, fx[2] = {0, 0}, wait = 0;
};

LocationUse Copy(const CGLocation* l) {
  LocationUse u;
  const CGLocationDef* d = l->Def;
  // The location's own type wins, then the definition's, then kNormal: LType 0 with LocType 2
  // gives kEnter.
  u.type = l->LType ? l->LType : (d && d->LocType ? d->LocType : static_cast<uint8_t>(kNormal));
  u.linkMap = l->TargetMap;
  u.x = l->TargetX;
  u.y = l->TargetY;
  u.facing = l->TargetFacing;
  u.cshift = l->CShift;
  u.posType = l->PosType;
  u.dirType = l->DirType;
  u.flags = l->LFlags;
  u.hasMessage = l->LMessage && *l->LMessage;
  if (u.hasMessage) u.message = l->LMessage;
  u.doTriggers = l->DoTriggers;
  u.doAutoSave = l->DoAutoSave;
  u.script = l->LScript;
  u.linkID = l->LinkID;
  if (d) {
    u.defFlags = d->LocFlags;
    u.cBuffering = d->CBuffering;
    if (d->BMessage) u.before = d->BMessage;
    if (d->AMessage) u.after = d->AMessage;
    u.sound[0] = d->LSound[0];
    u.sound[1] = d->LSound[1];
    u.fx[0] = d->LFX[0];
    u.fx[1] = d->LFX[1];
    u.wait = d->Wait;
  }
  return u;
}

const char* Text(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

// Returns 0 on an error, 1 when the use is finished, including when a script ended it, and 2 when
// a split party is refused. KlimbDescend relies on the 2 to give the prompt back without spending
// the turn.
int CGame::UseLocation(CGLocation* location) {
  if (!location) {
    PrintMessage("ERROR (Use Location): Missing parameter");
    return 0;
  }
  const LocationUse use = Copy(location);
  location = nullptr;  // may be freed by the scripts from here on
  // Compared after the scripts to learn whether one of them changed the map.
  const uint32_t changesBefore = mapChanges;

  if (use.script) {
    const int ran = RunScriptByID(use.script, 0);
    if (!ran) {
      PrintMessage("ERROR (UseLocation): Location script failed (%d)", ran);
      return 0;
    }
    const uint8_t state = ScriptEngine.Result;
    // These results stop the use, but count as handled rather than failed.
    if (state == CScriptEngine::ERROR || state == CScriptEngine::ABORT || state == CScriptEngine::INC) return 1;
  }
  // Runs before the kind of use is decided, so it also runs for signs and for moves within the
  // same map.
  if (MapGameData && MapGameData->ExitScript) RunScriptByID(MapGameData->ExitScript, 4);
  // A script that took the party to another map has used the location up.
  if (mapChanges != changesBefore) return 1;

  if (!use.before.empty()) {
    PrintMessageLines(use.before.c_str());
    PrintNewLine();
  }
  ShowPartyFX(use.fx[0], use.sound[0]);
  if (use.wait) ASleep(use.wait);

  const uint16_t here = CurrentMapID();
  // A sign is a normal location with a message and no target map. It skips the move and the
  // split-party checks and ends at the map == 0 test below, which prints its message.
  const bool sign = use.type == kNormal && use.linkMap == 0 && use.hasMessage;
  // A move within the map neither leaves nor loads it, and leaves the return stack alone.
  if (use.type == kNormal && !sign && (use.linkMap == 0 || use.linkMap == here)) {
    // Both coordinates are checked before the party is touched, so a bad target leaves it where it
    // stands. A coordinate of -1 is an error here.
    if (use.x < 0 || use.x >= MapWidth) {
      PrintMessage("ERROR (Use Location): X position %d out of bounds", use.x);
      return 0;
    }
    if (use.y < 0 || use.y >= MapHeight) {
      PrintMessage("ERROR (Use Location): Y position %d out of bounds", use.y);
      return 0;
    }
    PartyX = use.x;
    PartyY = use.y;
    if (use.facing != 255) Facing = use.facing;
    if (!SetViewPosScreenLock(PartyX, PartyY)) {
      PrintMessage("ERROR (Use Location): Display move failed (%d, %d)", PartyX, PartyY);
      return 0;
    }
    // The active creature keeps its own copy of the position, which has to follow the party's.
    if (CGCreature* creature = GetActiveCreature()) {
      creature->X = static_cast<int16_t>(PartyX);
      creature->Y = static_cast<int16_t>(PartyY);
    }
    if (!RedrawAll()) {
      PrintMessage("ERROR (Use Location): Redraw failed");
      return 0;
    }
    ShowLocationMessage(Text(use.after), use.fx[1], use.sound[1], use.defFlags);
    return 1;
  }

  if (PartySplit && !sign) {
    if (!MapGameData || MapGameData->PartySplit != kSplitAlways) {
      PrintMessage("You may not exit here when the party is split");
      return 2;
    }
    // Values 1 to 4 mean that the split party is already bound to another exit.
    if (SplitExit >= 1 && SplitExit <= 4) {
      PrintMessage("You must use the same exit as the rest of your party");
      return 2;
    }
    // While the count is above 1, the active creature's departure is only noted and the map stays.
    // Once it is down to 1, the party is gathered and the use goes on to the new map.
    if (CountPartyMembers(0) > 1) {
      if (CGCreature* creature = GetActiveCreature()) creature->State = 1;
      SplitExit = 5;
      RedrawPending = 1;
      return 1;
    }
    ReturnPartyToMap();
  }
  if (PartyList) ClearPartyWaiting();

  uint16_t map = use.linkMap;
  int32_t x = 0, y = 0;
  bool posSet = false, faceSet = false;
  uint8_t facing = Facing;
  switch (use.type) {
    case kNormal:
      // For example, target (-1, 12) with the party at (30, 5) arrives at (30, 12).
      x = use.x < 0 ? PartyX : use.x;
      y = use.y < 0 ? PartyY : use.y;
      posSet = true;
      facing = use.facing == 255 ? Facing : use.facing;
      faceSet = true;
      break;
    case kExit: {
      int16_t rx = 0, ry = 0;
      // Replaces the link map with the one on the return stack. The entry itself is popped further
      // down, after LeaveMap.
      GetReturnMap(&map, &rx, &ry);
      x = rx;
      y = ry;
      posSet = true;
      break;
    }
    case kObjLink:
      facing = use.facing;
      faceSet = true;
      break;
    default: break;  // ENTER, BORDER, ENTERBORDER: the map only
  }
  if (map == 0) {
    if (use.hasMessage) {
      PrintMessageLines(use.message.c_str());
      PrintNewLine();
      return 1;
    }
    PrintMessage("ERROR (Use Location): Illegal link map value 0");
    return 0;
  }
  // Applied after the type's own choice, so it can override it.
  switch (use.posType) {
    case kPosGiven:
      x = use.x;
      y = use.y;
      posSet = true;
      break;
    case kPosOffset:
      // Adds to the position chosen so far, or to 0 when there is none: a return cell of (20, 8)
      // with offset (0, 1) gives (20, 9).
      x = (posSet ? x : 0) + use.x;
      y = (posSet ? y : 0) + use.y;
      posSet = true;
      break;
    case kPosCurrent:
      x = PartyX;
      y = PartyY;
      posSet = true;
      break;
    // With posSet false, PartyX and PartyY keep what they hold after LoadMap, unless a later step
    // picks a cell.
    case kPosMap: posSet = false; break;
    default: break;
  }
  switch (use.dirType) {
    case kPosGiven:
      facing = use.facing;
      faceSet = true;
      break;
    case kPosCurrent:
      // Read before the new map is loaded, so the present facing carries over.
      facing = Facing;
      faceSet = true;
      break;
    case kPosMap: faceSet = false; break;
    default: break;
  }

  if (use.cBuffering) GroupBuffered = 1;
  // The departure cell has to be noted before LeaveMap and LoadMap, because the return stack needs
  // the old position.
  const int16_t fromX = static_cast<int16_t>(PartyX), fromY = static_cast<int16_t>(PartyY);
  LeaveMap(use.doAutoSave);
  // Any one of the four conditions is enough, and together they still push a single entry.
  if ((use.flags & CGLocation::kEnter) || (use.defFlags & CGLocationDef::kEnter) || use.type == kEnter ||
      use.type == kEnterBorder)
    PushReturnMap(here, fromX, fromY);
  if ((use.flags & CGLocation::kExit) || use.type == kExit) PopReturnMap();
  SetCheckItemSecurity();
  if (!LoadMap(map)) {
    PrintMessage("ERROR (Use Location): Load/apply map failed");
    return 0;
  }

  int result = 1;
  const uint16_t moveType = GetPartyMoveType();
  if (use.type == kBorder) {
    const CGMapBorder* border = nullptr;
    const CGMapUDBorder* ud = nullptr;
    if (BorderDir <= 3)
      border = GetSideBorder(static_cast<uint8_t>((BorderDir + 2) % 4));
    else if (BorderDir == 4)
      ud = MapObject ? MapObject->DownBorder : nullptr;
    else if (BorderDir == 5)
      ud = MapObject ? MapObject->UpBorder : nullptr;
    // A border arrival ignores the position and facing chosen above.
    posSet = faceSet = false;
    if (border) {
      x = border->StartX;
      y = border->StartY;
      posSet = true;
    } else if (ud) {
      x = ud->StartX;
      y = ud->StartY;
      posSet = true;
    }
    // The start string works on PartyX and PartyY, so the border's cell is put there first and the
    // result read back. A BorderDir above 5, such as 255, is passed as -1.
    if (MapGameData && MapGameData->BStart) {
      PartyX = posSet ? x : PartyX;
      PartyY = posSet ? y : PartyY;
      ProcessMapStartString(MapGameData->BStart, static_cast<int8_t>(BorderDir > 5 ? -1 : BorderDir));
      x = PartyX;
      y = PartyY;
    }
  } else if (use.type == kEnterBorder) {
    posSet = faceSet = false;
    if (BorderDir < 4) {
      // Begins at the opposite side and goes round: direction 0 tries 2, 3, 0, 1. Sides without a
      // border record, with a negative start or with a blocked cell are passed over; if none fits,
      // posSet stays false.
      uint8_t side = static_cast<uint8_t>((BorderDir + 2) % 4);
      for (int tries = 0; tries < 4 && !posSet; ++tries, side = static_cast<uint8_t>((side + 1) % 4)) {
        const CGMapBorder* border = GetSideBorder(side);
        if (!border || border->StartX < 0 || border->StartY < 0) continue;
        if (IsMoveBlocked(moveType, border->StartX, border->StartY)) continue;
        x = border->StartX;
        y = border->StartY;
        posSet = true;
      }
    }
  } else if (use.type == kObjLink) {
    // The list now belongs to the map just loaded, so linkID names a location there. If it is not
    // found, the result becomes 0 but the arrival is still completed.
    CGLocation* target = RecordAt<CGLocation>(LocationList, use.linkID);
    if (target) {
      x = target->X;
      y = target->Y;
      posSet = true;
    } else {
      PrintMessage("ERROR (Use Location): Destination object undefined");
      result = 0;
    }
  }

  if (posSet) {
    PartyX = x;
    PartyY = y;
  }
  // The overhead display (mode 1) shows no facing: only the first-person view takes one.
  if (faceSet && DisplayMode != 1 && facing != 255) Facing = facing;
  // The alternative start is taken only when the chosen cell is blocked and the alternative is
  // open. Exits are left out, so they keep their return cell.
  if (use.type != kExit && MapObject && MapObject->AltStartX > -1 && MapObject->AltStartY > -1 &&
      IsMoveBlocked(moveType, PartyX, PartyY) && !IsMoveBlocked(moveType, MapObject->AltStartX, MapObject->AltStartY)) {
    PartyX = MapObject->AltStartX;
    PartyY = MapObject->AltStartY;
    if (MapObject->AltStartFacing != 255 && DisplayMode != 1) Facing = MapObject->AltStartFacing;
    posSet = faceSet = true;
  }
  // Comes after the alternative start, so it acts only if the party still stands on a blocked
  // cell. The border types also pass the direction they came from.
  if (use.cshift && IsMoveBlocked(moveType, PartyX, PartyY)) {
    int32_t sx = PartyX, sy = PartyY;
    const int ok = use.type == kBorder || use.type == kEnterBorder
                       ? BorderCollisionShift(&sx, &sy, use.cshift, BorderDir)
                       : CollisionShift(&sx, &sy, use.cshift);
    if (ok) {
      PartyX = sx;
      PartyY = sy;
      posSet = true;
    } else {
      PrintMessage("ERROR (Use Location): Collision shift failed");
      result = 0;
    }
  }
  // Where the map gives no start facing, the present one counts as set, so that the creature and
  // the view below take it.
  if (DisplayMode == 2 && !faceSet && MapObject && MapObject->StartFacing == 255) faceSet = true;
  if (posSet) {
    // Each axis is mended alone: on a map 64 wide, (70, 10) becomes (0, 10).
    if (PartyX < 0 || PartyX >= MapWidth) {
      PrintMessage("WARNING (Use Location): X position %d out of bounds, using 0 instead", PartyX);
      PartyX = 0;
    }
    if (PartyY < 0 || PartyY >= MapHeight) {
      PrintMessage("WARNING (Use Location): Y position %d out of bounds, using 0 instead", PartyY);
      PartyY = 0;
    }
  }
  CGCreature* creature = GetActiveCreature();
  if (faceSet && creature) creature->ObjFacing = Facing;
  // A map that locks the view sets it through the screen lock, whose failure ends the use at once;
  // a failed SetViewPosition only turns the result to 0.
  if (MapObject && (MapObject->Flags & kMapLockView)) {
    if (!SetScreenLockingByMap()) return 0;
  } else if ((posSet || faceSet) && !SetViewPosition(PartyX, PartyY)) {
    PrintMessage("ERROR (Use Location): Display move failed (%d, %d)", PartyX, PartyY);
    result = 0;
  }
  if (creature) {
    creature->X = static_cast<int16_t>(PartyX);
    creature->Y = static_cast<int16_t>(PartyY);
  }
  // Set before the start script, so that it is in place while the script runs.
  MapEntryMode = use.doTriggers ? 4 : 3;
  if (MapGameData && MapGameData->StartScript) RunScriptByID(MapGameData->StartScript, 3);
  if (!RedrawAll()) {
    PrintMessage("ERROR (Use Location): Redraw failed");
    return 0;
  }
  ShowLocationMessage(Text(use.after), use.fx[1], use.sound[1], use.defFlags);
  VerifyCreatureList();
  if (PartyList && MapGameData && MapGameData->PartySplit == kSplitAlways)
    SplitParty(use.type == kBorder && BorderDir <= 3 ? BorderDir : 5);
  if (use.flags & CGLocation::kCheckTriggers) {
    MapEntryMode = 4;
    // Clears the direction before the triggers run, which is why KlimbDescend sets BorderDir again
    // after a successful use.
    BorderDir = 255;
    CGCreature* active = GetActiveCreature();
    CheckBMapTriggers(active);
    CheckObjectTriggers(active);
    CheckAllPosTriggers(active);
  }
  return result;
}

// Mode 0 climbs and 1 descends. A "-WHAT?" answer returns to the prompt without ending the turn.
int CGame::KlimbDescend(uint8_t mode) {
  if (!GameInPlay) return 1;
  if (mode > 1) return 0;
  const bool klimb = mode == 0;
  PrintMessageNNL(klimb ? "KLIMB" : "DESCEND");

  CGLocation* location = GetLocationAt(PartyX, PartyY, 1);
  // Owns a location built from terrain and frees it on every return; it never enters LocationList.
  std::unique_ptr<CGLocation> temporary;
  if (!location) {
    const uint16_t tile = GetMapTile(PartyX, PartyY);
    CGEffect* effect = tile ? GetTileEffect(tile) : nullptr;
    if (!effect || effect->Type != kEffectUD) {
      PrintMessage("-WHAT?");
      ReturnToPrompt();
      return 1;
    }
    // For this effect type, ScriptID is an index into the location definitions.
    auto* def = RecordAt<CGLocationDef>(LocationDefs, effect->ScriptID);
    const CGMapUDBorder* ud = MapObject ? (klimb ? MapObject->UpBorder : MapObject->DownBorder) : nullptr;
    const uint16_t way = MapGameData ? (klimb ? MapGameData->UpMap : MapGameData->DownMap) : 0;
    // Terrain needs a definition and also a way, either a linked map or a border record. Without
    // them the effect's own message, if it has one, is shown and does cost the turn.
    if (!def || (way == 0 && !ud)) {
      if (effect->Message && *effect->Message) {
        PrintNewLine();
        PrintMessage("%s", effect->Message);
        EndPlayerTurn();
        return 1;
      }
      PrintMessage("-WHAT?");
      ReturnToPrompt();
      return 1;
    }
    temporary.reset(new (std::nothrow) CGLocation);
    // The tile's name becomes the location's name, which is printed after the command word.
    if (!temporary || !temporary->Init(0, def) || !SetOwnedString(&temporary->OwnName, GetTileName(tile))) {
      PrintMessage("ERROR (KlimbDescend): Init of location object failed");
      return 0;
    }
    temporary->X = static_cast<int16_t>(PartyX);
    temporary->Y = static_cast<int16_t>(PartyY);
    location = temporary.get();
  }
  if (!CheckVehicleUseLocation(location)) {
    ReturnToPrompt();
    return 1;
  }
  const uint16_t kind = location->Def ? location->Def->Type : 0;
  const bool allowed = kind == kKindUpDown || (klimb && kind == kKindUp) || (!klimb && kind == kKindDown);
  if (!allowed) {
    PrintMessage("-WHAT?");
    ReturnToPrompt();
    return 1;
  }
  if (kind == kKindUpDown) {
    // A two-way location may hold a target filled in by an earlier use. Clearing it has the target
    // worked out anew, so a climb to map 12 does not leave 12 as the way down.
    if (location->FilledIn) {
      location->TargetMap = 0;
    } else if (!klimb && location->Next != 0) {
      // Descending uses the location linked by Next, while climbing uses the one on the cell.
      CGLocation* next = RecordAt<CGLocation>(LocationList, location->Next);
      if (next) location = next;
    }
  }
  const char* name = location->GetName();
  PrintMessage("-%s", name ? name : "");
  if (location->TargetMap == 0) {
    // The map's own link comes first and the border record's map second. If both are 0 the target
    // stays 0, which UseLocation then handles as a sign or an error.
    uint16_t map = MapGameData ? (klimb ? MapGameData->UpMap : MapGameData->DownMap) : 0;
    const CGMapUDBorder* ud = MapObject ? (klimb ? MapObject->UpBorder : MapObject->DownBorder) : nullptr;
    if (map == 0 && ud) map = ud->Map;
    location->TargetMap = map;
    location->FilledIn = 1;
  }
  if (location->LType == 0) {
    location->LType = MapGameData ? (klimb ? MapGameData->UpMapType : MapGameData->DownMapType) : 0;
    location->FilledIn = 1;
  }
  if (const CGMapUDBorder* ud = MapObject ? (klimb ? MapObject->UpBorder : MapObject->DownBorder) : nullptr) {
    if (ud->Exit) {
      // With a party the flag makes UseLocation pop the return stack after leaving the map;
      // without one it is popped here.
      if (PartyList)
        location->LFlags |= CGLocation::kExit;
      else
        PopReturnMap();
    }
    if (ud->CBuffering) GroupBuffered = 1;
  }
  // A BORDER way arrives at the down record going up, at the up record going down.
  const uint8_t oldBorderDir = BorderDir;
  // Has to be set before UseLocation, which reads it on arrival. The old value is put back if the
  // use is refused or fails.
  BorderDir = klimb ? 4 : 5;
  const int used = UseLocation(location);
  if (used == 2) {
    BorderDir = oldBorderDir;
    ReturnToPrompt();
    return 1;
  }
  if (used > 0) {
    BorderDir = klimb ? 4 : 5;
    LastMoveKind = klimb ? 5 : 6;
  } else {
    BorderDir = oldBorderDir;
  }
  // A failed use ends the turn as well; only the refusal above does not.
  EndPlayerTurn();
  return used;
}
