// The script command record's argument slots and the set-once text.
#include "script/script_command.h"

#include <new>

#include "framework/text/messages.h"
#include "framework/text/strings.h"

int CScriptCommand::Init(int16_t count) {
  if (count < 0) return 0;
  ArgCount = 0;
  Args = nullptr;
  if (count > 0) {
    Args = new (std::nothrow) char*[count]();
    if (!Args) return 0;
  }
  ArgCount = count;
  return 1;
}

int CScriptCommand::SetArg(int position, char* text) {
  if (position < 0 || position >= ArgCount) return 0;
  delete[] Args[position];
  Args[position] = text;
  return 1;
}

int CScriptCommand::CopyArg(int position, const char* text) {
  if (position < 0 || position >= ArgCount) return 0;
  char* copy = nullptr;
  if (text) {
    copy = AllocString(text);
    if (!copy) return 0;
  }
  delete[] Args[position];
  Args[position] = copy;
  return 1;
}

char* CScriptCommand::TakeArg(int position) {
  if (position < 0 || position >= ArgCount) return nullptr;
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
  delete[] hints_;
  hints_ = nullptr;
  hintCount_ = 0;
}

uint8_t* CScriptCommand::OptionHints() {
  if (hints_ && hintCount_ == ArgCount) return hints_;
  delete[] hints_;
  hints_ = nullptr;
  hintCount_ = 0;
  if (ArgCount <= 0) return nullptr;
  hints_ = new (std::nothrow) uint8_t[static_cast<size_t>(ArgCount)]();
  if (hints_) hintCount_ = ArgCount;
  return hints_;
}

const char* CStringObject::Alloc(const char* text) {
  if (Value) {
    PrintMessage("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  Value = AllocString(text);
  return Value;
}
