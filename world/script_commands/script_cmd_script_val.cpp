// ScriptVal: the scripts' two registers for one line, a reference to a game
// record and a 32-bit number, moved between the game's script fields, the
// character's flags, the keyword list and Def values.
//
// A reference keeps the kind of record it names, and a locator text that
// finds the record again in the running game (a party slot, or a map and an
// object ID, then the slots followed from there). A Def value holds only the
// locator, never an address: a record that has gone since is not found.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/maps/q_map.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

constexpr const char* kWord = "ScriptVal";

enum class RefKind : uint8_t {
  None,
  Slot,  // a record of the script-object slot of another kind, handed on whole
  Item,
  Character,
  Creature,
  ClassDef,
  Spells,
  Inventory,
  MoraleCategories,
  PointCMs,
  Resistances,
  Vehicle,
  FlagList,
  CreatureDef,
  NPCDef,
  ItemDef,
  Contents,
};

struct ScriptRef {
  RefKind kind = RefKind::None;
  ScriptObjectKind slotKind = ScriptObjectKind::None;
  void* record = nullptr;
  std::string locator;  // empty: the record cannot be named in a Def value
};

// The party members by slot: 0 the character played alone, 1.. the members.
CPCObject* PartySlot(const CGame& game, long slot) {
  if (!game.PartyList) return slot == 0 ? game.ActivePC : nullptr;
  if (slot < 1 || slot > game.PartyList->GetSize()) return nullptr;
  return static_cast<CPCObject*>(game.PartyList->Get(static_cast<int32_t>(slot)));
}

std::string CharacterLocator(const CGame& game, const CPCObject* character) {
  if (!character) return {};
  if (!game.PartyList) return character == game.ActivePC ? "@P0" : std::string();
  for (int32_t i = 1; i <= game.PartyList->GetSize(); ++i)
    if (game.PartyList->Get(i) == character) return "@P" + std::to_string(i);
  return {};
}

ScriptRef CharacterRef(const CGame& game, CPCObject* character) {
  ScriptRef ref;
  if (!character) return ref;
  ref.kind = RefKind::Character;
  ref.record = character;
  ref.locator = CharacterLocator(game, character);
  return ref;
}

// A map record's locator: its kind letter, the map, its ID and definition
// (so that a slot the record left and another took is not mistaken for it).
std::string MapLocator(const CGame& game, char letter, uint16_t id, uint16_t defID) {
  return std::string("@") + letter + std::to_string(game.CurrentMapID()) + ":" + std::to_string(id) + ":" +
         std::to_string(defID);
}

ScriptRef CreatureRef(const CGame& game, CGCreature* creature) {
  ScriptRef ref;
  if (!creature) return ref;
  ref.kind = RefKind::Creature;
  ref.record = creature;
  // A character's own creature is named through its character.
  const int32_t members = game.PartyList ? game.PartyList->GetSize() : 0;
  for (int32_t i = game.PartyList ? 1 : 0; i <= members; ++i) {
    const CPCObject* pc = PartySlot(game, i);
    if (pc && pc->Creature == creature) {
      ref.locator = "@P" + std::to_string(i) + "/29";
      return ref;
    }
  }
  if (game.CreatureList && RecordAt<CGCreature>(game.CreatureList, creature->ObjID) == creature)
    ref.locator = MapLocator(game, 'C', creature->ObjID, creature->DefID);
  return ref;
}

ScriptRef SlotRef(const CGame& game) {
  ScriptRef ref;
  const CScriptObjectSlot& slot = game.ScriptObject;
  if (!slot.IsSet()) return ref;
  ref.record = slot.Record();
  if (CGItem* item = slot.Get<CGItem>(ScriptObjectKind::Item)) {
    ref.kind = RefKind::Item;
    if (game.ItemList && RecordAt<CGItem>(game.ItemList, item->ObjID) == item)
      ref.locator = MapLocator(game, 'I', item->ObjID, item->DefID);
  } else if (CPCObject* pc = slot.Get<CPCObject>(ScriptObjectKind::Character)) {
    ref = CharacterRef(game, pc);
  } else {
    ref.kind = RefKind::Slot;
    ref.slotKind = slot.Kind();
  }
  return ref;
}

