// The scripts' compound message CMessage (also written CM): one line joined
// from literal words and values of the game.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "data/characters/c_spell_list.h"
#include "data/characters/pc_object.h"
#include "data/definitions/object_defs.h"
#include "data/items/inventory.h"
#include "data/maps/placed_objects.h"
#include "framework/text/messages.h"
#include "script/script_command.h"
#include "script/script_engine.h"
#include "world/game.h"
#include "world/rules.h"
#include "world/script_commands/script_command_args.h"

namespace {

// Joins a script's words and values of the game into one message. ScriptCmdCMessage walks the
// arguments once: plain words go into a MessageLine as they are, and words starting with "-" are
// looked up by OptionOf and replaced by a value, some taking the next argument as well. Nothing is
// put between the pieces, so spaces must come from the script. Because the text waits in the
// buffer, anything printed directly must be preceded by a Flush, or it would appear ahead of the
// words that came before it.
constexpr const char* kWord = "CMessage";
constexpr uint16_t kCurrencyType = 1;

// The line is assembled here and printed once, at a line end, before any
// other line (an error, a list's complaint) and at the end; a script's words
// are handed over as text, never as a format.
class MessageLine {
 public:
  MessageLine() { text_.reserve(128); }
  void Add(const char* text) {
    // Null adds nothing, which lets callers pass on a missing argument or text; appending a null
    // pointer to a std::string is undefined.
    if (text) text_ += text;
  }
  void Add(long long value) {
    // The longest value, the lowest 64-bit number, takes 20 characters with its sign. to_chars
    // writes no terminator, so r.ptr marks the end.
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value);
    text_.append(digits, r.ptr);
  }
  void Flush() {
    // Flushing an empty line prints nothing, so callers need not check first.
    if (text_.empty()) return;
    PrintMessageNNL("%s", text_.c_str());
    text_.clear();
  }

 private:
  std::string text_;
};

// cost x factor (or cost / factor) + 0.5, truncated; a result beyond the
// 32-bit range (a factor of 0 or below) is held at its edge.
long long StorePrice(int32_t cost, double factor, bool sell) {
  // Adding 0.5 makes the truncation round to nearest. At cost 15 and factor 1.5 buying gives 22.5
  // + 0.5 = 23, and selling gives 10 + 0.5, cut to 10.
  double price = (sell ? cost / factor : cost * factor) + 0.5;
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(price)) return 0;
  // The limits are tested on the double, as casting an out-of-range value is undefined. Selling at
  // factor 0 divides to infinity and ends here.
  if (price >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (price <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(price);
}

// The SP cost of "-SPCOST": a spell number, one character and a multiplier
// ("5*2"); the product kept in 8 bits.
uint8_t SpellCost(const CGCSpellList* spells, const char* text) {
  char* rest = nullptr;
  // strtol leaves rest on the first character after the number, which is where the multiplier sign
  // is looked for.
  const uint16_t number = static_cast<uint16_t>(strtol(text, &rest, 10));
  uint8_t cost = 0;
  // Spell numbers start at 1 and the array at 0. A number outside the list or an empty slot keeps
  // the cost at 0, and so does any multiplier.
  if (spells && number >= 1 && number <= spells->GetSize()) {
    if (auto* spell = static_cast<const CGCSpell*>(spells->GetList()[number - 1])) cost = spell->SPCost;
  }
  // Any other character leaves the cost unmultiplied. For a spell of 100 SP a multiplier of 3
  // gives 300, which is 44 in 8 bits.
  if (rest && *rest == '*') {
    const uint16_t multiplier = static_cast<uint16_t>(strtol(rest + 1, nullptr, 10));
    cost = static_cast<uint8_t>(multiplier * cost);
  }
  return cost;
}

// kNone stands for a dash word found in no table; the command then prints that word as text.
enum class Option {
  kNone,
  kNL,
  kPCName,
  kCurrency,
  kPrice,
  kSellPrice,
  kCredit,
  kCreature,
  kDir,
  kDef,
  kDefArgs,
  kSpellName,
  kSPCost,
  kICount,
  kSHM,
  kTargetX,
  kTargetY,
  kTargetNumber,
  kSFlag,
  kPartyOnly,
};

struct OptionWord {
  const char* word;
  Option option;
};

// The options by the letter after the "-", so that a word meets only the
// few that share its start.
Option OptionOf(const char* arg) {
  // A new option must go into the table of the letter after its dash, since no other table is
  // searched for it.
  static const OptionWord kC[] = {{"-CURRENCY", Option::kCurrency},
                                  {"-CREDIT", Option::kCredit},
                                  {"-CREATURE", Option::kCreature}};
  static const OptionWord kD[] = {{"-DIR", Option::kDir}, {"-DEF", Option::kDef}, {"-DEFARGS", Option::kDefArgs}};
  static const OptionWord kP[] = {{"-PCNAME", Option::kPCName},
                                  {"-PRICE", Option::kPrice},
                                  {"-PARTYONLY", Option::kPartyOnly}};
  static const OptionWord kS[] = {{"-SELLPRICE", Option::kSellPrice},
                                  {"-SPELLNAME", Option::kSpellName},
                                  {"-SPCOST", Option::kSPCost},
                                  {"-SHM", Option::kSHM},
                                  {"-SFLAG", Option::kSFlag}};
  static const OptionWord kT[] = {{"-TARGETX", Option::kTargetX},
                                  {"-TARGETY", Option::kTargetY},
                                  {"-TARGETNUMBER", Option::kTargetNumber}};
  static const OptionWord kN[] = {{"-NL", Option::kNL}};
  static const OptionWord kI[] = {{"-ICOUNT", Option::kICount}};
  const OptionWord* first = nullptr;
  size_t count = 0;
  // A lone "-" has its terminator here and takes the default branch.
  switch (arg[1]) {
    case 'C': first = kC, count = std::size(kC); break;
    case 'D': first = kD, count = std::size(kD); break;
    case 'P': first = kP, count = std::size(kP); break;
    case 'S': first = kS, count = std::size(kS); break;
    case 'T': first = kT, count = std::size(kT); break;
    case 'N': first = kN, count = std::size(kN); break;
    case 'I': first = kI, count = std::size(kI); break;
    default: return Option::kNone;
  }
  // Whole words are compared, so -DEF and -DEFARGS cannot be taken for each other, whatever their
  // order.
  for (size_t i = 0; i < count; ++i)
    if (strcmp(arg, first[i].word) == 0) return first[i].option;
  return Option::kNone;
}

}  // namespace

