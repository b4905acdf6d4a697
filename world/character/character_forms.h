// The stepwise line entry of the enhanced creation form.
#pragma once

#include <cstdint>

class CTextInput;

// Reads a line into buffer (bufferSize bytes) until Return, Escape, the up or
// down arrow key, or a quit request; the text typed so far is shown first
// when showExisting is set. At maximum characters (when maximum > 0) only
// Backspace, Return, Escape and the arrow keys are taken. The ending key (0
// for a quit, 13, 27, 38 or 40) goes to *key. 1, or 0 on a failure.
int GetCCString(char* buffer, int bufferSize, uint32_t* key, CTextInput* input, int maximum, int showExisting);
