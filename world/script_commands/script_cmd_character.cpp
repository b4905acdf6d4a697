// The scripts' lasting changes to the active character: morale and point
// counter modifiers.
#include <cstdint>
#include <cstring>

#include "data/characters/class_def.h"
#include "data/characters/pc_morale.h"
#include "data/characters/pc_object.h"
#include "data/characters/pc_res_list.h"
#include "data/characters/point_counter_mods.h"
#include "data/keyword_tables.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/script_commands/script_command_args.h"

namespace {

// A missing argument becomes an empty string, since strcmp needs a real one; it then matches no
// option and is reported as invalid.
const char* Shown(const char* text) { return text ? text : ""; }

// The class's per-level amount times the level, over its divisor when that
// is not 0 (16-bit).
int16_t CasterModifier(const CPCObject* pc) {
  if (!pc || !pc->Class) return 0;
  const int32_t level = static_cast<int16_t>(pc->Level);
  int32_t value = static_cast<int16_t>(pc->Class->CasterDurMod[0] * level);
  // The division drops the fraction: with 3 per level, a divisor of 2 and level 5, the result is
  // 15 / 2 = 7. A divisor of 0 means the product is used as it is.
  if (pc->Class->CasterDurMod[1] != 0) value /= pc->Class->CasterDurMod[1];
  return static_cast<int16_t>(value);
}

// The class cap: its base plus its per-level amount times the level (16-bit).
int16_t ClassCap(const CPCObject* pc) {
  if (!pc || !pc->Class) return 0;
  const int32_t level = static_cast<int16_t>(pc->Level);
  // With a base of 10 and 2 per level, a character of level 5 has a cap of 20.
  return static_cast<int16_t>(pc->Class->PCMMax[0] + pc->Class->PCMMax[1] * level);
}

}  // namespace

// The three arguments go by position, the second and third keeping only their low 16 bits. A zero
// result from Add fails the command.
int CGame::ScriptCmdGivePCMB(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 3, "GivePCMB")) return ScriptCommandFail(engine);
  if (!CPCMorale::Add(ActivePC, ScriptArgInt(line, 0), static_cast<int16_t>(ScriptArgInt(line, 1)),
                      static_cast<int16_t>(ScriptArgInt(line, 2))))
    return ScriptCommandFail(engine);
  return 1;
}

// All options are gathered first and applied once at the end, so unlike in GivePCRes their order
// does not matter; a repeated option keeps its last value.
int CGame::ScriptCmdGivePointCM(CScriptEngine* engine, CScriptCommand* line) {
  uint16_t group = 0;
  int32_t points = 1;
  uint8_t useMax = 1;
  uint8_t type = 1;
  const char* tag = nullptr;
  bool casterMod = false;
  bool capped = false;
  int16_t cap = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* word = Shown(line->GetArg(i));
    // The options that take a value are picked out first, so one check covers them all before any
    // value is read.
    const bool valued = strcmp(word, "-GR") == 0 || strcmp(word, "-PTS") == 0 || strcmp(word, "-UM") == 0 ||
                        strcmp(word, "-TYPE") == 0 || strcmp(word, "-TAGNE") == 0 || strcmp(word, "-CAMAX") == 0;
    if (valued) {
      if (!CheckScriptArgs(line, i + 2, "GivePointCM", word)) return ScriptCommandFail(engine);
      ++i;
      if (strcmp(word, "-GR") == 0) {
        group = ScriptArgU16(line, i);
      } else if (strcmp(word, "-PTS") == 0) {
        points = ScriptArgInt(line, i);
      } else if (strcmp(word, "-UM") == 0) {
        useMax = ScriptArgU8(line, i);
      } else if (strcmp(word, "-TYPE") == 0) {
        type = static_cast<uint8_t>(GetModTypeID(line->GetArg(i)));
      } else if (strcmp(word, "-TAGNE") == 0) {
        tag = line->GetArg(i);
      } else {
        capped = true;
        // The word "PC" takes the cap from the character's class and level. Without a character
        // ClassCap gives 0, and the command fails further down.
        cap = ScriptArgIs(line, i, "PC") ? ClassCap(ActivePC) : static_cast<int16_t>(ScriptArgInt(line, i));
      }
    } else if (strcmp(word, "-CAMOD") == 0) {
      casterMod = true;
    } else {
      return ScriptInvalidOption(engine, "GivePointCM", word);
    }
  }
  // The character is needed only from here on, so errors in the options are reported even when
  // there is none. The list is passed by address so that it can be made when missing.
  if (!ActivePC || !CheckCreatePointCMList(&ActivePC->PointCMs)) return ScriptCommandFail(engine);
  // The modifier is added before the cap, so the cap holds for the sum. useMax multiplies it: with
  // 5 points and a modifier of 3, 0 leaves 5, 1 gives 8 and 2 gives 11.
  if (casterMod) points += useMax * CasterModifier(ActivePC);
  if (capped) points = CapPointCMValue(ActivePC->PointCMs, static_cast<uint16_t>(points), cap, group);
  int result = 0;
  if (points > 0) {
    result = AddReplacePointCM(ActivePC->PointCMs, type, group, static_cast<int16_t>(points), useMax);
    if (!result) {
      PrintMessage("SCRIPT ERROR (GivePointCM): Could not add new point counter mod");
      return ScriptCommandFail(engine);
    }
  }
  // The tag is for points that came to nothing as well as for result 3 of AddReplacePointCM.
  // Result 0 has already failed the command above, and without a tag the script goes on.
  if ((points <= 0 || result == 3) && tag) return ScriptJumpTag(engine, tag, "GivePointCM");
  return 1;
}

