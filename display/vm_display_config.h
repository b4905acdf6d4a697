// LoadCVMDisplayConfig: the first-person display's configuration file "DATA%d\VConfig.dat".
#pragma once

class CMVDisplay;

// Reads the file into the display before its Init. 1 when read; 0 silently
// when it cannot be opened; 0 after "ERROR (LoadCVMDisplayConfig): Failed"
// for a null display, data number 0, or a missing, malformed or refused
// value (the lines before it keep their effect).
int LoadCVMDisplayConfig(CMVDisplay* display, int dataNumber);
