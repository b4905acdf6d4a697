// The scripts' harm to the party and to creatures: Trap with its saving
// throw, Damage to the active character or its vehicle, CreatureDamage.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "framework/lists/vp_list.h"
#include "framework/random.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/script_amount.h"

namespace {

// Turns script lines into lost hit points, for the party or for one creature. Trap and Damage
// gather the active character and vehicle into a PartyTarget, settle the amount, and pass it to
// DamageParty or, for the word DEATH, to KillParty; both update the status bar and may ask the
// engine to stop. CreatureDamage changes its creature directly and leaves the outcome to
// CheckCreatureHP. Hit points change before effects are shown, and an evaded trap or an amount
// below 1 in Damage returns before either.
constexpr uint16_t kSoundBlip = 8;
constexpr uint16_t kSoundNPCHit = 7;
constexpr int8_t kRollFort = 4;
constexpr int8_t kRollRef = 5;
constexpr int8_t kRollWill = 6;

// What follows a blow: the hit effect, the hit sound alone, the view's
// effect, or nothing.
enum class HitEffect { kHit, kSound, kView, kNone };

// Holds the value at the type's limits: 40000 becomes 32767, where a plain cast would wrap to
// -25536.
int16_t SaturatedI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

// The party's creature and vehicle, for the damage lines.
struct PartyTarget {
  // Both pointers are borrowed and either may be null, so they are tested before use.
  CGCreature* creature = nullptr;
  CGVehicle* vehicle = nullptr;
};

// Deals the damage to the party: to the vehicle while its hull holds, else
// to the character. A death asks the script to end after this line unless
// it goes on past deaths.
void DamageParty(CGame& game, CScriptEngine* engine, const PartyTarget& target, int64_t amount, bool messages,
                 bool goOnAfterDeath) {
  // Narrowed first, so that the 64-bit subtractions below cannot overflow and the messages print
  // the number actually taken off.
  const int32_t damage = static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
  // The vehicle absorbs the whole blow: with a hull of 5 and damage of 12 it drops to 0 and the
  // character loses nothing. The next blow finds no hull and reaches the character.
  if (CGVehicle* vehicle = target.vehicle; vehicle && vehicle->CurHP > 0) {
    const int64_t hull = static_cast<int64_t>(vehicle->CurHP) - damage;
    // Leaves the line open; the hit points or the bare new line below finish it.
    if (messages) PrintMessageNNL("Your %s takes %d point(s) of damage!", vehicle->GetName(), damage);
    if (hull > 0) {
      vehicle->CurHP = static_cast<uint16_t>(std::min<int64_t>(hull, UINT16_MAX));
      if (messages) PrintMessage(" (HP:%d)", vehicle->CurHP);
    } else {
      if (messages) PrintNewLine();
      if (!goOnAfterDeath) engine->SetDone();
      vehicle->CurHP = 0;
    }
    game.UpdateSBField(5, vehicle->CurHP);
    return;
  }
  CGCreature* creature = target.creature;
  if (!creature) return;
  // Hit points are floored at 0 before they are stored: 10 less 12 gives -2, kept and shown as 0.
  int16_t hp = SaturatedI16(static_cast<int64_t>(creature->CurHP) - damage);
  if (messages) PrintMessage("You take %d point(s) of damage!", damage);
  if (hp <= 0) {
    if (!goOnAfterDeath) engine->SetDone();
    hp = 0;
  }
  creature->CurHP = hp;
  game.UpdateSBField(1, hp);
}

// "You are killed!" and the character's hit points at 0.
void KillParty(CGame& game, CScriptEngine* engine, CGCreature* creature, bool messages, bool goOnAfterDeath) {
  if (messages) PrintMessage("You are killed!");
  if (!goOnAfterDeath) engine->SetDone();
  // The vehicle is passed over: the character drops to 0 even while a hull still holds.
  if (creature) creature->CurHP = 0;
  game.UpdateSBField(1, 0);
}

PartyTarget ActiveParty(const CGame& game) {
  PartyTarget target;
  if (game.ActivePC) {
    target.creature = game.ActivePC->Creature;
    target.vehicle = game.ActivePC->Vehicle;
  }
  return target;
}

}  // namespace