// One call removes either by points or by sign. Once -NOMAX is read the sign decides, and a -PTS
// value on the same line has no effect.
int CGame::ScriptCmdRemovePointCM(CScriptEngine* engine, CScriptCommand* line) {
  int16_t points = 0;
  bool bySign = false;
  int16_t sign = 0;
  const char* tag = nullptr;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* word = Shown(line->GetArg(i));
    // Every option here takes a value, so the word is checked first and a single argument check
    // then serves all three.
    if (strcmp(word, "-PTS") != 0 && strcmp(word, "-NOMAX") != 0 && strcmp(word, "-TAGNE") != 0)
      return ScriptInvalidOption(engine, "RemovePointCM", word);
    if (!CheckScriptArgs(line, i + 2, "RemovePointCM", word)) return ScriptCommandFail(engine);
    ++i;
    if (strcmp(word, "-PTS") == 0) {
      points = static_cast<int16_t>(ScriptArgInt(line, i));
    } else if (strcmp(word, "-NOMAX") == 0) {
      bySign = true;
      sign = static_cast<int16_t>(ScriptArgInt(line, i));
    } else {
      tag = line->GetArg(i);
    }
  }
  // The starting value stands for a removal that did not happen, so a missing character or list
  // jumps to the tag just as a search that found nothing would. Only 1 counts as removed.
  int removed = 2;
  if (ActivePC && ActivePC->PointCMs) {
    removed =
        bySign ? RemovePointCMBySign(ActivePC->PointCMs, sign) : RemovePointCMByPoints(ActivePC->PointCMs, points);
  }
  if (removed != 1 && tag) return ScriptJumpTag(engine, tag, "RemovePointCM");
  return 1;
}

