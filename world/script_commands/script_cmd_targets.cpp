// The scripts' aiming commands: choosing a target cell, a missile flown to
// it, striking the creature there with dice or an effect, summoning an ally,
// and an effect on the party.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/characters/class_def.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/tile_keywords.h"
#include "data/record_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "platform/win.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Runs the script commands that aim at a map cell and act on it. The selecting commands store the
// cell in ScriptObjectX and ScriptObjectY, and the missile, strike, effect and ally commands read
// it from there, so a selection has to come first. ScriptTarget separately holds a creature for
// later use. The strikes look the creature up again by cell and finish with CheckStruckCreature. A
// refused or cancelled selection jumps to a line named by the script and is not treated as an
// error.
constexpr uint8_t kFirstPersonView = 2;
constexpr uint16_t kSoundPCMiss = 4;
constexpr uint16_t kSoundPCHit = 5;
constexpr uint8_t kHostileMode = 3;
// TargetFlags of a creature on the party's side.
constexpr uint8_t kTargetMark = 0x01, kEnemyOfParty = 0x02, kAllyOfParty = 0x08;

// The cancel exit of a selection: the jump, then ABORT for the line jumped
// to (or for the script, when it ended).
int CancelSelection(CScriptEngine* engine, uint16_t cancelLine, const char* word) {
  // A failed jump returns 0 and leaves Result without the ABORT set below.
  if (!ScriptJumpID(engine, cancelLine, word)) return 0;
  engine->Result = CScriptEngine::ABORT;
  return 1;
}

// Holds a value at the 16-bit limits: 40000 becomes 32767, where a plain cast would give -25536.
int16_t SaturatedI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// Asks for the target cell: a direction key without a range, the target
// cursor with one. 1 with ScriptObjectX/Y set, 2 when nothing was chosen,
// 0 when the cursor failed.
int SelectScriptTargetCell(CGame& game, int16_t range) {
  int32_t x = 0, y = 0;
  if (range == 0) {
    if (!game.PromptDirectionPos(&x, &y)) return 2;
  } else {
    PrintMessage("-");
    // Starts as "nothing chosen", so a cursor that returns without touching it counts as a cancel.
    uint8_t none = 1;
    if (!game.ChooseRangedTarget(&x, &y, &none, range)) return 0;
    if (none) return 2;
  }
  // Written only after a real choice, so a cancelled selection leaves the earlier target cell in
  // place.
  game.ScriptObjectX = static_cast<int16_t>(x);
  game.ScriptObjectY = static_cast<int16_t>(y);
  return 1;
}

// After a strike: the hit-point check that kills or routs the creature. 0
// fails the command; 1 (a kill that won a zoom-map fight) ends the player's
// command after the script, and 2 is the ordinary outcome.
int CheckStruckCreature(CGame& game, CGCreature* creature) {
  // The pointer is dropped before the check that may remove the creature, so later commands cannot
  // reach a dead target through it.
  if (creature->CurHP <= 0 && game.ScriptTarget == creature) game.ScriptTarget = nullptr;
  const int checked = game.CheckCreatureHP(creature, nullptr);
  if (checked == 1) game.SkipCommandEnd = 1;
  return checked;
}

}  // namespace

int CGame::ScriptCmdSelectTarget(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SelectTarget";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t cancelLine = ScriptArgU16(line, 0);
  // Arguments here go by position. A missing range is 0, which asks for a direction key, and a
  // script that wants NOZOOM has to write a range before it.
  const int16_t range = line->ArgCount >= 2 ? static_cast<int16_t>(ScriptArgInt(line, 1)) : 0;
  if (line->ArgCount >= 3 && ScriptArgIs(line, 2, "NOZOOM") && ZoomAttackOn) {
    PrintMessage("-NOT HERE!");
    // The fourth argument names a separate line for this refusal; without it the cancel line
    // serves. Unlike a cancel, this exit does not set ABORT.
    return ScriptJumpID(engine, line->ArgCount >= 4 ? ScriptArgU16(line, 3) : cancelLine, kWord);
  }
  if (range != 0 && DisplayMode == kFirstPersonView) {
    PrintMessage("SCRIPT ERROR (SelectTarget): Range unsupported for FP");
    return ScriptCommandFail(engine);
  }
  const int chosen = SelectScriptTargetCell(*this, range);
  if (chosen == 0) return ScriptCommandFail(engine);
  return chosen == 2 ? CancelSelection(engine, cancelLine, kWord) : 1;
}