// The reference in a slot of the record, by the script language's slot
// numbers; a slot outside the table gives none. 0 when the record has no
// slots at all.
int FollowSlot(const ScriptRef& from, long slot, ScriptRef* out) {
  ScriptRef to;
  auto set = [&](RefKind kind, void* record) {
    if (!record) return;
    to.kind = kind;
    to.record = record;
    if (!from.locator.empty()) to.locator = from.locator + "/" + std::to_string(slot);
  };
  switch (from.kind) {
    case RefKind::Character: {
      auto* pc = static_cast<CPCObject*>(from.record);
      switch (slot) {
        case 2: set(RefKind::ClassDef, pc->Class); break;
        case 13: set(RefKind::Spells, pc->Spells); break;
        case 14: set(RefKind::Inventory, pc->Inventory); break;
        case 22: set(RefKind::MoraleCategories, pc->MoraleCategories); break;
        case 23: set(RefKind::PointCMs, pc->PointCMs); break;
        case 24: set(RefKind::Resistances, pc->Resistances); break;
        case 29:
          // The character's creature keeps the locator through its character.
          set(RefKind::Creature, pc->Creature);
          break;
        case 30: set(RefKind::Vehicle, pc->Vehicle); break;
        case 31: set(RefKind::FlagList, pc->FlagList); break;
        default: break;
      }
      break;
    }
    case RefKind::Creature: {
      auto* creature = static_cast<CGCreature*>(from.record);
      if (slot == 3) set(RefKind::CreatureDef, creature->Def);
      if (slot == 5) set(RefKind::NPCDef, creature->NPCDef);
      break;
    }
    case RefKind::Item: {
      auto* item = static_cast<CGItem*>(from.record);
      if (slot == 3) set(RefKind::ItemDef, item->Def);
      if (slot == 8) set(RefKind::Contents, item->Contents);
      break;
    }
    default: return 0;
  }
  *out = to;
  return 1;
}

// The record a locator names in the running game; 0 when it names none.
int ResolveLocator(const CGame& game, const char* text, ScriptRef* out) {
  if (!text || text[0] != '@') return 0;
  const char letter = text[1];
  const char* p = text + 2;
  char* end = nullptr;
  ScriptRef ref;
  if (letter == 'P') {
    const long slot = std::strtol(p, &end, 10);
    if (end == p) return 0;
    ref = CharacterRef(game, PartySlot(game, slot));
  } else if (letter == 'C' || letter == 'I') {
    const long map = std::strtol(p, &end, 10);
    if (end == p || *end != ':') return 0;
    p = end + 1;
    const long id = std::strtol(p, &end, 10);
    if (end == p || *end != ':') return 0;
    p = end + 1;
    const long defID = std::strtol(p, &end, 10);
    if (end == p || map != game.CurrentMapID() || id < 1 || id > UINT16_MAX) return 0;
    if (letter == 'C') {
      CGCreature* creature =
          game.CreatureList ? RecordAt<CGCreature>(game.CreatureList, static_cast<uint16_t>(id)) : nullptr;
      if (creature && creature->DefID == defID) ref = CreatureRef(game, creature);
    } else {
      CGItem* item = game.ItemList ? RecordAt<CGItem>(game.ItemList, static_cast<uint16_t>(id)) : nullptr;
      if (item && item->DefID == defID) {
        ref.kind = RefKind::Item;
        ref.record = item;
        ref.locator = MapLocator(game, 'I', item->ObjID, item->DefID);
      }
    }
  } else {
    return 0;
  }
  if (ref.kind == RefKind::None) return 0;
  while (*end == '/') {
    p = end + 1;
    const long slot = std::strtol(p, &end, 10);
    if (end == p) return 0;
    ScriptRef next;
    if (!FollowSlot(ref, slot, &next) || next.kind == RefKind::None) return 0;
    ref = next;
  }
  if (*end != '\0') return 0;
  *out = ref;
  return 1;
}

int InvalidReference(CScriptEngine* engine, const char* option) {
  PrintMessage("SCRIPT ERROR (ScriptVal %s): Invalid reference", option);
  return ScriptCommandFail(engine);
}

