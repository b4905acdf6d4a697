// Decimal numbers read from data text the way the standard conversions read
// them, but saturating instead of overflowing.
#pragma once

#include <cstdint>

// atoi: leading blanks, an optional sign, the leading digits; 0 when no
// number begins the text (or for null). Out-of-range values stop at the
// limits of int.
int DecimalToInt(const char* text);

// sscanf "%d" on *text: skips blanks and line breaks, reads an optional sign
// and digits, and moves *text past them. 0 (and *text unchanged) when no
// digit follows; the value saturates at the limits of int.
int ScanDecimal(const char** text, int* value);

// "%hu" of the same text: the value's low 16 bits (a negative number wraps,
// as the standard conversion does).
int ScanU16(const char** text, uint16_t* value);

// A decimal number with a fraction ("%f"-like, for the few decimal values of
// the configuration and the vehicle header); 0 when none begins the text.
int ScanFloat(const char** text, float* value);