int CGame::ScriptCmdSelectTargetEx(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SelectTargetEx";
  uint16_t cancelLine = 0;
  int16_t range = 0;
  int mode = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    // Each of the four options takes a value, so one argument check and one step of i serve them
    // all. Their second letters differ, which is what the switch below relies on.
    const bool known = std::strcmp(option, "-TAG") == 0 || std::strcmp(option, "-RANGE") == 0 ||
                       std::strcmp(option, "-NOZOOM") == 0 || std::strcmp(option, "-FPMODE") == 0;
    if (!known) return ScriptInvalidOption(engine, kWord, option);
    if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
    ++i;
    switch (option[1]) {
      case 'T': cancelLine = ScriptArgU16(line, i); break;
      case 'R': range = static_cast<int16_t>(ScriptArgInt(line, i)); break;
      case 'F': mode = ScriptArgInt(line, i); break;
      default:
        // -NOZOOM acts as soon as it is read: in a zoom fight the jump is made at once and later
        // options are not looked at. Otherwise its value is skipped.
        if (ZoomAttackOn) {
          PrintMessage("-NOT HERE!");
          return ScriptJumpID(engine, ScriptArgU16(line, i), "SelectTargetEx -NOZOOM");
        }
        break;
    }
  }
  // First-person aiming takes a single key. Up or space gives the cell ahead according to Facing,
  // and other keys cancel. It needs both range 0 and -FPMODE 1; with another mode the ordinary
  // direction prompt is used.
  if (range == 0 && DisplayMode == kFirstPersonView && mode == 1) {
    PrintMessageNNL("-");
    const int key = WaitInputKey();
    int dx = 0, dy = 0;
    uint8_t cancel = 0;
    if (key == win::VK_UP || key == win::VK_SPACE) {
      GetKeyDirectionFP(&dx, &dy, &cancel, static_cast<uint32_t>(key), Facing);
    } else {
      PrintMessage("NOTHING!");
      cancel = 1;
    }
    if (cancel) return CancelSelection(engine, cancelLine, kWord);
    // The cell beside the party, as the key gave it: the commands that read
    // the target deal with a cell past the map's edge.
    ScriptObjectX = static_cast<int16_t>(PartyX + dx);
    ScriptObjectY = static_cast<int16_t>(PartyY + dy);
    return 1;
  }
  if (range != 0 && DisplayMode == kFirstPersonView) {
    PrintMessage("SCRIPT ERROR (SelectTargetEx): Range unsupported for FP");
    return ScriptCommandFail(engine);
  }
  const int chosen = SelectScriptTargetCell(*this, range);
  if (chosen == 0) return ScriptCommandFail(engine);
  return chosen == 2 ? CancelSelection(engine, cancelLine, kWord) : 1;
}

int CGame::ScriptCmdRangeFX(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "RangeFX")) return ScriptCommandFail(engine);
  const int colour = GetColorID(line->GetArg(0));
  // Only the flight from the party to the stored cell is run here; this command looks for no
  // creature and applies no damage.
  AnimateMissile(PartyX, PartyY, ScriptObjectX, ScriptObjectY, static_cast<uint16_t>(colour));
  return 1;
}

int CGame::ScriptCmdSetAttackTargetCreature(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SetAttackTargetCreature";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  CGCreature* creature = GetAttackTargetAt(ScriptObjectX, ScriptObjectY, 0);
  // With no creature on the cell the script jumps and ScriptTarget keeps its former value.
  if (!creature) return ScriptJumpID(engine, ScriptArgU16(line, 0), kWord);
  ScriptTarget = creature;
  return 1;
}

