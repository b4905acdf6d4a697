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
  // One byte per argument for the line's handler to note which of its
  // option words each argument turned out to be (0 while unknown), so that
  // a later run of the line checks that one word instead of searching. A
  // hint only: the handler compares the text with it before relying on it.
  // Made (all 0) on first use and again when the count of arguments has
  // changed; null without arguments or when it cannot be made.
  uint8_t* OptionHints();

  int16_t ArgCount = 0;
  char** Args = nullptr;  // owned, with every text in it
  uint16_t Code = 0;

 private:
  uint8_t* hints_ = nullptr;  // owned, hintCount_ bytes
  int16_t hintCount_ = 0;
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
