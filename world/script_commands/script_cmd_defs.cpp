// The scripts' run-time edits of the creature and NPC definitions and of the
// map's creatures that use them: CreateCreatureDef, DeleteCreatureDef,
// ApplyCreatureTempDefs, CreateNPCDef, DeleteNPCDef and SwapCreatureID.
#include <cstdio>
#include <cstring>
#include <new>

#include "data/definitions/object_defs.h"
#include "data/keyword_tables.h"
#include "data/maps/placed_objects.h"
#include "data/maps/tile_keywords.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_arg_reader.h"
#include "script/script_command.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/script_commands/script_command_args.h"
#include "world/scripts/tc_rev_list.h"

namespace {

// A null argument equals no word, so the callers can pass GetArg results straight in.
bool Is(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

// A quiet lookup: a null list or a position outside 1 to GetSize gives null without a message, and
// so does an empty slot. Definition and creature IDs are used directly as these positions.
template <typename T>
T* At(CVPList* list, int32_t pos) {
  return list && pos >= 1 && pos <= list->GetSize() ? static_cast<T*>(list->GetList()[pos - 1]) : nullptr;
}

// The creatures of the current list, by list position, that take their
// definition from the lists (not those owning their own).
template <typename Visit>
void ForEachLinkedCreature(CVPList* creatures, Visit visit) {
  // The size is read again on each turn, and the visitor gets the position too, because
  // ApplyCreatureListEntry asks for it.
  for (int32_t pos = 1; creatures && pos <= creatures->GetSize(); ++pos) {
    auto* c = At<CGCreature>(creatures, pos);
    if (c && !(c->CrFlags2 & CGCreature::kOwnsDef)) visit(c, pos);
  }
}

// The first pass of CreateCreatureDef uses these lists only to step over values and reject unknown
// words; the second pass acts on them. A new option has to be added in both places. -COPY and
// -SAVES are left out because the first pass handles them itself.
const char* const kCreatureValueOptions[] = {"-NAME",     "-TILE",       "-VTILE",    "-TCAP",   "-AI",
                                             "-HP",       "-AC",         "-AB",       "-DAMAGE", "-XP",
                                             "-TREASURE", "-RESISTANCE", "-AREFFECT", "-RANGE",  "-RANGEFX",
                                             "-ADELAY",   "-TYPE",       "-PLEVEL",   "-EPOWER", "-KILLSCRIPT",
                                             "-EGROUP"};
const char* const kCreatureFlagOptions[] = {"-FEARLESS", "-TEMPDEF", "-REPLACE", "-NOREV", "-NOREPUPDATE", "-APPLY"};
const char* const kNPCValueOptions[] = {"-NAME", "-LOOK", "-SCONV", "-CCONV", "-STORE", "-AI", "-ANCHOR"};
const char* const kNPCFlagOptions[] = {"-NOCHECKREP", "-COMBATTALK", "-NOCOMBAT", "-HIDENAME",
                                       "-REPLACE",    "-NOREV",      "-APPLY"};

// The array size is deduced, so words can be added to a list without keeping a count.
template <size_t N>
bool InList(const char* arg, const char* const (&words)[N]) {
  for (const char* w : words)
    if (Is(arg, w)) return true;
  return false;
}

// Puts a new definition into a definition list at its ID, the former one
// (when the ID had one) handed back, with or without -REPLACE: one written
// over without it is kept all the same, so that the revert puts it back
// rather than losing it; messages with the command's word.
template <typename Def>
bool PlaceDef(CVPList* defs, uint16_t id, Def* def, bool replace, Def** former, const char* word) {
  *former = At<Def>(defs, id);
  // Only -REPLACE insists that the ID already has a definition. Without it an empty slot is
  // accepted and *former is null.
  if (replace && !*former) {
    PrintMessage("SCRIPT ERROR (%s): Could not get replace def %d", word, id);
    return false;
  }
  // On failure the old definition is still the one in the list, so *former is cleared to keep a
  // caller from treating it as displaced.
  if (!defs || id < 1 || id > defs->GetSize() || !defs->Set(id, def)) {
    PrintMessage("SCRIPT ERROR (%s): Could not add def %d to list", word, id);
    *former = nullptr;
    return false;
  }
  return true;
}

// Makes definition id of the list (a copy of copyID when that is not 0) and
// puts it in place; the former one is kept by the reverse list, or with
// noRev goes at once, and no creature may point at it after. Null when it
// fails (the command's lines printed).
template <typename Def>
Def* CreateScriptDef(CGame* game, CVPList* defs, uint16_t id, uint16_t copyID, bool replace, bool noRev,
                     const char* word, uint8_t kind, int (*copy)(const Def*, Def*)) {
  auto* def = new (std::nothrow) Def;
  if (!def) {
    PrintMessage("SCRIPT ERROR (%s): Could not create def object", word);
    return nullptr;
  }
  // The copy is made before the new definition goes into the list, so copyID may equal id: the
  // source is then the definition about to be displaced, still in its slot.
  if (copyID != 0) {
    const auto* source = At<Def>(defs, copyID);
    if (!source || !copy(source, def)) {
      if (source)
        PrintMessage("SCRIPT ERROR (%s): Could not copy def %d", word, copyID);
      else
        PrintMessage("SCRIPT ERROR (%s): Could not get copy def %d", word, copyID);
      delete def;
      return nullptr;
    }
  }
  // Set after the copy, so that the new ID wins over anything copied from the source.
  def->DefID = id;
  Def* former = nullptr;
  if (!PlaceDef(defs, id, def, replace, &former, word)) {
    // The list did not take the definition, so it is still owned here and has to be freed.
    delete def;
    return nullptr;
  }
  bool relink = false;
  // Creatures may still point at the former definition once it is deleted, so they are relinked
  // before returning. An ID that was empty had no users and needs no relink.
  if (noRev) {
    relink = former != nullptr;
    delete former;
  } else if (!game->RecordScriptTCRev(word, kind, id, id, former)) {
    // The new definition is not deleted on this path, because it already sits in the list; only
    // the command reports failure.
    if (former) game->RelinkCreatureDefs();
    return nullptr;
  }
  if (relink) game->RelinkCreatureDefs();
  return def;
}

}  // namespace

// Goes over the line twice. The first pass checks the option words and collects -COPY, -REPLACE
// and -NOREV, which have to be known before the definition is built, so an unknown word fails with
// nothing changed. The second pass fills in the values. A bad value found there fails the command
// with the new definition already in the list.
int CGame::ScriptCmdCreateCreatureDef(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateCreatureDef";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const int count = line->ArgCount;
  uint16_t copyID = 0;
  bool replace = false, noRev = false, noRepUpdate = false;
  for (int i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      copyID = ScriptArgU16(line, ++i);
    } else if (Is(arg, "-SAVES")) {
      // Steps over the three values without checking that they exist; the second pass does that
      // with CheckArgs.
      i += 3;
    } else if (InList(arg, kCreatureValueOptions)) {
      ++i;
    } else if (InList(arg, kCreatureFlagOptions)) {
      replace |= Is(arg, "-REPLACE");
      noRev |= Is(arg, "-NOREV");
      noRepUpdate |= Is(arg, "-NOREPUPDATE");
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  CGCreatureDef* def = CreateScriptDef<CGCreatureDef>(this, CreatureDefs, id, copyID, replace, noRev, kWord,
                                                      kTCCreatureDef, CopyCreatureDef);
  if (!def) return ScriptCommandFail(engine);

  // Declared outside the loop because the reader keeps its address: each value read moves this
  // same index forward, so the branches below do not step over their values themselves.
  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, line->ArgCount, line, &i);
  bool applied = false, applyAtLoad = false;
  // These three readers write the target only after a successful read, so a missing value leaves
  // the field as it was. The value is narrowed without a range test: -1 is stored as 65535 in a
  // 16-bit unsigned field.
  auto readU16 = [&](const char* option, uint16_t* out) {
    int32_t v = 0;
    if (!reader.GetNextInt(option, &v)) return false;
    *out = static_cast<uint16_t>(v);
    return true;
  };
  auto readI16 = [&](const char* option, int16_t* out) {
    int32_t v = 0;
    if (!reader.GetNextInt(option, &v)) return false;
    *out = static_cast<int16_t>(v);
    return true;
  };
  auto readU8 = [&](const char* option, uint8_t* out) {
    int32_t v = 0;
    if (!reader.GetNextInt(option, &v)) return false;
    *out = static_cast<uint8_t>(v);
    return true;
  };
  for (i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    bool ok = true;
    const char* text = nullptr;
    if (Is(arg, "-NAME")) {
      if (!reader.GetNextString(arg, &text)) return ScriptCommandFail(engine);
      if (!SetOwnedString(&def->Name, text)) {
        PrintMessage("SCRIPT ERROR (CreateCreatureDef -NAME): Could not set name \"%s\"", text);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-TILE")) {
      ok = readU16(arg, &def->Tile);
    } else if (Is(arg, "-VTILE")) {
      ok = readU16(arg, &def->VTile);
    } else if (Is(arg, "-TCAP")) {
      if ((ok = reader.GetNextString(arg, &text))) def->TCap = ParseTerrainKeyword(text);
    } else if (Is(arg, "-AI")) {
      if ((ok = reader.GetNextString(arg, &text))) def->AIMode = static_cast<uint8_t>(GetAIModeID(text));
    } else if (Is(arg, "-HP")) {
      ok = readI16(arg, &def->HP);
    } else if (Is(arg, "-AC")) {
      ok = readI16(arg, &def->AC);
    } else if (Is(arg, "-AB")) {
      ok = readI16(arg, &def->AB);
    } else if (Is(arg, "-DAMAGE")) {
      if (!reader.GetNextString(arg, &text)) return ScriptCommandFail(engine);
      int dice = 0, sides = 0, bonus = 0;
      // Parts that are missing keep what the definition already had. "2d6+3" sets all three
      // numbers, "2d6" leaves the bonus alone and "5" sets only the first. Text without a leading
      // number reads nothing and fails.
      const int read = std::sscanf(text, "%dd%d+%d", &dice, &sides, &bonus);
      if (read < 1) {
        PrintMessage("SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"%s\"", text);
        return ScriptCommandFail(engine);
      }
      def->Damage[0] = static_cast<int16_t>(dice);
      if (read >= 2) def->Damage[1] = static_cast<int16_t>(sides);
      if (read >= 3) def->Damage[2] = static_cast<int16_t>(bonus);
    } else if (Is(arg, "-XP")) {
      ok = reader.GetNextInt(arg, &def->XP);
    } else if (Is(arg, "-TREASURE")) {
      ok = readU16(arg, &def->Treasure);
    } else if (Is(arg, "-SAVES")) {
      // The count is checked once for all three, which is what allows the unchecked reads that
      // follow.
      if ((ok = reader.CheckArgs(arg, 3)))
        for (int16_t& save : def->Saves) save = static_cast<int16_t>(reader.GetNextIntNoCheck());
    } else if (Is(arg, "-RESISTANCE")) {
      ok = readU16(arg, &def->Resistance);
    } else if (Is(arg, "-AREFFECT")) {
      ok = readU16(arg, &def->AREffect);
    } else if (Is(arg, "-RANGE")) {
      ok = readU16(arg, &def->Range);
    } else if (Is(arg, "-RANGEFX")) {
      ok = readU16(arg, &def->RangeFX);
    } else if (Is(arg, "-ADELAY")) {
      ok = readU8(arg, &def->AttackDelay);
    } else if (Is(arg, "-FEARLESS")) {
      def->CombatFlags |= CGCreatureDef::kFearless;
    } else if (Is(arg, "-TYPE")) {
      // Sets only the first of the two types; the second keeps its copied or initial value.
      ok = readU8(arg, &def->CType[0]);
    } else if (Is(arg, "-PLEVEL")) {
      ok = readU8(arg, &def->PLevel);
    } else if (Is(arg, "-EPOWER")) {
      ok = readU16(arg, &def->EPower);
    } else if (Is(arg, "-KILLSCRIPT")) {
      ok = readU16(arg, &def->KillScript);
    } else if (Is(arg, "-EGROUP")) {
      ok = readU16(arg, &def->EGroup);
    } else if (Is(arg, "-TEMPDEF")) {
      def->DefFlags |= CGCreatureDef::kTemporary;
    } else if (Is(arg, "-APPLY")) {
      // While a map is loading, creatures are only noted for linking after the loop. Otherwise
      // they are applied again at this point in the line, before any options that come after
      // -APPLY have been read into the definition.
      if (MapBeingLoaded) {
        applyAtLoad = true;
      } else {
        ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t pos) {
          if (c->DefID != id) return;
          // A placed creature leaves its cell before it is placed again.
          if (c->State != 1) RemoveObjectFromMap(c->X, c->Y, kQMCreature, c->ObjID);
          // Creatures that were switched off are included: they have no cell to leave, but their
          // State is cleared as well.
          c->State = 0;
          ApplyCreatureListEntry(c, def, pos);
        });
        // Keeps the -REPLACE step after the loop from handling the same creatures a second time.
        applied = true;
        RedrawPending = 1;
      }
    } else if (Is(arg, "-COPY")) {
      // The first pass has already used this value, so it is only stepped over.
      ++i;
    }
    if (!ok) return ScriptCommandFail(engine);
  }
  // Runs after the loop, so that HP and the other fields are final. An -APPLY already carried out
  // makes this step unnecessary, and -NOREPUPDATE turns it off.
  if (replace && !noRepUpdate && !applied) {
    ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t) {
      if (c->DefID != id) return;
      c->Def = def;
      // Hit points are taken from the definition only on the first replacement. A creature at 12
      // gets 30 from a definition with 30 HP; if it then drops to 20, a second replacement changes
      // its definition and leaves it at 20.
      if (!(c->CrFlags2 & CGCreature::kTempRepDef)) {
        c->CurHP = def->HP;
        c->CrFlags2 |= CGCreature::kTempRepDef;
      }
    });
    def->DefFlags |= CGCreatureDef::kTempReplacement;
  } else if (applyAtLoad) {
    // Reached only when the -REPLACE step did not run. It links the creatures to the new
    // definition and leaves their hit points alone.
    ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t) {
      if (c->DefID == id) c->Def = def;
    });
  }
  return 1;
}

