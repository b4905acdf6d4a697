// CLineFields: the values of one data-file line read in order, as a row of scanf conversions would read them.
#pragma once

#include <cstdint>
#include <string>

// Reads from a line's text (the rest of a line after its keyword). Every
// read skips blanks first; a read that finds no value returns false and
// leaves the cursor where it was. Words are whole std::strings, so no value
// is ever cut or written past a buffer.
class CLineFields {
 public:
  explicit CLineFields(const char* text) : p_(text ? text : "") {}

  // "%d" (saturated to 32 bits), "%hu" and "%hd" (the low 16 bits).
  bool Int(int32_t* value);
  bool U16(uint16_t* value);
  bool S16(int16_t* value);
  // "%f": a decimal or exponent number, "inf" or "nan", read the same in
  // every locale.
  bool Float(float* value);
  // "%s": characters up to the next blank.
  bool Word(std::string* word);
  // A literal character right at the cursor (after blanks when skipBlanks).
  bool Char(char c, bool skipBlanks = true);
  // What is left, from the first non-blank.
  const char* Rest();
  // What is left, blanks and all.
  const char* Here() const { return p_; }

 private:
  void SkipBlanks();
  const char* p_;
};

// atof of a text in the C locale: the leading number, 0.0 without one.
float ParseFloatText(const char* text);
