// The scripts' healing commands: Heal and Cure for a creature, HealVehicle
// for the party's hull, GiveSP for the active character's spell points.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/script_amount.h"

namespace {

// The own definition of a player character.
constexpr uint8_t kPlayerAIMode = 9;

// Brings a 64-bit result into a signed 16-bit field: 40000 becomes 32767, where a bare cast would
// wrap to a negative number.
int16_t SaturatedI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }
// The unsigned counterpart, used for the hull, also turns a negative result into 0.
uint16_t SaturatedU16(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, UINT16_MAX)); }

bool IsMax(const char* text) { return std::strcmp(text, "MAX") == 0; }

// What a heal gains towards a maximum: MAX fills up to it, an amount above
// 0 is cut at it unless it may pass it. The new value is written to *value
// (held by the caller to its field's width); the gain may be 0 or less.
int64_t HealTowards(int64_t* value, int64_t maximum, const char* text, bool extra) {
  // MAX never lowers a value that is already past the maximum. At 25 of 20 the value stays 25 and
  // the gain returned is -5, which the callers treat as no effect.
  if (IsMax(text)) {
    const int64_t gained = maximum - *value;
    if (*value < maximum) *value = maximum;
    return gained;
  }
  int64_t gained = ReadScriptAmount(text, maximum);
  if (gained <= 0) return gained;
  // At 18 of 20 an amount of 5 is cut to 2. At 25 of 20 the difference would be -5, so it is held
  // at 0 and a heal cannot take points away. With extra the sum is left alone, and the caller
  // saturates it.
  if (!extra && *value + gained > maximum) gained = std::max<int64_t>(0, maximum - *value);
  *value += gained;
  return gained;
}

}  // namespace

// Argument 0 is the amount and the rest are options. The amount is only read once the options are
// known, because EXTRA decides whether the maximum limits it.
int CGame::ScriptCmdHeal(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Heal";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  CGCreature* own = ActivePC ? ActivePC->Creature : nullptr;
  CGCreature* target = own;
  bool extra = false, skipNoEffect = false, percent = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-EXTRA") == 0 || std::strcmp(option, "EXTRA") == 0) {
      extra = true;
    } else if (std::strcmp(option, "-SKIPNE") == 0 || std::strcmp(option, "SKIPNE") == 0) {
      skipNoEffect = true;
    } else if (std::strcmp(option, "-TARGET") == 0) {
      if (!ScriptTarget) {
        PrintMessage("SCRIPT ERROR (Heal): Target creature undefined");
        return ScriptCommandFail(engine);
      }
      target = ScriptTarget;
      // Targets that are not player characters are reported as a percentage instead of exact
      // points. Because -TARGET sets this afresh, -SHOWHPM only has an effect when it comes after
      // it.
      percent = !target->Def || target->Def->AIMode != kPlayerAIMode;
    } else if (std::strcmp(option, "-SHOWHPM") == 0) {
      percent = false;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  // Without a definition the maximum is 0, so for a creature with positive HP neither MAX nor a
  // plain amount gains anything; only EXTRA can still add.
  const int64_t maximum = target && target->Def ? target->Def->HP : 0;
  int64_t gained = 0;
  if (target) {
    int64_t hp = target->CurHP;
    gained = HealTowards(&hp, maximum, line->GetArg(0), extra);
    target->CurHP = SaturatedI16(hp);
    // The message must report what the field really took. From 32760 an EXTRA heal of 100 reaches
    // 32860, the field holds 32767, and the gain shown becomes 100 - 93 = 7.
    if (gained > 0 && hp > INT16_MAX) gained -= hp - INT16_MAX;
  }
  // This also catches a null target, whose gain stayed 0, so the code below can use target freely.
  if (gained <= 0) {
    if (!skipNoEffect) PrintMessage("%s", GetSHMSGText(1));
    return ScriptCommandIncomplete(engine);
  }
  // The comparison is by creature, not by option: -TARGET pointing at the active character still
  // gets the short wording and the status bar update.
  if (target == own)
    PrintMessageNNL("Gained");
  else
    PrintMessageNNL("%s gained", target->GetName());
  const int shown = static_cast<int>(gained);
  if (percent)
    PrintMessage(" %d HP (total=%d%%)", shown, CalcPercent(target->CurHP, static_cast<int>(maximum)));
  else
    PrintMessage(" %d HP (%d/%d)", shown, target->CurHP, static_cast<int>(maximum));
  if (target == own) UpdateSBField(1, target->CurHP);
  return 1;
}