// Follows the same two passes as ScriptCmdCreateCreatureDef: words and -COPY, -REPLACE and -NOREV
// first, then the values, with the definition created and listed in between.
int CGame::ScriptCmdCreateNPCDef(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "CreateNPCDef";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  const int count = line->ArgCount;
  uint16_t copyID = 0;
  bool replace = false, noRev = false;
  for (int i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (Is(arg, "-COPY")) {
      if (i + 1 >= count) {
        PrintScriptArgUnderrun(kWord, arg);
        return ScriptCommandFail(engine);
      }
      copyID = ScriptArgU16(line, ++i);
    } else if (InList(arg, kNPCValueOptions)) {
      ++i;
    } else if (InList(arg, kNPCFlagOptions)) {
      replace |= Is(arg, "-REPLACE");
      noRev |= Is(arg, "-NOREV");
    } else {
      return ScriptInvalidOption(engine, kWord, arg);
    }
  }
  // The shared helper relinks creatures for this kind too when an existing definition is displaced
  // with -NOREV.
  CGNPCDef* def = CreateScriptDef<CGNPCDef>(this, NPCDefs, id, copyID, replace, noRev, kWord, kTCNPCDef, CopyNPCDef);
  if (!def) return ScriptCommandFail(engine);

  int i = 0;
  CScriptArgReader reader;
  reader.Init(kWord, line->ArgCount, line, &i);
  for (i = 1; i < count; ++i) {
    const char* arg = line->GetArg(i);
    bool ok = true;
    const char* text = nullptr;
    int32_t v = 0;
    if (Is(arg, "-NAME")) {
      // SetOwnedString runs only if a value was read. When it was not, ok stays false and the test
      // at the end of the loop fails the command.
      if ((ok = reader.GetNextString(arg, &text)) && !SetOwnedString(&def->Name, text)) {
        PrintMessage("SCRIPT ERROR (CreateNPCDef -NAME): Could not set name \"%s\"", text);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-LOOK")) {
      if ((ok = reader.GetNextString(arg, &text)) && !SetOwnedString(&def->Look, text)) {
        PrintMessage("SCRIPT ERROR (CreateNPCDef -LOOK): Could not set look field");
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-SCONV")) {
      if ((ok = reader.GetNextString(arg, &text)) && !SetOwnedString(&def->SConv, text)) {
        PrintMessage("SCRIPT ERROR (CreateNPCDef -SCONV): Could not set simple conv");
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-CCONV")) {
      if ((ok = reader.GetNextInt(arg, &v))) def->CConv = static_cast<uint16_t>(v);
    } else if (Is(arg, "-STORE")) {
      if ((ok = reader.GetNextInt(arg, &v))) def->Store = static_cast<uint16_t>(v);
    } else if (Is(arg, "-AI")) {
      if ((ok = reader.GetNextString(arg, &text))) def->AIMode = static_cast<uint8_t>(GetAIModeID(text));
    } else if (Is(arg, "-ANCHOR")) {
      if ((ok = reader.GetNextInt(arg, &v))) def->Anchor = static_cast<uint8_t>(v);
    } else if (Is(arg, "-NOCHECKREP")) {
      def->NPCFlags |= CGNPCDef::kNoCheckRep;
    } else if (Is(arg, "-COMBATTALK")) {
      def->NPCFlags |= CGNPCDef::kCombatTalk;
    } else if (Is(arg, "-NOCOMBAT")) {
      def->NPCFlags |= CGNPCDef::kNoCombat;
    } else if (Is(arg, "-HIDENAME")) {
      def->NPCFlags |= CGNPCDef::kHideName;
    } else if (Is(arg, "-APPLY")) {
      // The walk cannot be broken off from inside the visitor, so this flag turns the remaining
      // visits into no-ops, and the ID is kept for the message printed afterwards.
      bool missing = false;
      uint16_t missingID = 0;
      ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t pos) {
        if (missing || c->NPCDefID != id) return;
        // Creatures are selected by their NPC definition, but applying a list entry needs their
        // creature definition. It is looked up before the creature is taken off the map, so one
        // without a definition keeps its cell.
        auto* own = At<CGCreatureDef>(CreatureDefs, c->DefID);
        if (!own) {
          missing = true;
          missingID = c->DefID;
          return;
        }
        if (c->State != 1) RemoveObjectFromMap(c->X, c->Y, kQMCreature, c->ObjID);
        c->State = 0;
        ApplyCreatureListEntry(c, own, pos);
      });
      // Set before the failure is reported, because creatures ahead of the missing definition have
      // already been applied again.
      RedrawPending = 1;
      if (missing) {
        PrintMessage("SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition %d", missingID);
        return ScriptCommandFail(engine);
      }
    } else if (Is(arg, "-COPY")) {
      ++i;
    }
    if (!ok) return ScriptCommandFail(engine);
  }
  // Only links the creatures to the new NPC definition; unlike -APPLY it neither moves them nor
  // resets their State.
  if (replace) {
    ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t) {
      if (c->NPCDefID == id) c->NPCDef = def;
    });
  }
  return 1;
}

