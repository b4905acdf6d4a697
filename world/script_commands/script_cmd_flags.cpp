// The story flags of the scripts: SetFlag, SetSFlag, CheckFlag, CCheckFlag,
// CheckFlagSwitch, SetBFlag, CheckBFlag and the general Flag.
#include <cstring>

#include "data/characters/pc_object.h"
#include "framework/flags.h"
#include "framework/lists/b_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// The active character's flag n; 0 when there is no character or n lies
// outside its list.
int GetPCFlag(const CGame& game, int32_t n, uint8_t* value) {
  // Without a character or list, value is left unwritten, which is why the callers preset it to 0.
  if (!game.ActivePC || !game.ActivePC->FlagList) return 0;
  return game.ActivePC->FlagList->Get(n, value);
}

// The writing side of GetPCFlag, with the same two tests first; otherwise the result is the list's
// own.
int SetPCFlag(CGame& game, int32_t n, uint8_t value) {
  if (!game.ActivePC || !game.ActivePC->FlagList) return 0;
  return game.ActivePC->FlagList->Set(n, value);
}

// The value of a flag argument: the script flag for "SFLAG", else the
// character's flag of that number.
int GetFlagArg(const CGame& game, const char* arg, uint8_t* value) {
  // The comparison is exact, so "sflag" is treated as a number argument. The script flag needs no
  // active character and this branch cannot fail.
  if (arg && std::strcmp(arg, "SFLAG") == 0) {
    *value = game.SFlag;
    return 1;
  }
  return GetPCFlag(game, ScriptArgNumber(arg), value);
}

// A range "low" or "low-high" as unsigned 16-bit numbers; a missing low is
// 0, a missing high or one below the low is the low.
void ReadFlagRange(const char* text, int* low, int* high) {
  // strchr must not be given a null pointer. For the rest, "7" gives 7 to 7, "10-20" gives 10 to
  // 20, "-5" gives 0 to 5 and "9-4" gives 9 to 9. A leading dash is thus a missing low, never a
  // minus sign.
  if (!text) text = "";
  const char* dash = std::strchr(text, '-');
  *low = dash == text ? 0 : static_cast<uint16_t>(ScriptArgNumber(text));
  *high = dash ? static_cast<uint16_t>(ScriptArgNumber(dash + 1)) : *low;
  if (!dash || *high < *low) *high = *low;
}

// The bit number 1 to 8 of an argument as its value in the byte; 0 outside.
uint8_t BitValue(uint8_t bit) { return bit >= 1 && bit <= 8 ? static_cast<uint8_t>(1u << (bit - 1)) : 0; }

}  // namespace

// Sets a character flag to 1 when no value is given, to a plain number, or relative to its present
// value when the argument starts with a sign. A leading minus therefore subtracts; it does not
// write a negative number.
int CGame::ScriptCmdSetFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetFlag";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const int32_t flag = ScriptArgInt(line, 0);
  uint8_t value = 1;
  if (line->ArgCount > 1) {
    const char* arg = line->GetArg(1);
    if (arg[0] == '+' || arg[0] == '-') {
      // Only a relative change needs the old value, so a plain number is written without reading
      // the flag first.
      uint8_t current = 0;
      if (!GetPCFlag(*this, flag, &current)) {
        PrintMessage("SCRIPT ERROR (SetFlag): Could not get value of flag %d", flag);
        return ScriptCommandFail(engine);
      }
      const int64_t n = ScriptArgNumber(arg + 1);
      // Worked out in 64 bits so that the limits below see the true result before it becomes a
      // byte. A flag of 250 with "+10" gives 260 and is stored as 255; a flag of 3 with "-5" gives
      // -2 and is stored as 0.
      int64_t next = arg[0] == '+' ? current + n : current - n;
      if (next > 255) next = 255;
      if (next < 0) next = 0;
      value = static_cast<uint8_t>(next);
    } else {
      value = ScriptArgU8(line, 1);
    }
  }
  if (!SetPCFlag(*this, flag, value)) {
    PrintMessage("SCRIPT ERROR (SetFlag): Could not set new value for flag %d", flag);
    return ScriptCommandFail(engine);
  }
  return 1;
}

// Writes the game's own script flag, which belongs to no character, so it also works without an
// active one. There is no relative form here.
int CGame::ScriptCmdSetSFlag(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "SetSFlag")) return ScriptCommandFail(engine);
  SFlag = ScriptArgU8(line, 0);
  return 1;
}

