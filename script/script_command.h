// CScriptCommand, one parsed script line (its code and owned argument
// texts), and CStringObject, an owned text that is set once.
#pragma once

#include <cstdint>

class CScriptCommand {
 public:
  CScriptCommand() = default;
  ~CScriptCommand() { Clear(); }
  CScriptCommand(const CScriptCommand&) = delete;
  CScriptCommand& operator=(const CScriptCommand&) = delete;

  // ArgCount = count and, for a count above 0, an array of that many empty
  // slots. It does not free an earlier array: call it on a new or cleared
  // record. 0 when the array cannot be made or the count is negative.
  int Init(int16_t count);
  // Positions are 0 to ArgCount - 1; any other position is refused and
  // changes nothing.
  // Frees the slot's text and stores this one, which the record now owns.
  int SetArg(int position, char* text);
  // Frees the slot's text and stores a copy of text (null empties the slot);
  // 0 also when the copy cannot be made.
  int CopyArg(int position, const char* text);
  // The slot's text, still owned by the record; null for an empty slot.
  const char* GetArg(int position) const { return position >= 0 && position < ArgCount ? Args[position] : nullptr; }
  // The slot's text, which passes to the caller; the slot becomes empty.
  char* TakeArg(int position);
  int16_t GetArgCount() const { return ArgCount; }
  // Frees every text and the array; back to a new record's values.
  void Clear();

  int16_t ArgCount = 0;
  char** Args = nullptr;  // owned, with every text in it
  uint16_t Code = 0;
};

class CStringObject {
 public:
  CStringObject() = default;
  ~CStringObject() { delete[] Value; }
  CStringObject(const CStringObject&) = delete;
  CStringObject& operator=(const CStringObject&) = delete;

  // Stores a copy of the text and returns it while no value is set; with a
  // value set, prints "ERROR (CStringObject::Alloc): Value already set" and
  // returns null, keeping the old one.
  const char* Alloc(const char* text);

  char* Value = nullptr;  // owned
};
