// The scripts' sound and tile-effect commands: Sound, FX, TileFX and DrawTiles.
#include <cstring>

#include "display/m_display.h"
#include "framework/debug.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"
#include "world/view/fx_def.h"

namespace {

// A sound argument: a number, or a standard sound's name when it reads as 0.
uint16_t ScriptSoundArg(const CScriptCommand* line, int position) {
  // A written 0 also goes through the name lookup, since the number alone cannot tell "0" from a
  // word.
  const uint16_t sound = ScriptArgU16(line, position);
  return sound != 0 ? sound : GetStdSoundID(line->GetArg(position));
}

// Pairs an option word with the mode number handed to PlaySoundEffect; a null warning means there
// is nothing to print.
struct SoundMode {
  const char* option;
  uint8_t mode;
  const char* warning;  // printed only while debug output is on
};

// The mode numbers are not row positions: 6 has no option here, and 0 is what ScriptCmdSound
// passes when the script gives no option.
const SoundMode kSoundModes[] = {
    {"-SYNC", 1, nullptr},
    {"-ASYNC", 2,
     "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)"},
    {"-CONTINUAL", 3, nullptr},
    {"-STOP", 4, "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound"},
    {"-USYNC", 5,
     "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode"},
    {"-WAIT", 7, "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound"},
};

}  // namespace

// Only the argument after the sound is looked at as an option, so one line sets one mode; further
// arguments are ignored. An unknown option fails before anything is played.
int CGame::ScriptCmdSound(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Sound")) return ScriptCommandFail(engine);
  const uint16_t sound = ScriptSoundArg(line, 0);
  uint8_t mode = 0;
  if (line->ArgCount >= 2) {
    const SoundMode* found = nullptr;
    for (const SoundMode& m : kSoundModes)
      if (ScriptArgIs(line, 1, m.option)) found = &m;
    if (!found) return ScriptInvalidOption(engine, "Sound", line->GetArg(1));
    // The text goes through "%s" so that it is never read as a format itself. A warning does not
    // stop the command; the mode is still used.
    if (found->warning) DebugPrint("%s", found->warning);
    mode = found->mode;
  }
  PlaySoundEffect(sound, mode);
  return 1;
}

