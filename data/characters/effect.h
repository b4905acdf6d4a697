// CGEffect: one numbered effect of the effects table (a power, a counter, a
// locked door, a list of other effects...), with its message and script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "framework/lists/block_pool.h"

class CGPower;
class CWORDList;

enum : uint16_t {
  kEffectPower = 1,
  kEffectCounter = 2,
  kEffectLDoor = 3,
  kEffectBoard = 4,
  kEffectGet = 5,
  kEffectUD = 6,
  kEffectUse = 7,
  kEffectHidden = 8,
  kEffectMulti = 9,
};

// An effects table holds thousands of effects, so they come from a pool of
// blocks; each is still made with new and freed with delete.
class CGEffect {
 public:
  enum : uint8_t { kTrapMulti = 0x01 };

  CGEffect() = default;
  // Deletes the reference object by type (the power of a POWER effect, the ID
  // list of a MULTI effect) and the message.
  ~CGEffect();
  CGEffect(const CGEffect&) = delete;
  CGEffect& operator=(const CGEffect&) = delete;

  // Frees the reference object as what the type says it is.
  void FreeRefObject();
  CGPower* GetPower() const { return Type == kEffectPower ? static_cast<CGPower*>(RefObject) : nullptr; }
  CWORDList* GetMultiList() const { return Type == kEffectMulti ? static_cast<CWORDList*>(RefObject) : nullptr; }

  uint16_t Type = 0;
  char* Message = nullptr;  // owned
  uint8_t Flags = 0;
  uint8_t HasScript = 0;
  uint16_t ScriptID = 0;      // SCRIPT: or REFID:
  void* RefObject = nullptr;  // owned: CGPower (type 1), CWORDList (type 9)
  uint16_t GameID = 0;        // the effect's own ID

  static void* operator new(size_t size) { return PooledNew<CGEffect>(size); }
  static void* operator new(size_t size, const std::nothrow_t& tag) noexcept { return PooledNew<CGEffect>(size, tag); }
  static void operator delete(void* p, size_t size) noexcept { PooledDelete<CGEffect>(p, size); }
};

class CVPList;

// The power of a POWER effect, else null.
CGPower* GetEffectPowerDef(const CGEffect* effect);
// The effect itself when it has the kind, or the first effect of the kind
// listed in a MULTI effect; *out null when none. 0 on an error.
int GetEffectByGID(CGEffect** out, CGEffect* effect, uint16_t kind, CVPList* effects);
