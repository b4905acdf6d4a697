// The scenario's key map: its key definitions, the lookup of a key with the
// modifiers now held, and the free routine of a list of them.
#pragma once

#include <cstdint>

class CTextInput;
class CVPList;

enum : uint8_t { kKMShift = 0x02, kKMCtrl = 0x04 };

// One key definition: a virtual-key code, its modifiers and a command code
// 1 to 50 (0: a command the key map does not know).
struct KMDef {
  uint8_t Key = 0;
  uint8_t Modifiers = 0;
  uint8_t Command = 0;
};

// The key-map command codes, in their order.
enum : uint8_t {
  kKMLeft = 1,
  kKMRight,
  kKMUp,
  kKMDown,
  kKMAttack,
  kKMBoard,
  kKMCast,
  kKMDescend,
  kKMDrop,
  kKMEnter,
  kKMFire,
  kKMGet,
  kKMHyperwarp,
  kKMIgnite,
  kKMInventory,
  kKMJump,
  kKMKlimb,
  kKMLaunch,
  kKMLook,
  kKMMagic,
  kKMMoveNPC,
  kKMNegate,
  kKMOffer,
  kKMPass,
  kKMParty,
  kKMQuitSave,
  kKMQuitNoSave,
  kKMReady,
  kKMRest,
  kKMSteal,
  kKMTalk,
  kKMUnlock,
  kKMUse,
  kKMUseInv,
  kKMUseVeh,
  kKMView,
  kKMWear,
  kKMExit,
  kKMYell,
  kKMStats,
  kKMStatsList,
  kKMSGO,
  kKMSGOSelect,
  kKMSGONMet,
  kKMSGONAttack,
  kKMSGOHP,
  kKMSGODisabled,
  kKMSGODelay,
  kKMSGOAlly,
  kKMSGOCreature,
};

// The code of a command name (compared with case); 0 for a name not known.
uint8_t KMCommandCode(const char* name);
// Reads a key-map file: one definition a line after an optional "LIST: n"
// (the number of definitions it may hold). Null when the file cannot be
// opened or a line is malformed (its error lines printed, nothing kept).
CVPList* LoadKeymap(const char* path);
// LoadKeymap on "DATA%d\keymap.dat".
CVPList* LoadKeymapFile(uint16_t dataSet);
// The virtual-key code of a key character, and whether the views' own keys
// use it; 0 with an error line for a character that names no key.
int TranslateKMKey(uint8_t key, uint8_t* code, uint8_t* used);
// Moves the definitions of the key map, with their keys translated, into a
// new override list (keys the views use) and a new unused list (either null
// when it would be empty); 1, or 0 after an error line with both untouched.
int CreateKMLists(CVPList* keymap, CVPList** unusedList, CVPList** overrideList);
// The first definition of the list for the key whose modifiers are held: one
// without modifiers answers whatever Shift and Ctrl do; null when none.
KMDef* FindKMDef(CVPList* list, uint8_t key, const CTextInput* input);
// Deletes every definition and the list; a null list does nothing.
void DeleteKeymap(CVPList* list);