int CGame::ScriptCmdDeleteCreatureDef(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteCreatureDef";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // The quiet lookup comes first, so the delete is not called for an ID outside the list or for an
  // empty slot.
  if (!At<CGCreatureDef>(CreatureDefs, id) || !DeleteCreatureDefByID(CreatureDefs, id)) {
    PrintMessage("SCRIPT ERROR (DeleteCreatureDef): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  RelinkCreatureDefs();  // nothing may point at the freed definition
  RedrawPending = 1;
  return 1;
}

int CGame::ScriptCmdDeleteNPCDef(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "DeleteNPCDef";
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  const uint16_t id = ScriptArgU16(line, 0);
  // Same order as for creature definitions: make sure the slot is filled, then delete, then
  // relink.
  if (!At<CGNPCDef>(NPCDefs, id) || !DeleteNPCDefByID(NPCDefs, id)) {
    PrintMessage("SCRIPT ERROR (DeleteNPCDef): Could not delete ID %d", id);
    return ScriptCommandFail(engine);
  }
  RelinkCreatureDefs();
  return 1;
}

// Takes no arguments and always succeeds. A creature whose definition is missing is reported and
// left as it was, and the walk goes on to the rest, unlike -APPLY in CreateNPCDef, which stops at
// the first one.
int CGame::ScriptCmdApplyCreatureTempDefs(CScriptEngine*, CScriptCommand*) {
  ForEachLinkedCreature(CreatureList, [&](CGCreature* c, int32_t pos) {
    if (!(c->CrFlags2 & CGCreature::kTempDef)) return;
    auto* def = At<CGCreatureDef>(CreatureDefs, c->DefID);
    if (!def) {
      PrintMessage("SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition %d", c->DefID);
      return;
    }
    // Done only after the definition was found, so a creature is not taken off the map with
    // nothing to apply to it.
    if (c->State != 1) RemoveObjectFromMap(c->X, c->Y, kQMCreature, c->ObjID);
    c->State = 0;
    ApplyCreatureListEntry(c, def, pos);
  });
  RedrawPending = 1;
  return 1;
}

// Swaps list position, ObjID and map entry ID together, as all three have to name the same
// creature. Either position may be empty, in which case the other creature simply moves to the new
// number.
int CGame::ScriptCmdSwapCreatureID(CScriptEngine* engine, CScriptCommand* line) {
  constexpr const char* kWord = "SwapCreatureID";
  if (!CheckScriptArgs(line, 2, kWord)) return ScriptCommandFail(engine);
  const uint16_t a = ScriptArgU16(line, 0), b = ScriptArgU16(line, 1);
  auto* first = At<CGCreature>(CreatureList, a);
  auto* second = At<CGCreature>(CreatureList, b);
  bool failed = false;
  // Each creature's own cell entry, found before either is renumbered.
  auto ownEntry = [this](CGCreature* c) -> QMapEntry* {
    if (!c || !QMap || c->State == 1) return nullptr;
    // A cell holds a chain of entries that ends at index 0. Kind and ID must both match, since an
    // entry of another kind can have the same number.
    for (uint16_t index = QMap->GetTopIndex(c->X, c->Y); index != 0;) {
      QMapEntry* e = QMap->GetEntry(index, 0, 0);
      if (!e) break;
      if (e->Kind == kQMCreature && e->ID == c->ObjID) return e;
      index = e->Next;
    }
    return nullptr;
  };
  // Both lookups go by ObjID, so they must come before the renumbering. With 3 and 7 on one cell,
  // changing 3 to 7 first would leave two entries numbered 7, and the second lookup could find the
  // wrong one.
  QMapEntry* firstEntry = ownEntry(first);
  QMapEntry* secondEntry = ownEntry(second);
  // Both positions are tested before either changes: a creature stored at
  // no position would be lost.
  const int32_t size = CreatureList ? CreatureList->GetSize() : 0;
  // Both positions are tested before returning, so a line with two bad IDs prints both messages. A
  // null list counts as size 0 and fails here, which is why CreatureList can be used below without
  // another test.
  if (b < 1 || b > size) {
    PrintMessage("SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to %d", b);
    failed = true;
  }
  if (a < 1 || a > size) {
    PrintMessage("SCRIPT ERROR (SwapCreatureID): Could not set creature 2 to %d", a);
    failed = true;
  }
  if (failed) return ScriptCommandFail(engine);
  CreatureList->Set(b, first);
  CreatureList->Set(a, second);
  // The ID is the creature's position in the list, so it has to change together with the slot.
  if (first) first->ObjID = b;
  if (second) second->ObjID = a;
  // A creature switched off stands on no cell and has no entry to renumber.
  if (first && first->State != 1) {
    // A missing entry is reported, but the swap is not undone and the second creature is still
    // handled; the command then returns failure at the end.
    if (firstEntry) {
      firstEntry->ID = b;
    } else {
      PrintMessage("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 1");
      failed = true;
    }
  }
  if (second && second->State != 1) {
    if (secondEntry) {
      secondEntry->ID = a;
    } else {
      PrintMessage("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 2");
      failed = true;
    }
  }
  return failed ? ScriptCommandFail(engine) : 1;
}
