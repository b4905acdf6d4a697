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

// The first definition of the list for the key whose Shift and Ctrl
// modifiers are exactly those the input holds now; null when none.
KMDef* FindKMDef(CVPList* list, uint8_t key, const CTextInput* input);
// Deletes every definition and the list; a null list does nothing.
void DeleteKeymap(CVPList* list);