// Argument 0 names the vehicle, argument 1 the amount, and options follow. Unlike Heal, a repair
// without effect is not reported as incomplete: it jumps to the -ITAG tag or simply goes on.
int CGame::ScriptCmdHealVehicle(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "HealVehicle";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const char* noRepairTag = nullptr;
  bool extra = false, capped = false;
  int percentCap = 0;
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-ITAG") == 0 || std::strcmp(option, "-MAXP") == 0) {
      // The option's value must exist before it is read: an option at index 2 needs 4 arguments on
      // the line.
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      ++i;
      // Only -ITAG and -MAXP get here, so the second letter is enough to tell them apart.
      if (option[1] == 'I') {
        noRepairTag = line->GetArg(i);
      } else {
        capped = true;
        percentCap = ScriptArgInt(line, i);
      }
    } else if (std::strcmp(option, "-EXTRA") == 0) {
      extra = true;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  if (!ScriptArgIs(line, 0, "PC")) {
    PrintMessage("SCRIPT ERROR (HealVehicle): Invalid vehicle: %s", line->GetArg(0));
    return ScriptCommandFail(engine);
  }
  // The active character's own vehicle comes first; ZMVehicle is used when there is none.
  CGVehicle* vehicle = ActivePC && ActivePC->Vehicle ? ActivePC->Vehicle : ZMVehicle;
  const int64_t hullMax = vehicle && vehicle->Def ? vehicle->Def->HP : 0;
  int64_t gained = 0;
  if (hullMax > 0) {
    // -MAXP lowers or raises the ceiling of the repair only. The message further down still shows
    // the full hull maximum.
    const int64_t maximum = capped ? CalcPercentOf(static_cast<uint16_t>(hullMax), percentCap) : hullMax;
    const char* text = line->GetArg(1);
    if (!IsMax(text)) {
      const long n = std::strtol(text, nullptr, 10);
      // HealTowards would pass a bad amount off as a repair without effect, so it is turned into a
      // script error here. Text without leading digits reads as 0 and fails too.
      if (n < 1) {
        PrintMessage("SCRIPT ERROR (HealVehicle): Invalid amount: %d",
                     static_cast<int>(std::clamp<long>(n, INT32_MIN, INT32_MAX)));
        return ScriptCommandFail(engine);
      }
    }
    int64_t hull = vehicle->CurHP;
    gained = HealTowards(&hull, maximum, text, extra);
    vehicle->CurHP = SaturatedU16(hull);
    // The same correction as in Heal, for an unsigned field: 65530 plus 100 makes 65630, the hull
    // holds 65535, and 5 is reported.
    if (gained > 0 && hull > UINT16_MAX) gained -= hull - UINT16_MAX;
  }
  // A gain above 0 implies that the vehicle exists, since it was only worked out for a hull
  // maximum above 0.
  if (gained > 0) {
    PrintMessage("%s gained %d HP (%d/%d)", vehicle->GetName(), static_cast<int>(gained), vehicle->CurHP,
                 static_cast<int>(hullMax));
    UpdateSBField(5, vehicle->CurHP);
    return 1;
  }
  PrintMessage("%s", GetSHMSGText(1));
  if (noRepairTag) return ScriptJumpTag(engine, noRepairTag, kWord);
  return 1;
}

// Cures one condition per call. Poison is the default, and when several condition options are
// given the last one counts.
int CGame::ScriptCmdCure(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Cure";
  CGCreature* own = ActivePC ? ActivePC->Creature : nullptr;
  CGCreature* target = own;
  char condition = 'P';  // poison, sleep, legs (no move), arms (no attack)
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-TARGET") == 0) {
      if (!ScriptTarget) {
        PrintMessage("SCRIPT ERROR (Cure): Target creature undefined");
        return ScriptCommandFail(engine);
      }
      target = ScriptTarget;
    } else if (std::strcmp(option, "-SLEEP") == 0) {
      condition = 'S';
    } else if (std::strcmp(option, "-NOMOVE") == 0) {
      condition = 'M';
    } else if (std::strcmp(option, "-NOATTACK") == 0) {
      condition = 'A';
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  bool present = false;
  if (target) {
    switch (condition) {
      case 'P':
        present = target->Cond3 != 0;
        // The flag and the value behind it are cleared together, so that no poison strength is
        // left over under a cleared flag. Sleep below follows the same rule with both of its
        // entries.
        if (present) target->Cond3 = 0, target->Poison = 0;
        break;
      case 'S':
        present = target->Cond4 != 0;
        if (present) target->Cond4 = 0, target->Sleep[0] = 0, target->Sleep[1] = 0;
        break;
      case 'M':
        present = target->Cond2 != 0;
        target->Cond2 = 0;
        break;
      // Only 'A' is left for this case.
      default:
        present = target->Cond1 != 0;
        target->Cond1 = 0;
        break;
    }
  }
  // A null target ends here as well, because present is then still false.
  if (!present) {
    PrintMessage("%s", GetSHMSGText(1));
    return ScriptCommandIncomplete(engine);
  }
  if (target == own)
    PrintMessage("You are cured!");
  else
    PrintMessage("%s is cured!", target->GetName());
  return 1;
}

// Works like Heal on the active character alone, but is silent about a missing effect unless
// -SHOWNE asks for the message.
int CGame::ScriptCmdGiveSP(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "GiveSP";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  bool extra = false, showNoEffect = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-EXTRA") == 0)
      extra = true;
    else if (std::strcmp(option, "-SHOWNE") == 0)
      showNoEffect = true;
    else
      return ScriptInvalidOption(engine, kWord, option);
  }
  int64_t gained = 0;
  // A character whose maximum is 0 gains nothing, not even with -EXTRA.
  if (ActivePC && ActivePC->SPMax != 0) {
    int64_t sp = ActivePC->SP;
    gained = HealTowards(&sp, ActivePC->SPMax, line->GetArg(0), extra);
    ActivePC->SP = SaturatedI16(sp);
    if (gained > 0 && sp > INT16_MAX) gained -= sp - INT16_MAX;
  }
  if (gained <= 0) {
    if (showNoEffect) PrintMessage("%s", GetSHMSGText(1));
    return ScriptCommandIncomplete(engine);
  }
  PrintMessage("Gained %d SP (%d/%d)", static_cast<int>(gained), ActivePC->SP, ActivePC->SPMax);
  UpdateSBField(8, ActivePC->SP);
  return 1;
}