// The options act as they are read: -CAMOD, -CAMAX and -TRID affect only the pools and definitions
// after them, and entries added before an error stay in the list.
int CGame::ScriptCmdGivePCRes(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "GivePCRes")) return ScriptCommandFail(engine);
  if (!ActivePC || !CheckCreatePCResList(&ActivePC->Resistances)) return ScriptCommandFail(engine);
  CPCResList* list = ActivePC->Resistances;
  bool casterMod = false;
  bool capped = false;
  int32_t cap = 0;
  uint16_t trid = 0;
  CPCResEntry* pool = nullptr;  // the pool this command made, for the definitions after it
  bool madePool = false;
  bool added = false;
  bool stopped = false;  // a pool came to nothing, or was taken back: no further entries
  // The points with the caster modifier and under the cap: what the
  // character holds outside the current TRID counts against the cap.
  auto adjusted = [&](int32_t points) {
    // The modifier comes first and the cap second, as in GivePointCM. The lambda reads the
    // settings by reference, so each call uses what the line has set so far.
    if (casterMod) points += CasterModifier(ActivePC);
    if (capped) points = GetPCResChargeUse(list->GetPoolPoints(trid), static_cast<uint16_t>(points), cap);
    return points;
  };
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* word = Shown(line->GetArg(i));
    if (strcmp(word, "-CAMOD") == 0) {
      casterMod = true;
    } else if (strcmp(word, "-CAMAX") == 0 || strcmp(word, "-TRID") == 0 || strcmp(word, "-TAGNE") == 0) {
      if (!CheckScriptArgs(line, i + 2, "GivePCRes", word)) return ScriptCommandFail(engine);
      ++i;
      if (strcmp(word, "-CAMAX") == 0) {
        capped = true;
        cap = ScriptArgIs(line, i, "PC") ? ClassCap(ActivePC) : ScriptArgInt(line, i);
      } else if (strcmp(word, "-TRID") == 0) {
        // The TRID marks the entries added after it and is also the one the cap calculation is
        // made for, so it belongs before -POOL and -DEF.
        trid = ScriptArgU16(line, i);
      } else if (!added && !ScriptJumpTag(engine, line->GetArg(i), "GivePCRes")) {
        // The jump is judged at this point of the line: it is made only if no definition has been
        // added so far, so -TAGNE belongs after the definitions. A pool alone does not count as
        // added. After a successful jump the remaining options are still read.
        return 0;
      }
    } else if (strcmp(word, "-POOL") == 0) {
      if (!CheckScriptArgs(line, i + 2, "GivePCRes", "-POOL")) return ScriptCommandFail(engine);
      const int32_t given = ScriptArgU16(line, ++i);
      if (given == 0) {
        PrintMessage("ERROR (GivePCRes -POOL): Points 0 invalid");
        return ScriptCommandFail(engine);
      }
      // A stopped line still has its arguments checked, so a mistake in a later option is reported
      // either way.
      if (stopped) continue;
      const int32_t points = adjusted(given);
      // Points written as 0 are an error in the script, but points that the modifier or the cap
      // brings to nothing are an ordinary case that quietly ends the adding.
      if (points <= 0) {
        stopped = true;
        continue;
      }
      pool = list->AddPointPool(static_cast<uint16_t>(points > UINT16_MAX ? UINT16_MAX : points));
      if (!pool) {
        PrintMessage("ERROR (GivePCRes -POOL): Add failed");
        return ScriptCommandFail(engine);
      }
      SetPCResTRID(pool, trid);
      // This stays set even if the pool is taken back later, while pool itself may become null
      // again.
      madePool = true;
    } else if (strcmp(word, "-DEF") == 0) {
      // The option and its three values (resistance, chance and points) take four places, hence i
      // + 4.
      if (!CheckScriptArgs(line, i + 4, "GivePCRes", "-DEF")) return ScriptCommandFail(engine);
      const uint16_t resID = ScriptArgU16(line, i + 1);
      const uint8_t chance = ScriptArgU8(line, i + 2);
      const int32_t given = ScriptArgU16(line, i + 3);
      i += 3;
      if (resID == 0) {
        PrintMessage("ERROR (GivePCRes -DEF): RID 0 invalid");
        return ScriptCommandFail(engine);
      }
      if (chance < 1 || chance > 100) {
        PrintMessage("ERROR (GivePCRes -DEF): Chance %d out of range", chance);
        return ScriptCommandFail(engine);
      }
      if (given == 0) {
        PrintMessage("ERROR (GivePCRes -DEF): Points 0 invalid");
        return ScriptCommandFail(engine);
      }
      if (stopped) continue;
      // With a pool the modifier and the cap have already gone into its points, so the
      // definition's number stands as written. With a modifier of 3, "-CAMOD -POOL 20 -DEF 7 50 5"
      // gives a pool of 23 and a definition of 5; without the pool the definition would get 8.
      const int32_t points = madePool ? given : adjusted(given);
      // Unlike a pool that comes to nothing, this skips one definition only, and those after it
      // may still be added.
      if (points <= 0) continue;
      if (list->AddPointDef(resID, chance, static_cast<uint16_t>(points > UINT16_MAX ? UINT16_MAX : points), trid,
                            pool)) {
        added = true;
      } else if (madePool && pool && trid != 0 && !added) {
        // Kept out by a stronger entry of the same source: the pool made for
        // it goes again, and with it the rest of the line.
        const CPCResEntry* held = list->FindByResID(resID);
        // The pool is withdrawn only when the entry already held carries the same TRID; a refusal
        // for another reason leaves it in place for the next definition.
        if (held && GetPCResTRID(held) == trid) {
          list->Remove(pool);
          // The removed pool must not be handed to AddPointDef again, so the pointer is cleared
          // along with it.
          pool = nullptr;
          stopped = true;
        }
      }
    } else {
      return ScriptInvalidOption(engine, "GivePCRes", word);
    }
  }
  return 1;
}

int CGame::ScriptCmdPCRes(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, "PCRes")) return ScriptCommandFail(engine);
  bool removed = false;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* word = Shown(line->GetArg(i));
    if (strcmp(word, "-REMOVEDEFS") == 0) {
      // Once something has been removed the flag stays set, so a second -REMOVEDEFS that finds
      // nothing does not undo it. A missing character or list counts as nothing removed.
      if (ActivePC && ActivePC->Resistances && ActivePC->Resistances->RemoveChargeRes()) removed = true;
    } else if (strcmp(word, "-TAGNE") == 0) {
      if (!CheckScriptArgs(line, i + 2, "PCRes", "-TAGNE")) return ScriptCommandFail(engine);
      ++i;
      // The tag is judged where it stands, so it belongs after -REMOVEDEFS; placed before it, the
      // jump would be made in every case.
      if (!removed && !ScriptJumpTag(engine, line->GetArg(i), "PCRes")) return 0;
    } else {
      return ScriptInvalidOption(engine, "PCRes", word);
    }
  }
  return 1;
}