int CGame::ScriptCmdDamageSelectedTarget(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DamageSelectedTarget";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  // count "d" sides, then "+" bonus if any.
  const char* dice = line->GetArg(0);
  char* end = nullptr;
  const long count = std::strtol(dice, &end, 10);
  long sides = 0, bonus = 0;
  // "2d6+3" gives count 2, sides 6 and bonus 3. Both numbers are required, so "d6" and "2d" are
  // refused. Only a "+" right after the sides starts a bonus: "2d6-1" is read as 2d6.
  bool valid = end != dice && *end == 'd';
  if (valid) {
    const char* sidesText = end + 1;
    sides = std::strtol(sidesText, &end, 10);
    valid = end != sidesText;
    if (valid && *end == '+') bonus = std::strtol(end + 1, nullptr, 10);
  }
  if (!valid) {
    PrintMessage("SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"%s\"", dice);
    return ScriptCommandFail(engine);
  }
  uint16_t effect = 0;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-EFFECT") != 0) return ScriptInvalidOption(engine, kWord, option);
    if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
    effect = ScriptArgU16(line, ++i);
  }
  // Set before the target lookup, so the sounds are in place even when the cell turns out to be
  // empty.
  MissSound = kSoundPCMiss;
  HitSound = kSoundPCHit;
  CGCreature* creature = GetAttackTargetAt(ScriptObjectX, ScriptObjectY, 0);
  // An empty cell is not an error: the script goes on with the next command.
  if (!creature) return 1;
  // A long can be wider than int, so each part is brought into range before the cast instead of
  // being cut. Negative sides become 0.
  const int damage = DiceRoll(static_cast<int>(std::clamp<long>(count, INT32_MIN, INT32_MAX)),
                              static_cast<int>(std::clamp<long>(sides, 0, INT32_MAX)),
                              static_cast<int>(std::clamp<long>(bonus, INT32_MIN, INT32_MAX)));
  // The subtraction is done in 64 bits and then held: -32000 less 5000 gives -32768 and does not
  // wrap round to a positive number.
  creature->CurHP = SaturatedI16(static_cast<int64_t>(creature->CurHP) - damage);
  const int maxHP = creature->Def ? creature->Def->HP : 0;
  const int left = CalcPercent(creature->CurHP, maxHP);
  if (Verbosity <= 1) {
    PrintMessage("--HIT!!!");
  } else if (Verbosity == 2) {
    PrintMessage("--HIT!!! (%d%% %s)", left, creature->GetName());
  } else {
    PrintMessage("--HIT!!! (%s)", creature->GetName());
    PrintMessage("Damage: %d (HP:%d%%)", damage, left);
  }
  ShowHitFX(creature);
  // The effect is applied only to a creature that survived the dice.
  if (effect != 0 && creature->CurHP > 0) {
    CGCreature* user = ActivePC ? ActivePC->Creature : nullptr;
    if (!DoEffectNPC(effect, creature, user, nullptr)) {
      PrintMessage("SCRIPT ERROR (DamageSelectedTarget): Effect %d failed", effect);
      return ScriptCommandFail(engine);
    }
  }
  // Comes last because the effect may also have taken hit points, and because the creature may be
  // gone afterwards. It must not be used past this call.
  if (CheckStruckCreature(*this, creature) == 0) return ScriptCommandFail(engine);
  return 1;
}

int CGame::ScriptCmdDoEffectSelectedTarget(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DoEffectSelectedTarget";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t effect = ScriptArgU16(line, 0);
  // EffectModifiers: {save modifier, duration modifier}.
  uint8_t modifiers[2] = {0, 0};
  bool modified = false, quiet = false;
  int32_t capLevel = 0;
  const char* killTag = nullptr;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-QUIET") == 0) {
      quiet = true;
    } else if (std::strcmp(option, "-CASTERMOD") == 0) {
      const CGClassDef* cls = ActivePC ? ActivePC->Class : nullptr;
      const int16_t level = ActivePC ? static_cast<int16_t>(ActivePC->Level) : 0;
      int base = level, steps = 0;
      // Options are worked through in order, so -CMTL has to stand before -CASTERMOD to have any
      // influence. At level 15 with a cap of 10, base is 10 and the 5 levels above it are turned
      // into steps by CountSeriesSteps.
      if (capLevel > 0 && level > capLevel) {
        base = capLevel;
        steps = CountSeriesSteps(static_cast<int16_t>(level - capLevel), 1.0f);
      }
      // Without a class the modifiers come out as 0, but modified is still set, so DoEffectNPC
      // receives two zeros and not a null pointer.
      const uint8_t saveMod = cls ? cls->CasterSaveMod : 0;
      const uint8_t durMod = cls ? cls->CasterDurMod[0] : 0;
      const uint8_t durDiv = cls ? cls->CasterDurMod[1] : 0;
      // Byte arithmetic: the products and sums wrap at 256.
      modifiers[0] = static_cast<uint8_t>(static_cast<uint8_t>(saveMod * base) + static_cast<uint8_t>(saveMod * steps));
      uint8_t duration =
          static_cast<uint8_t>(static_cast<uint8_t>(durMod * base) + static_cast<uint8_t>(durMod * steps));
      // The division follows the wrap at 256. A modifier of 20 at level 15 without a cap makes
      // 300, kept as 44, and a divisor of 2 then leaves 22. A divisor of 0 means no division.
      if (durDiv != 0) duration = static_cast<uint8_t>(duration / durDiv);
      modifiers[1] = duration;
      modified = true;
    } else if (std::strcmp(option, "-CMTL") == 0 || std::strcmp(option, "-SAVEMOD") == 0 ||
               std::strcmp(option, "-DURMOD") == 0 || std::strcmp(option, "-DTAG") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      ++i;
      switch (option[1]) {
        case 'C': capLevel = ScriptArgInt(line, i); break;
        case 'S': modifiers[0] = ScriptArgU8(line, i), modified = true; break;
        case 'D':
          // -DURMOD and -DTAG share their second letter, so the third tells them apart.
          if (option[2] == 'U')
            modifiers[1] = ScriptArgU8(line, i), modified = true;
          else
            killTag = line->GetArg(i);
          break;
        default: break;
      }
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  MissSound = kSoundPCMiss;
  HitSound = kSoundPCHit;
  // -QUIET is also passed on to the lookup, besides dropping the hit message here.
  CGCreature* creature = GetAttackTargetAt(ScriptObjectX, ScriptObjectY, quiet ? 1 : 0);
  if (!creature) return 1;
  if (!quiet) PrintMessage("--HIT!!!");
  CGCreature* user = ActivePC ? ActivePC->Creature : nullptr;
  if (!DoEffectNPC(effect, creature, user, modified ? modifiers : nullptr)) {
    PrintMessage("SCRIPT ERROR (DoEffectSelectedTarget): Effect %d failed", effect);
    return ScriptCommandFail(engine);
  }
  const int checked = CheckStruckCreature(*this, creature);
  if (checked == 0) return ScriptCommandFail(engine);
  // The tag is followed only on result 1. A kill that reports the ordinary outcome 2 goes on to
  // the next command.
  if (checked == 1 && killTag) return ScriptJumpTag(engine, killTag, kWord);
  return 1;
}

