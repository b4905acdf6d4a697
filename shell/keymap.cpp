// The scenario's key map: reading "keymap.dat", the split into the override
// and unused lists, the lookup of a key and the free routine.
#include "shell/keymap.h"

#include <cstring>
#include <new>

#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/lists/vp_list.h"
#include "framework/text/messages.h"
#include "framework/text/text_input.h"
#include "shell/game_services.h"

namespace {

// The command names in code order (code = index + 1).
constexpr const char* kCommandNames[] = {
    "LEFT",  "RIGHT",       "UP",       "DOWN",      "ATTACK",      "BOARD",     "CAST",      "DESCEND",  "DROP",
    "ENTER", "FIRE",        "GET",      "HYPERWARP", "IGNITE",      "INVENTORY", "JUMP",      "KLIMB",    "LAUNCH",
    "LOOK",  "MAGIC",       "MOVENPC",  "NEGATE",    "OFFER",       "PASS",      "PARTY",     "QUITSAVE", "QUITNOSAVE",
    "READY", "REST",        "STEAL",    "TALK",      "UNLOCK",      "USE",       "USEINV",    "USEVEH",   "VIEW",
    "WEAR",  "EXIT",        "YELL",     "STATS",     "STATSLIST",   "SGO",       "SGOSELECT", "SGONMET",  "SGONATTACK",
    "SGOHP", "SGODISABLED", "SGODELAY", "SGOALLY",   "SGOCREATURE",
};
// KMCommandCode derives a code from a name's position, so names and enum must stay in step. This
// catches a missing or extra name, but not two names that have changed places.
static_assert(sizeof kCommandNames / sizeof kCommandNames[0] == kKMSGOCreature);

// The key character of a key token; 0 for a token that names no key.
uint8_t KeyOfToken(const char* token) {
  if (std::strcmp(token, "SB") == 0) return 32;
  if (std::strcmp(token, "TAB") == 0) return 9;
  if (std::strcmp(token, "BS") == 0) return 8;
  if (std::strcmp(token, "RET") == 0) return 13;
  if (token[0] == 0 || token[1] != 0) return 0;
  const char c = token[0];
  // The range from ',' to '9' takes in , - . / and the digits. The empty token has already been
  // turned away, which matters because strchr would also match the terminating zero.
  // TranslateKMKey knows every character accepted here, so a key added here needs a place there
  // too.
  if ((c >= 'A' && c <= 'Z') || (c >= ',' && c <= '9') || std::strchr("';=[\\]`", c)) return static_cast<uint8_t>(c);
  return 0;
}

// Takes over the list and frees it with the definitions read so far, so the caller must not touch
// it afterwards. A null message means the caller has already printed its own.
int Fail(const char* message, CVPList* list) {
  if (message) PrintMessage("%s", message);
  PrintMessage("ERROR (LoadKeymap): Failed");
  DeleteKeymap(list);
  return 0;
}

}  // namespace

uint8_t KMCommandCode(const char* name) {
  if (!name) return 0;
  for (size_t i = 0; i < sizeof kCommandNames / sizeof kCommandNames[0]; ++i)
    if (std::strcmp(name, kCommandNames[i]) == 0) return static_cast<uint8_t>(i + 1);
  return 0;
}

