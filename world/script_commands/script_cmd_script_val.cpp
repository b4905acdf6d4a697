// ScriptVal: the scripts' two registers for one line, a reference to a game
// record and a 32-bit number, moved between the game's script fields, the
// character's flags, the keyword list and Def values.
//
// A reference keeps the kind of record it names, and a locator text that
// finds the record again in the running game (a party slot, or a map and an
// object ID, then the slots followed from there). A Def value holds only the
// locator, never an address: a record that has gone since is not found.
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/maps/placed_objects.h"
#include "data/record_list.h"
#include "framework/lists/b_list.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_scan.h"
#include "script/loaded_script.h"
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

// A Def value read as a decimal number the way strtoll reads it (white
// space, a sign, digits, saturating at the 64-bit limits), kept to its low
// 32 bits; 0 when no digit follows, and *out is left as it was.
int ReadDefNumber(const char* text, int32_t* out) {
  long value = 0;
  if (!ScanfDecimal(&text, true, &value)) return 0;
  *out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long>(value)));
  return 1;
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
  // The ends of a line that fails where it stands: a word that is no option,
  // and an option short of its values.
  Invalid,
  Underrun,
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

// One option of a line as its words read: the option, where its word
// stands, and its values as the option reads them (a line ID, a value index,
// a slot or flag number, the -SETN amount, the -CHECKN condition and range).
// Texts the option uses as texts (keywords, tags) are read from the line.
struct ValStep {
  Opt id = Opt::Invalid;
  int16_t at = 0;
  int32_t first = 0;
  int32_t second = 0;
  bool add = false;      // -SETN: the amount had a sign and is added
  int8_t condition = 0;  // -CHECKN: CompareOperatorCode, -1 unknown
  char tagKind = 0;      // -CHECKN: the tag as CScriptEngine::ReadTag reads it
  uint16_t tagID = 0;
  int32_t low = 0, high = 0;
  // -GETDEFN and the other Def options: the Def line found in the script
  // (by its address and serial) the step last ran under.
  const CLoadedScript* defScript = nullptr;
  uint64_t defSerial = 0;
  CScriptCommand* defLine = nullptr;
};

// A ScriptVal line's options in order, up to and with the first that fails
// where it stands; what the line's runs work from while its arguments stay.
class ValForm : public CScriptLineForm {
 public:
  std::vector<ValStep> steps;
  // The number of the Def value this line last wrote or read, while the Def
  // line's values have not changed since (its Edits count, under the same
  // script): the value's text is that number's, so it need not be read
  // again. A counting line reads what it wrote on its last run.
  struct DefNote {
    uint64_t serial = 0;  // of the script, 0 for none
    const CScriptCommand* line = nullptr;
    int32_t index = 0;
    uint64_t edits = 0;
    int32_t number = 0;
  } note;
  bool usesRef = false;   // a step works on the reference register
  bool readsRef = false;  // a step reads the reference register it starts with
};

// The Def line a step names in the engine's script (null for none): looked
// up once for each script it runs under, since a script's lines stay where
// the load put them.
CScriptCommand* DefLineOf(const CScriptEngine& engine, ValStep& step) {
  const CLoadedScript* script = engine.LoadedScript;
  if (!script) return nullptr;
  if (step.defScript != script || step.defSerial != script->Serial()) {
    step.defLine = engine.GetDefLine(static_cast<uint16_t>(step.first));
    step.defScript = script;
    step.defSerial = script->Serial();
  }
  return step.defLine;
}

// The tag of the forms this command keeps with its lines.
const void* const kFormMaker = kOptions;

const char* TextOr(const char* text) { return text ? text : ""; }