int CGame::ScriptCmdTrap(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Trap";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  // One argument is a trap without a save, and three give the save's letter and the number to
  // reach. Two would leave the letter without its number.
  if (line->ArgCount == 2) {
    PrintScriptArgUnderrun(kWord);
    return ScriptCommandFail(engine);
  }
  bool goOn = false;
  // "-DEATHCONT" is accepted only after the save's two words; "Trap 10 0 0 -DEATHCONT" fills them
  // without asking for a save.
  for (int i = 3; i < line->ArgCount; ++i) {
    if (!ScriptArgIs(line, i, "-DEATHCONT")) return ScriptInvalidOption(engine, kWord, line->GetArg(i));
    goOn = true;
  }
  const PartyTarget party = ActiveParty(*this);
  const char save = line->ArgCount >= 3 ? line->GetArg(1)[0] : '0';
  if (save != '0') {
    const int roll = RandomInt(1, 100);
    const char* const kSaves = "RFW";
    // The empty word is ruled out first, since strchr would match the terminator and give index 3,
    // past the end of kKinds.
    const char* found = save ? std::strchr(kSaves, save) : nullptr;
    if (!found) {
      PrintMessage("SCRIPT ERROR (Trap): Invalid save type \"%c\"", save);
      return ScriptCommandFail(engine);
    }
    // Follows the letter order of kSaves, and the same index picks the creature's own save: F is
    // 1, so Saves[1] goes with kRollFort.
    static const int8_t kKinds[] = {kRollRef, kRollFort, kRollWill};
    const int index = static_cast<int>(found - kSaves);
    const CGCreatureDef* def = party.creature ? party.creature->Def : nullptr;
    const int modified = (def ? def->Saves[index] : 0) + roll + GetPCRollBonus(kKinds[index], ActivePC);
    if (Verbosity >= 3) PrintMessage("Save: %c  Roll: %d  Modified: %d", save, roll, modified);
    // Reaching the number exactly is enough: a save of 3, a roll of 60 and a bonus of 2 make 65
    // and evade a trap of 65. The amount is not read in that case.
    if (modified >= ScriptArgInt(line, 2)) {
      PrintMessage("Evaded!");
      PlaySoundEffect(kSoundBlip, 0);
      return 1;
    }
  }
  const char* amount = line->GetArg(0);
  if (std::strcmp(amount, "DEATH") == 0) {
    KillParty(*this, engine, party.creature, true, goOn);
  } else {
    const char* p = amount;
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    const long long count = std::strtoll(p, &end, 10);
    // No digit was consumed, so the text does not start with a number.
    if (end == p) {
      PrintMessage("SCRIPT ERROR (Trap): Invalid amount argument \"%s\"", amount);
      return ScriptCommandFail(engine);
    }
    long sides = 0, bonus = 0;
    // "2d6+3" gives count 2, sides 6 and bonus 3; a plain "12" gives count 12 with sides and bonus
    // 0.
    if (*end == 'd') {
      char* sidesEnd = nullptr;
      sides = std::strtol(end + 1, &sidesEnd, 10);
      if (*sidesEnd == '+') bonus = std::strtol(sidesEnd + 1, nullptr, 10);
    }
    // Each part is clamped before the cast, as the parsed types can hold more than an int;
    // negative sides become 0.
    const int damage = DiceRoll(static_cast<int>(std::clamp<long long>(count, INT32_MIN, INT32_MAX)),
                                static_cast<int>(std::clamp<long>(sides, 0, INT32_MAX)),
                                static_cast<int>(std::clamp<long>(bonus, INT32_MIN, INT32_MAX)));
    DamageParty(*this, engine, party, damage, true, goOn);
  }
  // Set before the effect is shown, because ShowHitFXAt is passed only the cell.
  HitSound = kSoundNPCHit;
  ShowHitFXAt(PartyX, PartyY);
  return 1;
}