// The range "low" or "low-high" of -CHECKN as signed numbers.
void ReadSignedRange(const char* text, int* low, int* high) {
  char* end = nullptr;
  *low = static_cast<int>(std::strtol(text, &end, 10));
  *high = *low;
  if (*end == '-') {
    const char* rest = end + 1;
    const long value = std::strtol(rest, &end, 10);
    if (end != rest && value >= *low) *high = static_cast<int>(value);
  }
}

enum class Opt : uint8_t {
  GETTARGETVAL,
  SETTARGETVAL,
  GETCREATUREVAL,
  SETCREATUREVAL,
  GETACHAR,
  SETACHAR,
  GETARRAYVAL,
  SETDEFO,
  GETDEFO,
  CREATURETOPOS,
  POSTOCREATURE,
  SETN,
  GETNUMBERVAL,
  SETNUMBERVAL,
  GETAMOUNTVAL,
  SETAMOUNTVAL,
  SETDEFN,
  GETDEFN,
  GETFLAG,
  SETFLAG,
  GETKEYWORD,
  SETKEYWORD,
  CHECKN,
  DISPLAYN,
};

// The options, how many values each takes, and which it is.
struct ValOption {
  const char* word;
  int values;
  Opt id;
};
const ValOption kOptions[] = {
    {"-GETTARGETVAL", 0, Opt::GETTARGETVAL},
    {"-SETTARGETVAL", 0, Opt::SETTARGETVAL},
    {"-GETCREATUREVAL", 0, Opt::GETCREATUREVAL},
    {"-SETCREATUREVAL", 0, Opt::SETCREATUREVAL},
    {"-GETACHAR", 0, Opt::GETACHAR},
    {"-SETACHAR", 0, Opt::SETACHAR},
    {"-GETARRAYVAL", 1, Opt::GETARRAYVAL},
    {"-SETDEFO", 2, Opt::SETDEFO},
    {"-GETDEFO", 2, Opt::GETDEFO},
    {"-CREATURETOPOS", 0, Opt::CREATURETOPOS},
    {"-POSTOCREATURE", 0, Opt::POSTOCREATURE},
    {"-SETN", 1, Opt::SETN},
    {"-GETNUMBERVAL", 0, Opt::GETNUMBERVAL},
    {"-SETNUMBERVAL", 0, Opt::SETNUMBERVAL},
    {"-GETAMOUNTVAL", 0, Opt::GETAMOUNTVAL},
    {"-SETAMOUNTVAL", 0, Opt::SETAMOUNTVAL},
    {"-SETDEFN", 2, Opt::SETDEFN},
    {"-GETDEFN", 2, Opt::GETDEFN},
    {"-GETFLAG", 1, Opt::GETFLAG},
    {"-SETFLAG", 1, Opt::SETFLAG},
    {"-GETKEYWORD", 1, Opt::GETKEYWORD},
    {"-SETKEYWORD", 1, Opt::SETKEYWORD},
    {"-CHECKN", 3, Opt::CHECKN},
    {"-DISPLAYN", 0, Opt::DISPLAYN},
};

bool IsCharacterOfGame(const CGame& game, const CPCObject* character) {
  if (!character) return false;
  if (character == game.ActivePC) return true;
  if (!game.PartyList) return false;
  for (int32_t i = 1; i <= game.PartyList->GetSize(); ++i)
    if (game.PartyList->Get(i) == character) return true;
  return false;
}

// Puts the script's creature on the cell: one standing on the map moves
// with its cell entry (never off the map: 0), since a position written alone
// would leave its cell's object stack naming a creature that is elsewhere;
// one off the map takes the position alone.
int MoveCreatureTo(CGame& game, CGCreature* creature, int32_t x, int32_t y) {
  int depth = -1;
  const bool listed = game.CreatureList && RecordAt<CGCreature>(game.CreatureList, creature->ObjID) == creature;
  const bool onMap = x >= 0 && y >= 0 && x < game.MapWidth && y < game.MapHeight;
  const uint16_t index =
      listed && game.QMap && creature->State != 1
          ? game.QMap->RemoveTypeID(&depth, creature->X, creature->Y, kQMCreature, creature->ObjID, 0)
          : 0;
  if (!index) {
    creature->X = static_cast<int16_t>(x);
    creature->Y = static_cast<int16_t>(y);
    return 1;
  }
  const int32_t oldX = creature->X, oldY = creature->Y;
  if (!onMap || !game.QMap->PushEntry(x, y, index, nullptr)) {
    game.QMap->PushEntry(oldX, oldY, index, nullptr);
    return 0;
  }
  creature->X = static_cast<int16_t>(x);
  creature->Y = static_cast<int16_t>(y);
  game.RefreshOverlayCell(x, y);
  game.RefreshOverlayCell(oldX, oldY);
  game.RedrawPending = 1;
  return 1;
}

}  // namespace

