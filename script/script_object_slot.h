// CScriptObjectSlot: the script's current object, a record kept with its
// kind so that a command reads only the kind its own family stored.
#pragma once

#include <cstdint>

// The records the script commands and the game keep in the slot.
enum class ScriptObjectKind : uint8_t {
  None = 0,
  Item,           // the item whose script runs (used, looked at, taken)
  ZoomMapEntry,   // the zoom fight's ZMContext while a zoom map's start scripts run
  CargoVehicle,   // the vehicle chosen for a cargo sale
  PartyIterator,  // the state of a walk over the party
  ScriptLine,     // a line handed from InventorySelect to RunTemplateCommands
  Character,      // a party member chosen by the Party command
  PowerPair,      // the {target, user} pair of a power's script
};

// The slot owns nothing: whoever stores a record releases it. A reader that
// asks for another kind than the one stored sees the slot as empty, so a
// record is never read as something it is not.
class CScriptObjectSlot {
 public:
  // A null record empties the slot.
  void Set(ScriptObjectKind kind, void* record) {
    record_ = record;
    kind_ = record ? kind : ScriptObjectKind::None;
  }
  void Clear() { Set(ScriptObjectKind::None, nullptr); }
  // The record when it is of the kind, else null.
  template <class T>
  T* Get(ScriptObjectKind kind) const {
    return kind_ == kind ? static_cast<T*>(record_) : nullptr;
  }
  ScriptObjectKind Kind() const { return kind_; }
  bool IsSet() const { return record_ != nullptr; }
  // The slot's record whatever its kind (only to hand the slot on whole).
  void* Record() const { return record_; }

 private:
  void* record_ = nullptr;
  ScriptObjectKind kind_ = ScriptObjectKind::None;
};
