// The script command record's argument slots and the set-once text.
#include "script/script_command.h"

#include <cstring>
#include <new>
#include <utility>

#include "framework/text/messages.h"
#include "framework/text/strings.h"

// Owns the argument texts of one script line, together with a form kept beside them. The methods
// that change slots count up edits_, and KeepForm stores that count, the array and its size with
// the form, as marks of the state it belongs to. Init frees nothing, so a filled record must go
// through Clear first.
int CScriptCommand::Init(int16_t count) {
  if (count < 0) return 0;
  ++edits_;
  ArgCount = 0;
  Args = nullptr;
  if (count > 0) {
    Args = new (std::nothrow) char*[count]();
    if (!Args) return 0;
  }
  ArgCount = count;
  return 1;
}

// Takes ownership of the text, which must come from new char[] or be null; on a bad position it
// stays with the caller.
int CScriptCommand::SetArg(int position, char* text) {
  if (position < 0 || position >= ArgCount) return 0;
  ++edits_;
  delete[] Args[position];
  Args[position] = text;
  return 1;
}

int CScriptCommand::CopyArg(int position, const char* text) {
  return CopyArg(position, text, text ? std::strlen(text) : 0);
}

int CScriptCommand::CopyArg(int position, const char* text, size_t length) {
  if (position < 0 || position >= ArgCount) return 0;
  ++edits_;
  char* own = Args[position];
  if (text && own) {
    // Whether the slot's own text is at least as long (a short text, so a
    // loop that stops there).
    size_t room = 0;
    while (room < length && own[room]) ++room;
    // A slot holding HELLO takes a text of length 3 in place and keeps its pointer; one holding AB
    // stops at 2 and gets a new buffer.
    if (room == length) {
      std::memmove(own, text, length);  // the text may be the slot's own
      own[length] = '\0';
      return 1;
    }
  }
  char* copy = nullptr;
  if (text) {
    copy = new (std::nothrow) char[length + 1];
    if (!copy) {
      PrintMessage("ERROR (AllocString): Could not allocate memory");
      return 0;
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
  }
  // Freed only after the copy, because the text may point into the old one, and a failed
  // allocation must leave the slot as it was.
  delete[] Args[position];
  Args[position] = copy;
  return 1;
}

// The caller must free the text with delete[]; the emptied slot no longer does.
char* CScriptCommand::TakeArg(int position) {
  if (position < 0 || position >= ArgCount) return nullptr;
  ++edits_;
  char* text = Args[position];
  Args[position] = nullptr;
  return text;
}

void CScriptCommand::Clear() {
  for (int i = 0; i < ArgCount; ++i) delete[] Args[i];
  delete[] Args;
  Args = nullptr;
  ArgCount = 0;
  Code = 0;
  ++edits_;
  form_.reset();
  formMaker_ = nullptr;
}

CScriptLineForm* CScriptCommand::KeepForm(const void* maker, std::unique_ptr<CScriptLineForm> form) {
  form_.reset();
  formMaker_ = nullptr;
  if (!form || ArgCount < 0 || (ArgCount > 0 && !Args)) return nullptr;
  form_ = std::move(form);
  formMaker_ = maker;
  formEdits_ = edits_;
  formArgs_ = Args;
  formCount_ = ArgCount;
  return form_.get();
}

const char* CStringObject::Alloc(const char* text) {
  if (Value) {
    PrintMessage("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  Value = AllocString(text);
  return Value;
}