CVPList* LoadKeymap(const char* path) {
  CDataFileReader reader;
  if (!path || !reader.Open(path)) return nullptr;
  auto* list = new (std::nothrow) CVPList;
  if (!list) {
    Fail("ERROR (LoadKeymap): Could not create list object", nullptr);
    return nullptr;
  }
  bool sized = false;
  // Set counts positions from 1, while the loops over GetList() count from 0.
  int32_t next = 1;
  for (char* word = reader.NextKeyword(); word && word[0]; word = reader.NextKeyword()) {
    // The size is taken only before the first definition and only once. A later "LIST:" falls
    // through to KeyOfToken, which returns 0 for it, and the line is skipped like any other
    // unknown key.
    if (!sized && next == 1 && std::strcmp(word, "LIST:") == 0) {
      int32_t count = 0;
      // A count a 16-bit position cannot reach makes no list.
      if (!reader.ReadInt(&count) || !list->Init(count)) {
        Fail("ERROR (LoadKeymap): Could not create list object", list);
        return nullptr;
      }
      sized = true;
      reader.SkipLine();
      continue;
    }
    const uint8_t key = KeyOfToken(word);
    if (!key) {
      reader.SkipLine();
      continue;
    }
    const char* command = reader.NextWord();
    if (!command) {
      Fail("ERROR (LoadKeymap): Could not read command token", list);
      return nullptr;
    }
    // An unknown command does not reject the line: its definition is stored with code 0 and still
    // takes up a position.
    const uint8_t code = KMCommandCode(command);
    uint8_t modifiers = 0;
    for (const char* token = reader.NextWord(); token; token = reader.NextWord()) {
      // Longer words are passed over, so "A LOOK CTRL" gives A without modifiers, while "A LOOK C"
      // asks for Ctrl. A single character other than C or S fails the whole load.
      if (token[0] == 0 || token[1] != 0) continue;
      if (token[0] == 'C') {
        modifiers |= kKMCtrl;
      } else if (token[0] == 'S') {
        modifiers |= kKMShift;
      } else {
        PrintMessage("ERROR (LoadKeymap): Invalid token: %c", token[0]);
        Fail(nullptr, list);
        return nullptr;
      }
    }
    reader.SkipLine();
    if (next > list->GetSize()) {
      Fail("ERROR (LoadKeymap): Could not add object to list", list);
      return nullptr;
    }
    auto* def = new (std::nothrow) KMDef{key, modifiers, code};
    if (!def) {
      Fail("ERROR (LoadKeymap): Could not create definition object", list);
      return nullptr;
    }
    list->Set(next++, def);
  }
  return list;
}

CVPList* LoadKeymapFile(uint16_t dataSet) {
  char path[64];
  if (!BuildDataPath(path, sizeof path, dataSet, "keymap.dat")) return nullptr;
  return LoadKeymap(path);
}

int TranslateKMKey(uint8_t key, uint8_t* code, uint8_t* used) {
  struct Row {
    uint8_t key, code, used;
  };
  static constexpr Row kPunctuation[] = {
      {'-', 189, 1}, {'=', 187, 1}, {'\'', 222, 0}, {',', 188, 0}, {'.', 190, 0}, {'/', 191, 0},
      {';', 186, 0}, {'[', 219, 0}, {'\\', 220, 0}, {']', 221, 0}, {'`', 192, 0},
  };
  // Letters, digits, backspace, tab, return and space have a virtual-key code equal to their
  // character, so only punctuation needs the table. For example, 'A' stays 65 with used 1, while
  // ',' (44) becomes 188 with used 0.
  uint8_t c = key;
  uint8_t u = 0;
  bool found = true;
  if (key >= 'A' && key <= 'Z') {
    u = 1;
  } else if ((key >= '0' && key <= '9') || key == 8) {
    u = 0;
  } else if (key == 9 || key == 13 || key == 32) {
    u = 1;
  } else {
    found = false;
    for (const Row& row : kPunctuation)
      if (row.key == key) c = row.code, u = row.used, found = true;
  }
  if (!found) {
    PrintMessage("ERROR (TranslateKMKey): Invalid key %d", key);
    return 0;
  }
  if (code) *code = c;
  if (used) *used = u;
  return 1;
}

