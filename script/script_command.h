// CScriptCommand, one parsed script line (its code and owned argument
// texts, and the form its handler made of them), and CStringObject, an
// owned text that is set once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "script/script_line_form.h"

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
  // 0 also when the copy cannot be made. A text no longer than the slot's
  // own is copied into the slot's block, which then stays: a Def value
  // rewritten on every run of a counting line costs no allocation.
  int CopyArg(int position, const char* text);
  // The same for the first `length` characters of text, for a caller that
  // knows the length.
  int CopyArg(int position, const char* text, size_t length);
  // The slot's text, still owned by the record; null for an empty slot.
  const char* GetArg(int position) const { return position >= 0 && position < ArgCount ? Args[position] : nullptr; }
  // The slot's text, which passes to the caller; the slot becomes empty.
  char* TakeArg(int position);
  int16_t GetArgCount() const { return ArgCount; }
  // Frees every text and the array; back to a new record's values.
  void Clear();
  // The form that `maker` (a handler's own tag) kept of this line, while the
  // arguments are still the texts it was made from: null once any of them
  // changed through the calls above, Init, Clear or ArgsChanged, or when
  // Args or ArgCount is no longer what it was. A caller that puts a text in
  // a slot itself, or writes into a text's bytes, calls ArgsChanged.
  CScriptLineForm* Form(const void* maker) const {
    if (!form_ || formMaker_ != maker || formEdits_ != edits_ || formArgs_ != Args || formCount_ != ArgCount)
      return nullptr;
    return form_.get();
  }
  // Keeps the form `maker` made of the arguments as they are now, in place of
  // any earlier one; the record owns it. Returns it (null for none, or when
  // it cannot be kept).
  CScriptLineForm* KeepForm(const void* maker, std::unique_ptr<CScriptLineForm> form);
  // For a caller that writes Args, ArgCount or the bytes of a text itself
  // (one lending its own texts to the line): the form kept so far no longer
  // holds.
  void ArgsChanged() { ++edits_; }
  // A count that moves on with every change to the arguments above: while
  // it stays, so do the texts (what was read from one holds).
  uint64_t Edits() const { return edits_; }

  int16_t ArgCount = 0;
  char** Args = nullptr;  // owned, with every text in it
  uint16_t Code = 0;

 private:
  // Counts the changes to the arguments, so that a form knows its own.
  uint64_t edits_ = 0;
  std::unique_ptr<CScriptLineForm> form_;
  const void* formMaker_ = nullptr;
  uint64_t formEdits_ = 0;
  char** formArgs_ = nullptr;
  int16_t formCount_ = 0;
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