// Reads the line's words into steps, as the options will use them, up to
// and with the first that ends the line.
void ReadValSteps(const CScriptCommand& line, ValForm* form) {
  for (int i = 0; i < line.ArgCount; ++i) {
    ValStep step;
    step.at = static_cast<int16_t>(i);
    const char* option = line.GetArg(i);
    const ValOption* found = nullptr;
    for (const ValOption& o : kOptions)
      if (option && std::strcmp(option, o.word) == 0) {
        found = &o;
        break;
      }
    if (!found) {
      form->steps.push_back(step);  // Invalid
      return;
    }
    if (found->values > 0 && line.ArgCount < i + 1 + found->values) {
      step.id = Opt::Underrun;
      form->steps.push_back(step);
      return;
    }
    step.id = found->id;
    const int v = i + 1;  // the option's first value
    switch (step.id) {
      case Opt::GETARRAYVAL:
      case Opt::GETFLAG:
      case Opt::SETFLAG: step.first = ScriptArgInt(&line, v); break;
      case Opt::SETDEFO:
      case Opt::SETDEFN:
      case Opt::GETDEFO:
      case Opt::GETDEFN:
        step.first = ScriptArgInt(&line, v);
        step.second = ScriptArgInt(&line, v + 1);
        break;
      case Opt::SETN: {
        const char* value = TextOr(line.GetArg(v));
        step.first = ScriptArgInt(&line, v);
        step.add = value[0] == '+' || value[0] == '-';
        break;
      }
      case Opt::CHECKN: {
        step.condition = static_cast<int8_t>(CompareOperatorCode(line.GetArg(v)));
        int low = 0, high = 0;
        ReadSignedRange(TextOr(line.GetArg(v + 1)), &low, &high);
        step.low = low;
        step.high = high;
        CScriptEngine::ReadTag(line.GetArg(v + 2), &step.tagKind, &step.tagID);
        break;
      }
      default: break;
    }
    form->steps.push_back(step);
    i += found->values;
  }
}

// The line's steps, and whether they need the reference register.
void ReadValForm(const CScriptCommand& line, ValForm* form) {
  ReadValSteps(line, form);
  for (const ValStep& step : form->steps)
    if (step.id <= Opt::POSTOCREATURE && step.id != Opt::CREATURETOPOS && step.id != Opt::POSTOCREATURE)
      form->usesRef = true;
  // Until a step sets the reference register, the ones that read it read
  // what the line starts with.
  for (const ValStep& step : form->steps) {
    const Opt id = step.id;
    if (id == Opt::GETTARGETVAL || id == Opt::GETCREATUREVAL || id == Opt::GETACHAR || id == Opt::GETDEFO) break;
    if (id == Opt::SETTARGETVAL || id == Opt::SETCREATUREVAL || id == Opt::SETACHAR || id == Opt::GETARRAYVAL ||
        id == Opt::SETDEFO) {
      form->readsRef = true;
      break;
    }
  }
}

// The form of the line's words: the one kept from an earlier run while the
// words are the same, else one read now and kept. Null only when it cannot
// be kept (a line whose slots are not there).
ValForm* FormOf(CScriptCommand* line) {
  if (CScriptLineForm* kept = line->Form(kFormMaker)) return static_cast<ValForm*>(kept);
  auto form = std::make_unique<ValForm>();
  ReadValForm(*line, form.get());
  return static_cast<ValForm*>(line->KeepForm(kFormMaker, std::move(form)));
}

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

// The option word and a value after it as texts, for the failure lines and
// the options that use a text.
const char* OptionWord(const CScriptCommand& line, const ValStep& step) { return line.GetArg(step.at); }
const char* ValueText(const CScriptCommand& line, const ValStep& step, int k) { return line.GetArg(step.at + 1 + k); }

