// The scripts' surroundings of the party: light sources, dark maps, what the
// party sees from where it stands, the wind and the character's condition.
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/map_game_data.h"
#include "data/maps/placed_objects.h"
#include "framework/debug.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

// Script commands that change or test what surrounds the party. Every handler checks its argument
// count first, then ends with a failure, an incomplete result, a jump or a plain 1. Light rests on
// two values kept apart: the map's Dark level and the party's LightPoints. SetLightSource and
// SetDarkness each look at both before touching the displayed darkness, and ask for a redraw when
// they change it. The check commands gather a yes or no and jump on it, and the wind commands do
// nothing while WindSetting is 0.
int CGame::ScriptCmdSetLightSource(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetLightSource")) return ScriptCommandFail(engine);
  const int32_t points = ScriptArgInt(line, 0);
  if (points == LightPoints) return ScriptCommandIncomplete(engine);
  const uint8_t dark = MapGameData ? MapGameData->Dark : 0;
  if (points > 0) {
    if (dark >= 2) return ScriptCommandIncomplete(engine);
    if (dark == 1 && LightPoints < 1) {
      SetDisplayDarkness(0);
      RedrawPending = 1;
    }
  }
  LightPoints = static_cast<int16_t>(points);
  LightTimer = 0;
  LightPower = 0;
  return 1;
}

int CGame::ScriptCmdSetDarkness(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetDarkness")) return ScriptCommandFail(engine);
  const char* type = line->GetArg(0);
  const bool toDark = std::strcmp(type, "DARK") == 0;
  // The comparison is exact, so a lower-case word is reported as an invalid type.
  if (!toDark && std::strcmp(type, "LIGHT") != 0) {
    PrintMessage("SCRIPT ERROR (SetDarkness): Invalid type \"%s\"", type);
    return ScriptCommandFail(engine);
  }
  // Without a map state there is no darkness to keep.
  if (!MapGameData) return 1;
  if (toDark) {
    // Any level above 0 already counts as dark. A map at level 2 therefore stays at 2 instead of
    // dropping to 1, where SetLightSource would begin to accept a light.
    if (MapGameData->Dark != 0) return 1;
    MapGameData->Dark = 1;
    // A party that carries light keeps its bright view: the map turns dark, but the display is
    // left alone.
    if (LightPoints < 1) {
      SetDisplayDarkness(1);
      RedrawPending = 1;
    }
  } else {
    if (MapGameData->Dark == 0) return 1;
    // This clears level 2 as well as level 1. LightPoints need no look here, because a map that is
    // not dark is shown bright with or without a light.
    MapGameData->Dark = 0;
    SetDisplayDarkness(0);
    RedrawPending = 1;
  }
  return 1;
}

int CGame::ScriptCmdCheckDarkness(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckDarkness";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  bool negate = false;
  // Argument 0 is the jump target, so options start at 1. Repeating -NOT does not toggle it back.
  for (int i = 1; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-NOT")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    negate = true;
  }
  // The map's own level is tested, not the view, so a party with a light on a dark map still
  // counts as being in the dark.
  const bool dark = MapGameData && MapGameData->Dark != 0;
  // The inequality works as an exclusive or: dark without -NOT jumps, bright with -NOT jumps, and
  // the other two cases go on to the next command.
  if (dark != negate) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  return 1;
}

namespace {

// The facing a direction word names: N, E, S or W by its first letter, any
// other word as a number.
int DirectionWord(const char* word) {
  // One letter decides, so "N" and "NORTH" both give 0. Lower-case letters and an empty word fall
  // through to the number reading.
  switch (word[0]) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return ScriptArgNumber(word);
  }
}

}  // namespace