// Jumps to the tag when the flag equals the given value; otherwise it returns 1 without a jump. An
// unreadable flag is an error, not a mismatch.
int CGame::ScriptCmdCheckFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckFlag";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const int32_t flag = ScriptArgInt(line, 0);
  uint8_t value = 0;
  if (!GetPCFlag(*this, flag, &value)) {
    PrintMessage("SCRIPT ERROR (CheckFlag): Could not get value of flag %d", flag);
    return ScriptCommandFail(engine);
  }
  // The jump's result becomes the command's result.
  if (value == ScriptArgU8(line, 1)) return ScriptJumpTag(engine, line->GetArg(2), kWord);
  return 1;
}

// Has two forms: flag, range, tag with three arguments, and flag, condition, range, tag with four
// or more. The flag may also be "SFLAG".
int CGame::ScriptCmdCCheckFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CCheckFlag";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  const bool withCondition = line->ArgCount >= 4;
  const char* condition = withCondition ? line->GetArg(1) : nullptr;
  // Index of the range argument; the tag is the one right after it. With four arguments they are 2
  // and 3, with three they are 1 and 2.
  const int next = withCondition ? 2 : 1;
  uint8_t value = 0;
  if (!GetFlagArg(*this, line->GetArg(0), &value)) {
    PrintMessage("SCRIPT ERROR (CCheckFlag): Could not get value");
    return ScriptCommandFail(engine);
  }
  int low = 0, high = 0;
  ReadFlagRange(line->GetArg(next), &low, &high);
  const int holds = CompareByOperator(value, condition, low, high);
  // The comparison has three outcomes, and a negative one means an unknown operator. It must be
  // sorted out before the plain truth test below, where it would count as a match.
  if (holds < 0) {
    PrintMessage("SCRIPT ERROR (CCheckFlag): Unknown condition: %s", condition);
    return ScriptCommandFail(engine);
  }
  if (holds) return ScriptJumpTag(engine, line->GetArg(next + 1), kWord);
  return 1;
}

// Compares one flag with a row of value and tag pairs and jumps for the first that matches. With
// "CheckFlagSwitch 12 1 A 2 B" and flag 12 at 2, the pair at 1 is passed over and the one at 3
// jumps to B. A repeated value is never reached a second time.
int CGame::ScriptCmdCheckFlagSwitch(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckFlagSwitch";
  if (!CheckScriptArgs(line, 3, kWord)) return ScriptCommandFail(engine);
  uint8_t value = 0;
  if (!GetFlagArg(*this, line->GetArg(0), &value)) {
    PrintMessage("SCRIPT ERROR (CheckFlagSwitch): Could not get value");
    return ScriptCommandFail(engine);
  }
  const int count = line->ArgCount;
  for (int i = 1; i < count; i += 2) {
    if (ScriptArgU8(line, i) != value) continue;
    // A last value without a tag is an error only when it is the one that matches; otherwise the
    // loop passes over it.
    if (i + 1 >= count) {
      PrintScriptArgUnderrun(kWord);
      return ScriptCommandFail(engine);
    }
    return ScriptJumpTag(engine, line->GetArg(i + 1), kWord);
  }
  // No pair matched, which is not an error: no jump is made.
  return 1;
}

// Changes one bit of a character flag by reading the byte, altering it and writing it back, so the
// other seven bits keep their state.
int CGame::ScriptCmdSetBFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetBFlag";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const int32_t flag = ScriptArgInt(line, 0);
  const uint8_t bit = ScriptArgU8(line, 1);
  // Bits count from 1: bit 1 gives 1, bit 3 gives 4, bit 8 gives 128. A valid bit never gives 0,
  // so 0 can serve as the error mark.
  const uint8_t mask = BitValue(bit);
  if (!mask) {
    PrintMessage("SCRIPT ERROR (SetBFlag): Bit %d out of range", bit);
    return ScriptCommandFail(engine);
  }
  uint8_t value = 0;
  if (!GetPCFlag(*this, flag, &value)) {
    PrintMessage("SCRIPT ERROR (SetBFlag): Could not get value of flag %d", flag);
    return ScriptCommandFail(engine);
  }
  // An argument that starts with "!" flips the bit: with value 5 and bit 3, the result is 1, and a
  // second run brings back 5.
  if (line->ArgCount > 2 && line->GetArg(2)[0] == '!') {
    value ^= mask;
  } else {
    // A missing third argument sets the bit, 0 clears it, and other values set it.
    SetFlagBits(&value, mask, line->ArgCount > 2 ? ScriptArgU8(line, 2) != 0 : 1);
  }
  if (!SetPCFlag(*this, flag, value)) {
    PrintMessage("SCRIPT ERROR (SetBFlag): Could not set new value for flag %d", flag);
    return ScriptCommandFail(engine);
  }
  return 1;
}