// A step that does not touch the reference register: the number options,
// the creature's position, and the two ends of a failing line. 1 to go on,
// 0 when the line has failed (the command returns 0).
[[gnu::always_inline]] inline int NumberStep(CGame& game, CScriptEngine* engine, const CScriptCommand& line,
                                             ValForm& form, ValStep& step, int32_t& number) {
  switch (step.id) {
    case Opt::Invalid: return ScriptInvalidOption(engine, kWord, OptionWord(line, step));
    case Opt::Underrun: PrintScriptArgUnderrun(kWord, OptionWord(line, step)); return ScriptCommandFail(engine);
    case Opt::SETN:
      // 32-bit arithmetic that wraps, as the register does.
      if (step.add)
        number = static_cast<int32_t>(static_cast<uint32_t>(number) + static_cast<uint32_t>(step.first));
      else
        number = step.first;
      return 1;
    case Opt::GETDEFN: {
      // As GetDefArg, on the line found once.
      const CScriptCommand* def = DefLineOf(*engine, step);
      const char* stored = def ? def->GetArg(step.second) : nullptr;
      if (!stored) {
        PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to get value from def command line %d arg %d",
                     OptionWord(line, step), static_cast<uint16_t>(step.first), step.second);
        return ScriptCommandFail(engine);
      }
      ValForm::DefNote& note = form.note;
      if (note.line == def && note.index == step.second && note.edits == def->Edits() &&
          note.serial == step.defSerial) {
        number = note.number;
      } else if (ReadDefNumber(stored, &number)) {
        note = {step.defSerial, def, step.second, def->Edits(), number};
      }
      return 1;
    }
    case Opt::SETDEFN: {
      char text[16];
      char* end = std::to_chars(text, text + sizeof(text) - 1, number).ptr;
      *end = '\0';
      // As SetDefArg with a copy, on the line found once.
      CScriptCommand* def = DefLineOf(*engine, step);
      if (!def || !def->CopyArg(step.second, text, static_cast<size_t>(end - text))) {
        PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to set def command line %d arg %d to %s",
                     OptionWord(line, step), static_cast<uint16_t>(step.first), step.second, text);
        return ScriptCommandFail(engine);
      }
      form.note = {step.defSerial, def, step.second, def->Edits(), number};
      return 1;
    }
    case Opt::CHECKN: {
      const int met = CompareByOperatorCode(number, step.condition, step.low, step.high);
      if (met < 0) {
        PrintMessage("SCRIPT ERROR (ScriptVal -CHECKN): Unknown condition: %s", TextOr(ValueText(line, step, 0)));
        return ScriptCommandFail(engine);
      }
      if (met == 1 && !ScriptJumpTag(engine, step.tagKind, step.tagID, ValueText(line, step, 2), "ScriptVal -CHECKN"))
        return 0;
      return 1;
    }
    case Opt::GETNUMBERVAL: number = game.ScriptValue1; return 1;
    case Opt::SETNUMBERVAL: game.ScriptValue1 = number; return 1;
    case Opt::GETAMOUNTVAL: number = static_cast<int32_t>(game.ScriptValue2); return 1;
    case Opt::SETAMOUNTVAL: game.ScriptValue2 = static_cast<uint32_t>(number); return 1;
    case Opt::GETFLAG: {
      uint8_t flagValue = 0;
      CPCObject* pc = game.ActivePC;
      if (!pc || !pc->FlagList || !pc->FlagList->Get(static_cast<uint16_t>(step.first), &flagValue)) {
        PrintMessage("SCRIPT ERROR (ScriptVal -GETFLAG): Could not get value");
        return ScriptCommandFail(engine);
      }
      number = flagValue;
      return 1;
    }
    case Opt::SETFLAG: {
      const uint16_t flag = static_cast<uint16_t>(step.first);
      CPCObject* pc = game.ActivePC;
      if (!pc || !pc->FlagList || !pc->FlagList->Set(flag, static_cast<uint8_t>(number))) {
        PrintMessage("SCRIPT ERROR (ScriptVal -SETFLAG): Could not set new value for flag %d", flag);
        return ScriptCommandFail(engine);
      }
      return 1;
    }
    case Opt::GETKEYWORD: number = engine->FindKeyWord(ValueText(line, step, 0)); return 1;
    case Opt::SETKEYWORD:
      if (!engine->AddKeyWord(ValueText(line, step, 0), static_cast<uint16_t>(number))) {
        PrintMessage("SCRIPT ERROR (ScriptVal -SETKEYWORD): Could not add keyword \"%s\"",
                     TextOr(ValueText(line, step, 0)));
        return ScriptCommandFail(engine);
      }
      return 1;
    case Opt::DISPLAYN: PrintMessageNNL("%d", number); return 1;
    case Opt::CREATURETOPOS:
      if (!game.ScriptTarget) {
        PrintMessage("SCRIPT ERROR (ScriptVal -CREATURETOPOS): Creature value undefined");
        return ScriptCommandFail(engine);
      }
      game.ScriptObjectX = game.ScriptTarget->X;
      game.ScriptObjectY = game.ScriptTarget->Y;
      return 1;
    case Opt::POSTOCREATURE:
      if (!game.ScriptTarget) {
        PrintMessage("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Creature value undefined");
        return ScriptCommandFail(engine);
      }
      if (!MoveCreatureTo(game, game.ScriptTarget, game.ScriptObjectX, game.ScriptObjectY)) {
        PrintMessage("SCRIPT ERROR (ScriptVal -POSTOCREATURE): Target off map");
        return ScriptCommandFail(engine);
      }
      return 1;
    default: return 1;  // the reference options, which RunWithReference handles
  }
}