int CGame::ScriptCmdSelectCreateAlly(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SelectCreateAlly";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const char* kind = line->GetArg(0);
  uint16_t terrain = 0;
  // A first letter C is read as a creature number, so "C12" looks up definition 12. Text without
  // digits gives 0 and is refused. Anything else is taken as a terrain keyword.
  if (kind[0] == 'C') {
    const int id = std::atoi(kind + 1);
    const auto* def =
        id > 0 && id <= UINT16_MAX ? RecordAt<CGCreatureDef>(CreatureDefs, static_cast<uint16_t>(id)) : nullptr;
    if (!def) {
      PrintMessage("SCRIPT ERROR (SelectCreateAlly): Could not get creature %d", id);
      return ScriptCommandFail(engine);
    }
    // The creature's own TCap decides which cells block it in the move test below.
    terrain = def->TCap;
  } else {
    terrain = ParseTerrainKeyword(kind);
  }
  const uint16_t failLine = ScriptArgU16(line, 1);
  if (!AttackStateOn) {
    PrintMessage("-NOT HERE!");
    return ScriptJumpID(engine, failLine, kWord);
  }
  int32_t x = 0, y = 0;
  if (!PromptDirectionPos(&x, &y)) return ScriptJumpID(engine, failLine, kWord);
  // Tested before the target is stored, so a blocked choice leaves the earlier cell unchanged.
  if (IsNPCMoveBlocked(terrain, x, y)) {
    PrintMessage("-BLOCKED!");
    return ScriptJumpID(engine, failLine, kWord);
  }
  PrintNewLine();
  ScriptObjectX = static_cast<int16_t>(x);
  ScriptObjectY = static_cast<int16_t>(y);
  return 1;
}

int CGame::ScriptCmdCreateAlly(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateAlly";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  uint16_t npcDef = 0;
  bool setTarget = false, hostile = false;
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-NPC") == 0) {
      if (!CheckScriptArgs(line, i + 2, kWord, option)) return ScriptCommandFail(engine);
      npcDef = ScriptArgU16(line, ++i);
    } else if (std::strcmp(option, "-SETTARGET") == 0) {
      setTarget = true;
    } else if (std::strcmp(option, "-SETHOSTILE") == 0) {
      hostile = true;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  // A target past the map's edge (a first-person key choice) holds no ally.
  const bool onMap = ScriptObjectX >= 0 && ScriptObjectY >= 0 && ScriptObjectX < MapWidth && ScriptObjectY < MapHeight;
  // The creature is created only for a cell on the map; otherwise ally stays null and takes the
  // same error exit as a failed creation.
  CGCreature* ally = onMap ? CreateApplyCreature(ScriptArgU16(line, 0), ScriptObjectX, ScriptObjectY, npcDef) : nullptr;
  if (!ally) {
    PrintMessage("SCRIPT ERROR (CreateAlly): Failed to create and apply creature to map");
    return ScriptCommandFail(engine);
  }
  // Clears the enemy bit and sets the ally and target bits, leaving the others alone: 0x06 becomes
  // 0x0D.
  ally->TargetFlags = static_cast<uint8_t>((ally->TargetFlags & ~kEnemyOfParty) | kAllyOfParty | kTargetMark);
  // Changes only the AI mode; the flags set above still place the creature on the party's side.
  if (hostile) ally->AIMode = kHostileMode;
  RedrawPending = 1;
  if (setTarget) ScriptTarget = ally;
  return 1;
}

int CGame::ScriptCmdEffect(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "Effect")) return ScriptCommandFail(engine);
  const uint16_t effect = ScriptArgU16(line, 0);
  // Unlike the strikes, this uses neither the stored cell nor ScriptTarget, so no selection is
  // needed first.
  if (!DoEffect(effect, nullptr, nullptr, 0)) {
    PrintMessage("SCRIPT ERROR (Effect): Effect %d failed", effect);
    return ScriptCommandFail(engine);
  }
  return 1;
}
