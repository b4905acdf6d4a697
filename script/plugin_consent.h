// The player's consent to a scenario's plug-in: a plug-in is native code
// that comes with a scenario, so it loads only when the player allowed it.
#pragma once

#include <string>

// The file a PLUGIN value names: a data file of the data set (the
// data-directory resolver), whose canonical path, links resolved, lies inside
// "DATA%d" and is a regular file; a name ending ".dll" is looked for as
// ".so". 1 and the canonical host path, or 0.
int ResolvePlugInFile(int dataSet, const char* value, std::string* canonical);

// Where the allowed plug-ins are remembered: "<config>/drelm/plugins.allowed"
// ($XDG_CONFIG_HOME, else ~/.config); empty when there is no such place.
std::string PlugInAllowedListPath();

// 1 when the player allows the plug-in at the canonical path to run: its
// bytes were allowed before, or the player answers Y to the question (and
// the bytes are remembered). 0 without a display to ask on, or for any
// other answer.
int ConsentToPlugIn(const std::string& canonical);