// The bit counterpart of CheckFlag: jumps when the chosen bit is in the wanted state.
int CGame::ScriptCmdCheckBFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CheckBFlag";
  if (!CheckScriptArgs(line, 4, kWord)) return ScriptCommandFail(engine);
  const int32_t flag = ScriptArgInt(line, 0);
  const uint8_t bit = ScriptArgU8(line, 1);
  const uint8_t mask = BitValue(bit);
  if (!mask) {
    PrintMessage("SCRIPT ERROR (CheckBFlag): Bit %d out of range", bit);
    return ScriptCommandFail(engine);
  }
  uint8_t value = 0;
  if (!GetPCFlag(*this, flag, &value)) {
    PrintMessage("SCRIPT ERROR (CheckBFlag): Could not get value of flag %d", flag);
    return ScriptCommandFail(engine);
  }
  // Reduced to 0 or 1 because the masked value keeps its place in the byte: bit 3 would give 4 and
  // never equal a script's 1. A wanted state of 2 therefore never matches.
  const uint8_t state = (value & mask) ? 1 : 0;
  if (state == ScriptArgU8(line, 2)) return ScriptJumpTag(engine, line->GetArg(3), kWord);
  return 1;
}

namespace {

// The bit and state values of -CHECKBIT and -SETBIT at *index; 0 after
// printing the option's error.
int ReadFlagBitOption(const CScriptCommand* line, int* index, const char* option, uint8_t* mask, int32_t* state) {
  // On entry *index is at the option itself. After success it is at the second value, so that the
  // caller's loop step lands on the next option.
  if (*index + 2 >= line->ArgCount) {
    PrintScriptArgUnderrun("Flag", option);
    return 0;
  }
  // Read as full integers and checked before being narrowed; cut to a byte first, a bit of 257
  // would pass as 1.
  const int32_t bit = ScriptArgInt(line, ++*index);
  *state = ScriptArgInt(line, ++*index);
  if (bit < 1 || bit > 8) {
    PrintMessage("SCRIPT ERROR (Flag %s): Invalid bit %d (must be 1-8)", option, bit);
    return 0;
  }
  if (*state != 0 && *state != 1) {
    PrintMessage("SCRIPT ERROR (Flag %s): Invalid value %d (must be 0-1)", option, *state);
    return 0;
  }
  *mask = BitValue(static_cast<uint8_t>(bit));
  return 1;
}

}  // namespace

