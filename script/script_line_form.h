// CScriptLineForm, what a command's handler made of one line's arguments
// (its option words found, its numbers read), kept with the line so that
// the line's next runs start from it instead of reading the words again.
#pragma once

// A handler derives its own form from this; the line owns the form and
// frees it through this base.
class CScriptLineForm {
 public:
  CScriptLineForm() = default;
  virtual ~CScriptLineForm() = default;
  CScriptLineForm(const CScriptLineForm&) = delete;
  CScriptLineForm& operator=(const CScriptLineForm&) = delete;
};