int CGame::ScriptCmdCMessage(CScriptEngine* engine, CScriptCommand* line) {
  if (!CheckScriptArgs(line, 1, kWord)) return ScriptCommandFail(engine);
  MessageLine out;
  // Prints the text gathered so far before the complaint, so that the two appear in the order of
  // the script.
  auto underrun = [&](const char* option) {
    out.Flush();
    PrintScriptArgUnderrun(kWord, option);
    return ScriptCommandFail(engine);
  };
  const int count = line->ArgCount;
  for (int i = 0; i < count; ++i) {
    const char* arg = line->GetArg(i);
    if (!arg || arg[0] != '-') {
      out.Add(arg);
      continue;
    }
    // Worked out before any branch moves i, so it tells whether a word follows the option itself.
    const bool hasValue = i + 1 < count;
    const Option option = OptionOf(arg);
    if (option == Option::kNL) {
      out.Flush();
      PrintNewLine();
    } else if (option == Option::kPCName) {
      CGCreature* creature = GetActiveCreature();
      if (creature && creature->Def) out.Add(creature->Def->Name);
    } else if (option == Option::kCurrency) {
      // No active character, no inventory and no such item all print 0, so the number never goes
      // missing from the sentence.
      CGItem* gold = ActivePC && ActivePC->Inventory ? ActivePC->Inventory->FindByType(kCurrencyType) : nullptr;
      out.Add(gold ? gold->Quantity : 0);
    } else if (option == Option::kPrice || option == Option::kSellPrice) {
      if (!hasValue) return underrun(arg);
      const int32_t cost = ScriptArgInt(line, ++i);
      if (cost < 1) {
        out.Flush();
        PrintMessage("SCRIPT ERROR (CMessage %s): Invalid cost %d", arg, cost);
        return ScriptCommandFail(engine);
      }
      out.Add(StorePrice(cost, GetStorePriceFactor(0), option == Option::kSellPrice));
    } else if (option == Option::kCredit) {
      // Without a target -CREDIT prints 0, while -CREATURE below adds nothing.
      out.Add(ScriptTarget ? ScriptTarget->Credit : 0);
    } else if (option == Option::kCreature) {
      if (ScriptTarget) out.Add(ScriptTarget->GetName());
    } else if (option == Option::kDir) {
      static const char* const kDirections[4] = {"NORTH", "EAST", "SOUTH", "WEST"};
      if (Facing < 4) out.Add(kDirections[Facing]);
    } else if (option == Option::kDef || option == Option::kDefArgs) {
      if (!hasValue) return underrun("-DEF");
      const uint16_t id = ScriptArgU16(line, ++i);
      const bool whole = option == Option::kDefArgs;
      // -DEFARGS needs the whole command to join its arguments, while -DEF takes only argument 0.
      // A null engine leaves both pointers null and ends in the error below.
      const CScriptCommand* target = whole && engine ? engine->GetCommandByID(id) : nullptr;
      const char* value = !whole && engine ? engine->GetDefArg(id, 0) : nullptr;
      if (whole ? !target : !value) {
        out.Flush();
        PrintMessage("SCRIPT ERROR (CMessage -DEF): Invalid DEF tag %d", static_cast<int>(id));
        return ScriptCommandFail(engine);
      }
      if (!whole) {
        out.Add(value);
      } else {
        // The one place where spaces are supplied: the arguments RED and KEY come out as "RED
        // KEY".
        for (int a = 0; a < target->ArgCount; ++a) {
          if (a > 0) out.Add(" ");
          out.Add(target->GetArg(a));
        }
      }
    } else if (option == Option::kSpellName) {
      if (!hasValue) return underrun("-SPNAME");
      const int32_t number = ScriptArgInt(line, ++i);
      if (CSpells) {
        // Checked here because the array is indexed directly below. Get is called just for its
        // message, its result is dropped, and the command carries on.
        if (number < 1 || number > CSpells->GetSize()) {
          out.Flush();
          CSpells->Get(number);  // the list's own out-of-range line
        } else if (auto* spell = static_cast<const CGCSpell*>(CSpells->GetList()[number - 1])) {
          out.Add(spell->Name);
        }
      }
    } else if (option == Option::kSPCost) {
      if (!hasValue) return underrun(arg);
      out.Add(static_cast<long long>(SpellCost(CSpells, line->GetArg(++i))));
    } else if (option == Option::kICount) {
      if (!hasValue) return underrun(arg);
      ++i;
      const CGItem* item = nullptr;
      // TARGET means the script's current object, if that is an item; any other word is read as a
      // position in the active character's inventory, starting at 1. When no item is found the
      // count prints as 0.
      if (ScriptArgIs(line, i, "TARGET")) {
        item = ScriptObject.Get<CGItem>(ScriptObjectKind::Item);
      } else if (ActivePC && ActivePC->Inventory && ActivePC->Inventory->Items) {
        // An item ID is 16-bit.
        const int32_t id = ScriptArgU16(line, i);
        const CVPList* items = ActivePC->Inventory->Items;
        if (id < 1 || id > items->GetSize()) {
          out.Flush();
          items->Get(id);  // the list's own out-of-range line
        } else {
          item = static_cast<const CGItem*>(items->GetList()[id - 1]);
        }
      }
      out.Add(item ? item->Quantity : 0);
    } else if (option == Option::kSHM) {
      if (!hasValue) return underrun(arg);
      // Any word but NEUSE ends the whole message, not just this option: the break leaves the
      // argument loop, and what was gathered is still printed.
      if (!ScriptArgIs(line, ++i, "NEUSE")) break;
      out.Add(GetSHMSGText(1));
    } else if (option == Option::kTargetX) {
      out.Add(ScriptObjectX);
    } else if (option == Option::kTargetY) {
      out.Add(ScriptObjectY);
    } else if (option == Option::kTargetNumber) {
      out.Add(ScriptValue1);
    } else if (option == Option::kSFlag) {
      out.Add(SFlag);
    } else if (option == Option::kPartyOnly) {
      // Without a party list the rest of the line is dropped. "Hello -PARTYONLY all" then prints
      // just "Hello", and the command still succeeds.
      if (!PartyList) break;
    } else {
      out.Add(arg);  // a word that names no option is text
    }
  }
  // The early breaks also arrive here, so text gathered before them is not lost.
  out.Flush();
  return 1;
}