// Runs a small program over one flag: the options act from left to right on a working value and a
// match mark. "Flag 5 -CHECKBIT 2 1 -NOT -TAG X" jumps to X when bit 2 is clear. What an option
// has stored stays stored when a later one fails.
int CGame::ScriptCmdFlag(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Flag";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const char* flagArg = line->GetArg(0);
  const bool script = std::strcmp(flagArg, "SFLAG") == 0;
  // For the script flag the number is a mere filler; store() goes by the script mark and does not
  // use it.
  const int32_t flag = script ? 0 : ScriptArgNumber(flagArg);
  uint8_t work = 0;
  if (!GetFlagArg(*this, flagArg, &work)) {
    PrintMessage("SCRIPT ERROR (Flag): Could not get value");
    return ScriptCommandFail(engine);
  }
  // Checks only ever raise this mark, so several in a row act as "or". Only -NOT can lower it, and
  // -TAG leaves it as it is for the options that follow.
  bool match = false;
  // The selected bit field: its mask in place, its lowest bit (zero-based)
  // and the bits set apart from it.
  bool field = false;
  // Example: flag 181 with -BRANGE 3 5 has mask 28 and shift 2. The working value becomes 5, and
  // 161 is set apart.
  uint8_t fieldMask = 0, fieldShift = 0, apart = 0;
  // The flag's value as a whole byte for a new working value.
  auto whole = [&](uint8_t value) {
    // The mask cuts off what does not fit, so that neighbouring bits are not overwritten. In the
    // example above, 2 gives 8 | 161 = 169, while 9 is cut to 1 in a field of three bits.
    return field ? static_cast<uint8_t>(((value << fieldShift) & fieldMask) | apart) : value;
  };
  // The single place where this command writes, to the script flag or to the character's flag. It
  // expects the whole byte, so callers put a field back in place first.
  auto store = [&](uint8_t value, const char* option) {
    if (script) {
      SFlag = value;
      return 1;
    }
    if (SetPCFlag(*this, flag, value)) return 1;
    PrintMessage("SCRIPT ERROR (Flag %s): Could not set new value for flag %d", option, flag);
    return 0;
  };
  const int count = line->ArgCount;
  for (int i = 1; i < count; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-CHECK") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      const char* condition = line->GetArg(++i);
      int low = 0, high = 0;
      ReadFlagRange(line->GetArg(++i), &low, &high);
      // Compares the working value, which is only the field's number once -BRANGE has picked one.
      const int holds = CompareByOperator(work, condition, low, high);
      if (holds < 0) {
        PrintMessage("SCRIPT ERROR (Flag -CHECK): Unknown condition: %s", condition);
        return ScriptCommandFail(engine);
      }
      if (holds) match = true;
    } else if (std::strcmp(option, "-CHECKBIT") == 0) {
      uint8_t mask = 0;
      int32_t state = 0;
      if (!ReadFlagBitOption(line, &i, option, &mask, &state)) return ScriptCommandFail(engine);
      if (((work & mask) ? 1 : 0) == state) match = true;
    } else if (std::strcmp(option, "-NOT") == 0) {
      match = !match;
    } else if (std::strcmp(option, "-TAG") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      const char* tag = line->GetArg(++i);
      // A jump does not end the loop: options after -TAG are still carried out. Without a match
      // the tag is read but not looked up.
      if (match && !ScriptJumpTag(engine, tag, "Flag -TAG")) return 0;
    } else if (std::strcmp(option, "-SET") == 0) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      const char* arg = line->GetArg(++i);
      uint8_t value = 0;
      if (arg[0] == '+') {
        // The cast wraps around at 256, where SetFlag stops at its limits: 250 with "+10" becomes
        // 4 here.
        value = static_cast<uint8_t>(work + ScriptArgNumber(arg + 1));
      } else if (arg[0] == '-') {
        value = static_cast<uint8_t>(work - ScriptArgNumber(arg + 1));
      } else {
        value = static_cast<uint8_t>(ScriptArgNumber(arg));
      }
      work = whole(value);
      if (!store(work, option)) return ScriptCommandFail(engine);
    } else if (std::strcmp(option, "-SETBIT") == 0) {
      uint8_t mask = 0;
      int32_t state = 0;
      if (!ReadFlagBitOption(line, &i, option, &mask, &state)) return ScriptCommandFail(engine);
      // Within a field the bits count from the field's lowest: after -BRANGE 3 5, bit 1 is bit 3
      // of the flag.
      SetFlagBits(&work, mask, state);
      // Within a bit field the field is put back in place, as -SET does,
      // so that the flag's other bits stay as they were.
      if (!store(whole(work), option)) return ScriptCommandFail(engine);
    } else if (std::strcmp(option, "-BRANGE") == 0) {
      if (i + 2 >= count) {
        PrintScriptArgUnderrun(kWord, option);
        return ScriptCommandFail(engine);
      }
      // The bounds are numbered 1 to 8 and both belong to the field, so equal bounds select a
      // single bit.
      const int32_t low = ScriptArgInt(line, ++i);
      const int32_t high = ScriptArgInt(line, ++i);
      if (low < 1 || low > 8) {
        PrintMessage("SCRIPT ERROR (Flag -BRANGE): Invalid lower bit %d (must be 1-8)", low);
        return ScriptCommandFail(engine);
      }
      if (high < 1 || high > 8) {
        PrintMessage("SCRIPT ERROR (Flag -BRANGE): Invalid upper bit %d (must be 1-8)", high);
        return ScriptCommandFail(engine);
      }
      if (low > high) {
        PrintMessage("SCRIPT ERROR (Flag -BRANGE): Invalid lower bit %d (may not be greater than upper bit %d)", low,
                     high);
        return ScriptCommandFail(engine);
      }
      field = true;
      fieldShift = static_cast<uint8_t>(low - 1);
      fieldMask = GetBitRangeMask(static_cast<uint8_t>(low - 1), static_cast<uint8_t>(high - 1));
      // Must come before the next step, which drops the outside bits from the working value; they
      // could not be put back afterwards.
      apart = static_cast<uint8_t>(work & ~fieldMask);
      work = static_cast<uint8_t>((work & fieldMask) >> fieldShift);
    } else if (std::strcmp(option, "-DISPLAY") == 0) {
      // Shows the working value as it stands at this point, so changes by earlier options of the
      // same line are visible.
      PrintMessageNNL("%d", work);
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  return 1;
}