int CreateKMLists(CVPList* keymap, CVPList** unusedList, CVPList** overrideList) {
  if (!keymap || !unusedList || !overrideList) {
    PrintMessage("ERROR (CreateKMLists): Missing param(s)");
    return 0;
  }
  void** defs = keymap->GetList();
  const int32_t size = keymap->GetSize();
  int32_t overrides = 0, unused = 0;
  // The first pass counts, so that each list gets its exact size, and tests each key before
  // anything moves. Keys A, 5 and - give two overrides and one unused.
  for (int32_t i = 0; i < size; ++i) {
    auto* def = static_cast<KMDef*>(defs[i]);
    if (!def) continue;
    uint8_t used = 0;
    if (!TranslateKMKey(def->Key, nullptr, &used)) return 0;
    (used ? overrides : unused)++;
  }
  CVPList* over = nullptr;
  CVPList* rest = nullptr;
  // Frees the new lists along with the definitions already moved into them. Their slots in the key
  // map are null by then, so the caller's DeleteKeymap does not free them twice.
  auto fail = [&] {
    DeleteKeymap(over);
    DeleteKeymap(rest);
    return 0;
  };
  if (overrides > 0) {
    over = new (std::nothrow) CVPList;
    if (!over) {
      PrintMessage("ERROR (CreateKMLists): Could not create override key list object");
      return fail();
    }
    if (!over->Init(overrides)) {
      PrintMessage("ERROR (CreateKMLists): Could not init override key list object size %d", overrides);
      return fail();
    }
  }
  if (unused > 0) {
    rest = new (std::nothrow) CVPList;
    if (!rest) {
      PrintMessage("ERROR (CreateKMLists): Could not create unused key list object");
      return fail();
    }
    if (!rest->Init(unused)) {
      PrintMessage("ERROR (CreateKMLists): Could not init unused key list object size %d", unused);
      return fail();
    }
  }
  int32_t overPos = 1, restPos = 1;
  for (int32_t i = 0; i < size; ++i) {
    auto* def = static_cast<KMDef*>(defs[i]);
    if (!def) continue;
    uint8_t code = 0, used = 0;
    TranslateKMKey(def->Key, &code, &used);
    // The key changes in place from character to virtual-key code, so a definition can be
    // translated only once: ',' is now 188, which TranslateKMKey would refuse.
    def->Key = code;
    if (used) {
      if (!over->Set(overPos, def)) {
        PrintMessage("ERROR (CreateKMLists): Could not add def object to override key list object at position %d",
                     overPos);
        return fail();
      }
      ++overPos;
    } else {
      if (!rest->Set(restPos, def)) {
        PrintMessage("ERROR (CreateKMLists): Could not add def object to unused key list object at position %d",
                     restPos);
        return fail();
      }
      ++restPos;
    }
    defs[i] = nullptr;  // the definition now belongs to its new list
  }
  *overrideList = over;
  *unusedList = rest;
  return 1;
}

int InitKMLists(uint16_t dataSet, CVPList** unusedList, CVPList** overrideList) {
  CVPList* keymap = LoadKeymapFile(dataSet);
  // A file that is absent and one that fails to load both count as having no key map: the result
  // is 1 and the caller's lists keep their values.
  if (!keymap) return 1;
  const int result = CreateKMLists(keymap, unusedList, overrideList);
  // After a successful split each slot is null and only the emptied list goes. After a failure
  // this also frees the definitions that were not moved.
  DeleteKeymap(keymap);
  return result;
}

// Expects a translated list, since key is compared with virtual-key codes. The first match wins
// and the split keeps file order, so a plain A placed before A with Shift hides the latter.
// Without an input object, no modifier counts as held.
KMDef* FindKMDef(CVPList* list, uint8_t key, const CTextInput* input) {
  if (!list) return nullptr;
  const bool shift = input && input->IsShiftDown();
  const bool ctrl = input && input->IsCtrlDown();
  for (int32_t i = 0; i < list->GetSize(); ++i) {
    auto* def = static_cast<KMDef*>(list->GetList()[i]);
    if (!def || def->Key != key) continue;
    if ((def->Modifiers & kKMShift) && !shift) continue;
    if ((def->Modifiers & kKMCtrl) && !ctrl) continue;
    return def;
  }
  return nullptr;
}

void DeleteKeymap(CVPList* list) {
  if (!list) return;
  // Unfilled or moved slots must be null, as deleting null does nothing; a list sized for ten may
  // hold only three definitions.
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<KMDef*>(list->GetList()[i]);
  delete list;
}