int CGame::ScriptCmdDamage(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "Damage";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  bool messages = true, goOn = false, zoomVehicle = false;
  HitEffect effect = HitEffect::kHit;
  // Effect options overwrite each other, so the last one on the line wins.
  for (int i = 1; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-NOMESSAGE") == 0) {
      messages = false;
    } else if (std::strcmp(option, "-NOFX") == 0) {
      effect = HitEffect::kNone;
    } else if (std::strcmp(option, "-SOUND") == 0) {
      effect = HitEffect::kSound;
    } else if (std::strcmp(option, "-ZMVEHICLE") == 0) {
      effect = HitEffect::kView;
      zoomVehicle = true;
    } else if (std::strcmp(option, "-DEATHCONT") == 0) {
      goOn = true;
    } else {
      return ScriptInvalidOption(engine, kWord, option);
    }
  }
  PartyTarget party = ActiveParty(*this);
  // Replaces the active character's own vehicle. If ZMVehicle is null, the damage falls on the
  // character.
  if (zoomVehicle) party.vehicle = ZMVehicle;
  const char* amountText = line->GetArg(0);
  if (std::strcmp(amountText, "DEATH") == 0) {
    KillParty(*this, engine, party.creature, messages, goOn);
  } else {
    const int64_t maximum = party.creature && party.creature->Def ? party.creature->Def->HP : 0;
    const int64_t amount = ReadScriptAmount(amountText, maximum);
    // Nothing to deal: the line succeeds without message, sound or effect.
    if (amount < 1) return 1;
    DamageParty(*this, engine, party, amount, messages, goOn);
  }
  switch (effect) {
    case HitEffect::kHit:
      HitSound = kSoundNPCHit;
      ShowHitFXAt(PartyX, PartyY);
      break;
    case HitEffect::kSound: PlaySoundEffect(kSoundNPCHit, 0); break;
    case HitEffect::kView: ShowTileFX(1, kSoundNPCHit, -1, -1); break;
    case HitEffect::kNone: break;
  }
  return 1;
}

int CGame::ScriptCmdCreatureDamage(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreatureDamage";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // A number beyond the list gets the list's own line too.
  CGCreature* creature =
      id == 0 ? ScriptTarget : (CreatureList ? static_cast<CGCreature*>(CreatureList->Get(id)) : nullptr);
  if (!creature) {
    PrintMessage("SCRIPT ERROR (CreatureDamage): Could not get creature %d", id);
    return ScriptCommandFail(engine);
  }
  bool messages = true, checkHP = true;
  HitEffect effect = HitEffect::kHit;
  for (int i = 2; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    if (std::strcmp(option, "-NOMESSAGE") == 0)
      messages = false;
    else if (std::strcmp(option, "-NOFX") == 0)
      effect = HitEffect::kNone;
    else if (std::strcmp(option, "-SOUND") == 0)
      effect = HitEffect::kSound;
    else if (std::strcmp(option, "-NOANR") == 0)
      checkHP = false;
    else
      return ScriptInvalidOption(engine, kWord, option);
  }
  const char* amountText = line->GetArg(1);
  // Cleared for an amount below 1, which suppresses the effect but not the hit point check further
  // down.
  bool struck = true;
  if (std::strcmp(amountText, "DEATH") == 0) {
    creature->CurHP = 0;
  } else {
    const int64_t amount = ReadScriptAmount(amountText, creature->Def ? creature->Def->HP : 0);
    if (amount < 1) {
      struck = false;
    } else {
      const int32_t damage = static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
      // Unlike the party's, a creature's hit points may stay below 0; the test for a kill takes in
      // 0 and less.
      creature->CurHP = SaturatedI16(static_cast<int64_t>(creature->CurHP) - damage);
      if (messages) PrintMessage("%s takes %d point(s) of damage!", creature->GetName(), damage);
    }
  }
  if (struck) {
    if (effect == HitEffect::kHit) {
      HitSound = kSoundNPCHit;
      ShowHitFX(creature);
    } else if (effect == HitEffect::kSound) {
      PlaySoundEffect(kSoundNPCHit, 0);
    }
  }
  if (!checkHP) return 1;
  // A creature killed here leaves the map: the script no longer points at it.
  const bool killed = creature->CurHP <= 0;
  // Done before CheckCreatureHP, after which the creature is no longer touched here.
  if (killed && ScriptTarget == creature) ScriptTarget = nullptr;
  const int checked = CheckCreatureHP(creature, nullptr);
  if (checked == 0) return ScriptCommandFail(engine);
  // A result of 0 fails the script and 1 sets SkipCommandEnd; other results simply go on.
  if (checked == 1) SkipCommandEnd = 1;
  return 1;
}