// The steps of a line that works on the reference register as well.
int RunWithReference(CGame& game, CScriptEngine* engine, const CScriptCommand& line, ValForm& form) {
  ScriptRef ref;
  if (form.readsRef) ref = SlotRef(game);
  int32_t number = game.ScriptValue1;
  for (ValStep& step : form.steps) {
    switch (step.id) {
      case Opt::GETTARGETVAL: ref = SlotRef(game); break;
      case Opt::SETTARGETVAL:
        switch (ref.kind) {
          case RefKind::None: game.ScriptObject.Clear(); break;
          case RefKind::Item: game.ScriptObject.Set(ScriptObjectKind::Item, ref.record); break;
          case RefKind::Character: game.ScriptObject.Set(ScriptObjectKind::Character, ref.record); break;
          case RefKind::Slot: game.ScriptObject.Set(ref.slotKind, ref.record); break;
          default: return InvalidReference(engine, OptionWord(line, step));
        }
        break;
      case Opt::GETCREATUREVAL: ref = CreatureRef(game, game.ScriptTarget); break;
      case Opt::SETCREATUREVAL:
        if (ref.kind != RefKind::Creature && ref.kind != RefKind::None)
          return InvalidReference(engine, OptionWord(line, step));
        game.ScriptTarget = static_cast<CGCreature*>(ref.record);
        break;
      case Opt::GETACHAR: ref = CharacterRef(game, game.ActivePC); break;
      case Opt::SETACHAR: {
        auto* character = static_cast<CPCObject*>(ref.record);
        if (ref.kind != RefKind::Character || !IsCharacterOfGame(game, character))
          return InvalidReference(engine, OptionWord(line, step));
        game.ActivePC = character;
        break;
      }
      case Opt::GETARRAYVAL: {
        ScriptRef next;
        if (!FollowSlot(ref, step.first, &next)) return InvalidReference(engine, OptionWord(line, step));
        ref = next;
        break;
      }
      case Opt::SETDEFO: {
        if (ref.kind == RefKind::None || ref.locator.empty()) return InvalidReference(engine, OptionWord(line, step));
        std::string text = ref.locator;
        // As SetDefArg with a copy, on the line found once.
        CScriptCommand* def = DefLineOf(*engine, step);
        if (!def || !def->CopyArg(step.second, text.c_str())) {
          PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to set def command line %d arg %d to %s",
                       OptionWord(line, step), static_cast<uint16_t>(step.first), step.second, text.c_str());
          return ScriptCommandFail(engine);
        }
        break;
      }
      case Opt::GETDEFO: {
        // As GetDefArg, on the line found once.
        const CScriptCommand* def = DefLineOf(*engine, step);
        const char* stored = def ? def->GetArg(step.second) : nullptr;
        ScriptRef named;
        if (!stored || !ResolveLocator(game, stored, &named)) {
          PrintMessage("SCRIPT ERROR (ScriptVal %s): Failed to get value from def command line %d arg %d",
                       OptionWord(line, step), static_cast<uint16_t>(step.first), step.second);
          return ScriptCommandFail(engine);
        }
        ref = named;
        break;
      }
      default:
        if (!NumberStep(game, engine, line, form, step, number)) return 0;
        break;
    }
  }
  return 1;
}

}  // namespace

int CGame::ScriptCmdScriptVal(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  // The line's words were read into steps on its first run; a word changed
  // since is read again before the line runs.
  ValForm* form = FormOf(line);
  if (!form) return ScriptCommandFail(engine);
  if (form->usesRef) return RunWithReference(*this, engine, *line, *form);
  // A line of number options alone runs without the reference register.
  int32_t number = ScriptValue1;
  for (ValStep& step : form->steps)
    if (!NumberStep(*this, engine, *line, *form, step, number)) return 0;
  return 1;
}