int CGame::ScriptCmdCheckVis(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckVis";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  // The options can only clear this flag, so they combine as "and", and a command with no options
  // jumps. -NOT turns the combined result around wherever it stands in the line.
  bool holds = true, negate = false;
  const int count = line->ArgCount;
  for (int i = 1; i < count; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-NODARK") == 0) {
      if (Darkness != 0) holds = false;
    } else if (std::strcmp(option, "-DARK") == 0) {
      if (Darkness == 0) holds = false;
    } else if (std::strcmp(option, "-POS") == 0 || std::strcmp(option, "-DIRPOS") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      const int32_t x = ScriptArgInt(line, ++i);
      const int32_t y = ScriptArgInt(line, ++i);
      // Index 4 is the terminator in "-POS" but the letter P in "-DIRPOS", which tells the two
      // apart without a second comparison.
      if (option[4] == '\0') {
        // Both sides are cut to 16 bits, so -1 and 65535 name the same coordinate.
        if (static_cast<uint16_t>(x) != static_cast<uint16_t>(PartyX) ||
            static_cast<uint16_t>(y) != static_cast<uint16_t>(PartyY))
          holds = false;
      } else {
        // North and south are tried before east and west. From 10,10 a target at 15,9 wants facing
        // 0, though it lies further east than north. The party's own cell leaves -1, which any
        // facing satisfies.
        int need = -1;
        if (y < PartyY)
          need = 0;
        else if (y > PartyY)
          need = 2;
        else if (x > PartyX)
          need = 1;
        else if (x < PartyX)
          need = 3;
        if (need >= 0 && Facing != need) holds = false;
      }
    } else if (std::strcmp(option, "-DIR") == 0) {
      bool any = false, faces = false;
      // Words are taken up to the next one that starts with "-", and one match is enough: "-DIR N
      // E" holds when facing north or east.
      while (i + 1 < count && line->GetArg(i + 1)[0] != '-') {
        any = true;
        if (DirectionWord(line->GetArg(++i)) == Facing) faces = true;
      }
      if (!any) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      if (!faces) holds = false;
    } else if (std::strcmp(option, "-NOT") == 0) {
      negate = true;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  if (holds != negate) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  return 1;
}

int CGame::ScriptCmdSetWind(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetWind")) return ScriptCommandFail(engine);
  if (WindSetting == 0) {
    DebugPrintNoPrefix("DBG (SetWind): Skipping command (wind off)");
    return 1;
  }
  // The place in this table plus one is the stored value, N being 1 and CALM 5. That leaves 0 for
  // no wind set by a script.
  static const char* const kWinds[] = {"N", "E", "S", "W", "CALM"};
  const char* word = line->GetArg(0);
  bool known = false;
  for (int i = 0; i < 5; ++i) {
    if (std::strcmp(word, kWinds[i]) == 0) {
      Wind = static_cast<uint8_t>(i + 1);
      known = true;
    }
  }
  if (std::strcmp(word, "NONE") == 0) {
    // NONE hands the wind in force to the map before clearing it. A Wind of 0 is not copied, so
    // the map keeps its own value.
    if (Wind != 0 && MapGameData) MapGameData->Wind = Wind;
    Wind = 0;
    known = true;
  } else if (std::strcmp(word, "MAP") == 0) {
    Wind = MapGameData ? MapGameData->Wind : 0;
    known = true;
  }
  if (!known) {
    PrintMessage("SCRIPT ERROR (SetWind): Invalid dir \"%s\"", word);
    return ScriptCommandFail(engine);
  }
  DrawStatusBar();
  return 1;
}

int CGame::ScriptCmdSetWindCount(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetWindCount")) return ScriptCommandFail(engine);
  if (WindSetting == 0) {
    DebugPrintNoPrefix("DBG (SetWindCount): Skipping command (wind off)");
    return 1;
  }
  WindTimer = ScriptArgU8(line, 0);
  return 1;
}

int CGame::ScriptCmdCheckCondition(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckCondition";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const char* type = line->GetArg(0);
  const bool wounded = std::strcmp(type, "WOUNDED") == 0;
  if (!wounded && std::strcmp(type, "POISONED") != 0) {
    PrintMessage("SCRIPT ERROR (CheckCondition): Invalid type \"%s\"", type);
    return ScriptCommandFail(engine);
  }
  const CGCreature* creature = ActivePC ? ActivePC->Creature : nullptr;
  bool holds = false;
  if (creature) {
    // One point below the definition's HP is enough. Without a definition there is nothing to
    // compare with, and the creature counts as not wounded.
    if (wounded)
      holds = creature->Def && creature->CurHP < creature->Def->HP;
    else
      holds = creature->Cond3 != 0;
  }
  // The target goes on as text for a tag jump, unlike the 16-bit ID the other checks use. With no
  // active character the script just continues.
  if (holds) return ScriptJumpTag(engine, line->GetArg(1), kWord);
  return 1;
}