// Plays a picture effect either at a map tile or at the party. "FX 3 12" ends in ShowPartyFX(3,
// 12), while "FX 3 12 5 7" ends in ShowTileFX(3, 12, 5, 7).
int CGame::ScriptCmdFX(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "FX")) return ScriptCommandFail(engine);
  const uint16_t type = ScriptArgU16(line, 0);
  const uint16_t sound = line->ArgCount >= 2 ? ScriptSoundArg(line, 1) : 0;
  int done;
  // An x of -1 stands for "no position given" and is what later selects the party effect.
  int32_t x = -1, y = 0;
  if (line->ArgCount >= 3) {
    if (ScriptArgIs(line, 2, "-TARGET")) {
      x = ScriptObjectX;
      y = ScriptObjectY;
    } else {
      x = ScriptArgInt(line, 2);
      y = ScriptArgInt(line, 3);
    }
  }
  // The test is on x alone, so a negative x from the script or from -TARGET also leads to the
  // party effect.
  done = x >= 0 ? ShowTileFX(type, sound, x, y) : ShowPartyFX(type, sound);
  if (!done) {
    PrintMessage("SCRIPT ERROR (FX): Failed");
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Takes the tile and cycle count by position, then any mix of options. All of them are read before
// the effect starts, so a bad option runs nothing.
int CGame::ScriptCmdTileFX(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "TileFX";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t tile = ScriptArgU16(line, 0);
  const int32_t cycles = ScriptArgInt(line, 1);
  // The party's position holds unless -POS or -TARGET replaces it; when both are given, the later
  // one wins.
  int32_t x = PartyX, y = PartyY;
  uint16_t sound = 0;
  bool wholeView = false, withOptions = false;
  TileOLFXRunOpts options;
  const int count = line->ArgCount;
  for (int i = 2; i < count; ++i) {
    const char* arg = line->GetArg(i);
    auto values = [&](int n) {
      // The option sits at i, so its n values need indexes up to i + n. With 5 arguments and the
      // option at 3, one value fits (4) but two do not (3 + 2 = 5).
      if (i + n < count) return true;
      PrintScriptArgUnderrun(kWord, arg);
      return false;
    };
    if (strcmp(arg, "-SOUND") == 0) {
      if (!values(1)) return ScriptCommandFail(engine);
      // Only a number works here; standard sound names are not looked up as they are in Sound and
      // FX.
      sound = ScriptArgU16(line, ++i);
    } else if (strcmp(arg, "-DELAY") == 0) {
      if (!values(1)) return ScriptCommandFail(engine);
      const int32_t delay = ScriptArgInt(line, ++i);
      // The record keeps the low 16 bits, 65535 asking for the effect's own
      // pause; a negative value keeps that default.
      if (delay >= 0) options.Delay = ScriptArgU16(line, i);
      // Set for a negative delay too: the record is then passed on with its default pause.
      withOptions = true;
    } else if (strcmp(arg, "-COLOR") == 0) {
      if (!values(3)) return ScriptCommandFail(engine);
      options.Red = ScriptArgU8(line, i + 1);
      options.Green = ScriptArgU8(line, i + 2);
      options.Blue = ScriptArgU8(line, i + 3);
      i += 3;
      withOptions = true;
    } else if (strcmp(arg, "-POS") == 0) {
      if (!values(2)) return ScriptCommandFail(engine);
      // Coordinates are read as bytes, so a position given here lies between 0 and 255.
      x = ScriptArgU8(line, i + 1);
      y = ScriptArgU8(line, i + 2);
      i += 2;
    } else if (strcmp(arg, "-TARGET") == 0) {
      x = ScriptObjectX;
      y = ScriptObjectY;
    } else if (strcmp(arg, "-FS") == 0) {
      wholeView = true;
    } else if (strcmp(arg, "-NOEMPTY") == 0) {
      options.SkipEmpty = 1;
      withOptions = true;
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  // A null pointer tells the effect that none of -DELAY, -COLOR and -NOEMPTY was given.
  const TileOLFXRunOpts* given = withOptions ? &options : nullptr;
  // With -FS the position is not used, so -POS and -TARGET have no influence then.
  const int done = wholeView ? TileOLFXMulti(tile, cycles, sound, given) : TileOLFX(x, y, tile, cycles, sound, given);
  if (!done) {
    PrintMessage("SCRIPT ERROR (TileFX): Failed");
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Works through the arguments from left to right with a current tile that stays until the next
// number. "DrawTiles 40 -MPOS 3 4 -SPOS 1 0 41 -PC" puts tile 40 in two cells and then 41 at the
// party, with one redraw at the end.
int CGame::ScriptCmdDrawTiles(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DrawTiles";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  uint16_t tile = 0;
  bool redraw = true;
  const int count = line->ArgCount;
  for (int i = 0; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (strcmp(arg, "-PC") == 0) {
      if (OHDisplay) {
        if (ScreenLockMode == 1)
          OHDisplay->SetCellAtMapPos(PartyX, PartyY, tile);
        else
          OHDisplay->SetCellAtOffset(0, 0, tile);
      }
    } else if (strcmp(arg, "-MPOS") == 0 || strcmp(arg, "-SPOS") == 0) {
      // Both coordinates must follow, so the option may stand no later than the third argument
      // from the end.
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      const int32_t a = ScriptArgInt(line, i + 1), b = ScriptArgInt(line, i + 2);
      // The coordinates are passed over even without a display; otherwise the loop would take them
      // for tile numbers.
      i += 2;
      if (OHDisplay) {
        // The outer test leaves only two words, so the letter after the dash is enough to tell map
        // positions from offsets.
        if (arg[1] == 'M')
          OHDisplay->SetCellAtMapPos(a, b, tile);
        else
          OHDisplay->SetCellAtOffset(a, b, tile);
      }
    } else if (strcmp(arg, "-TARGET") == 0) {
      if (OHDisplay) OHDisplay->SetCellAtMapPos(ScriptObjectX, ScriptObjectY, tile);
    } else if (strcmp(arg, "-NOREDRAW") == 0) {
      redraw = false;
    } else {
      // Whatever is not an option counts as a tile number, so this command has no invalid-option
      // error.
      tile = ScriptArgU16(line, i);
    }
  }
  // Without a display the placements above do nothing, and the line fails only here; with
  // -NOREDRAW it succeeds.
  if (redraw && (!OHDisplay || !OHDisplay->RedrawFrames())) {
    PrintMessage("SCRIPT ERROR (DrawTiles): Could not redraw");
    return ScriptCommandFail(engine);
  }
  return 1;
}