int CGame::ScriptCmdScriptVal(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  ScriptRef ref = SlotRef(*this);
  int32_t number = ScriptValue1;
  // What the options were on the line's last run is checked first.
  uint8_t* hints = line->OptionHints();
  constexpr size_t kOptionCount = sizeof(kOptions) / sizeof(kOptions[0]);
  static_assert(kOptionCount < 255);
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* option = line->GetArg(i);
    const ValOption* found = nullptr;
    const unsigned hint = hints ? hints[i] : 0;
    if (hint && hint <= kOptionCount && std::strcmp(option, kOptions[hint - 1].word) == 0) {
      found = &kOptions[hint - 1];
    } else {
      for (const ValOption& o : kOptions)
        if (std::strcmp(option, o.word) == 0) {
          found = &o;
          break;
        }
      if (found && hints) hints[i] = static_cast<uint8_t>(found - kOptions + 1);
    }
    if (!found) return ScriptInvalidOption(engine, kWord, option);
    if (found->values > 0 && !CheckScriptArgs(line, i + 1 + found->values, kWord, option))
      return ScriptCommandFail(engine);
    const int v = i + 1;  // the option's first value
    i += found->values;
    const Opt which = found->id;
    if (which == Opt::GETTARGETVAL) {
      ref = SlotRef(*this);
    } else if (which == Opt::SETTARGETVAL) {
      switch (ref.kind) {
        case RefKind::None: ScriptObject.Clear(); break;
        case RefKind::Item: ScriptObject.Set(ScriptObjectKind::Item, ref.record); break;
        case RefKind::Character: ScriptObject.Set(ScriptObjectKind::Character, ref.record); break;
        case RefKind::Slot: ScriptObject.Set(ref.slotKind, ref.record); break;
        default: return InvalidReference(engine, option);
      }
    } else if (which == Opt::GETCREATUREVAL) {
      ref = CreatureRef(*this, ScriptTarget);
    } else if (which == Opt::SETCREATUREVAL) {
      if (ref.kind != RefKind::Creature && ref.kind != RefKind::None) return InvalidReference(engine, option);
      ScriptTarget = static_cast<CGCreature*>(ref.record);
    } else if (which == Opt::GETACHAR) {
      ref = CharacterRef(*this, ActivePC);
    } else if (which == Opt::SETACHAR) {
      auto* character = static_cast<CPCObject*>(ref.record);
      if (ref.kind != RefKind::Character || !IsCharacterOfGame(*this, character))
        return InvalidReference(engine, option);
      ActivePC = character;
    } else if (which == Opt::GETARRAYVAL) {
      ScriptRef next;
      if (!FollowSlot(ref, ScriptArgInt(line, v), &next)) return InvalidReference(engine, option);
      ref = next;
    } else if (which == Opt::SETDEFO || which == Opt::SETDEFN) {
      const uint16_t id = ScriptArgU16(line, v);
      const int32_t index = ScriptArgInt(line, v + 1);
      std::string text;
      if (which == Opt::SETDEFN) {
        text = std::to_string(number);
      } else {
        if (ref.kind == RefKind::None || ref.locator.empty()) return InvalidReference(engine, option);
        text = ref.locator;
      }
      if (!engine->SetDefArg(id, index, text.data(), 1)) {
        PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to set def command line %d arg %d to %s", option, id, index,
                     text.c_str());
        return ScriptCommandFail(engine);
      }
    } else if (which == Opt::GETDEFO || which == Opt::GETDEFN) {
      const uint16_t id = ScriptArgU16(line, v);
      const int32_t index = ScriptArgInt(line, v + 1);
      const char* value = engine->GetDefArg(id, index);
      ScriptRef named;
      if (!value || (which == Opt::GETDEFO && !ResolveLocator(*this, value, &named))) {
        PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to get value from def command line %d arg %d", option, id,
                     index);
        return ScriptCommandFail(engine);
      }
      if (which == Opt::GETDEFO) {
        ref = named;
      } else {
        const char* p = value;
        while (*p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        const long long n = std::strtoll(p, &end, 10);
        if (end != p) number = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(n)));
      }
    } else if (which == Opt::CREATURETOPOS) {
      if (!ScriptTarget) {
        PrintMessage("SCRIPT ERROR (ScriptVal -CREATURETOPOS): Creature value undefined");
        return ScriptCommandFail(engine);
      }
      ScriptObjectX = ScriptTarget->X;
      ScriptObjectY = ScriptTarget->Y;
    } else if (which == Opt::POSTOCREATURE) {
      if (!ScriptTarget) {
        PrintMessage("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Creature value undefined");
        return ScriptCommandFail(engine);
      }
      if (!MoveCreatureTo(*this, ScriptTarget, ScriptObjectX, ScriptObjectY)) {
        PrintMessage("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Target off map");
        return ScriptCommandFail(engine);
      }
    } else if (which == Opt::SETN) {
      const char* value = line->GetArg(v);
      const int32_t n = ScriptArgInt(line, v);
      // 32-bit arithmetic that wraps, as the register does.
      if (value[0] == '+' || value[0] == '-')
        number = static_cast<int32_t>(static_cast<uint32_t>(number) + static_cast<uint32_t>(n));
      else
        number = n;
    } else if (which == Opt::GETNUMBERVAL) {
      number = ScriptValue1;
    } else if (which == Opt::SETNUMBERVAL) {
      ScriptValue1 = number;
    } else if (which == Opt::GETAMOUNTVAL) {
      number = static_cast<int32_t>(ScriptValue2);
    } else if (which == Opt::SETAMOUNTVAL) {
      ScriptValue2 = static_cast<uint32_t>(number);
    } else if (which == Opt::GETFLAG) {
      uint8_t value = 0;
      if (!ActivePC || !ActivePC->FlagList || !ActivePC->FlagList->Get(ScriptArgU16(line, v), &value)) {
        PrintMessage("SCRIPT ERROR (ScriptVal -GETFLAG): Could not get value");
        return ScriptCommandFail(engine);
      }
      number = value;
    } else if (which == Opt::SETFLAG) {
      const uint16_t flag = ScriptArgU16(line, v);
      if (!ActivePC || !ActivePC->FlagList || !ActivePC->FlagList->Set(flag, static_cast<uint8_t>(number))) {
        PrintMessage("SCRIPT ERROR (ScriptVal -SETFLAG): Could not set new value for flag %d", flag);
        return ScriptCommandFail(engine);
      }
    } else if (which == Opt::GETKEYWORD) {
      number = engine->FindKeyWord(line->GetArg(v));
    } else if (which == Opt::SETKEYWORD) {
      if (!engine->AddKeyWord(line->GetArg(v), static_cast<uint16_t>(number))) {
        PrintMessage("SCRIPT ERROR (ScriptVal -SETKEYWORD): Could not add keyword \"%s\"", line->GetArg(v));
        return ScriptCommandFail(engine);
      }
    } else if (which == Opt::CHECKN) {
      int low = 0, high = 0;
      ReadSignedRange(line->GetArg(v + 1), &low, &high);
      const int met = CompareByOperator(number, line->GetArg(v), low, high);
      if (met < 0) {
        PrintMessage("SCRIPT ERROR (ScriptVal -CHECKN): Unknown condition: %s", line->GetArg(v));
        return ScriptCommandFail(engine);
      }
      if (met == 1 && !ScriptJumpTag(engine, line->GetArg(v + 2), "ScriptVal -CHECKN")) return 0;
    } else {  // DISPLAYN
      PrintMessageNNL("%d", number);
    }
  }
  return 1;
}
