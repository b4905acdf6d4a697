// The player's consent to a scenario's plug-in: a plug-in is native code
// that comes with a scenario, so it loads only when the player allowed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/elf_dynamic.h"

// The file a PLUGIN value names: a data file of the data set (the
// data-directory resolver), whose canonical path, links resolved, lies inside
// "DATA%d" and is a regular file; a name ending ".dll" is looked for as
// ".so". 1 and the canonical host path, or 0.
int ResolvePlugInFile(int dataSet, const char* value, std::string* canonical);

// Where the allowed plug-ins are remembered: "<config>/drelm/plugins.allowed"
// ($XDG_CONFIG_HOME, else ~/.config); empty when there is no such place.
std::string PlugInAllowedListPath();

// The largest plug-in the engine looks at: its bytes are read whole (for
// their digest) before the player can be asked.
constexpr uint64_t kPlugInSizeLimit = 64 * 1024 * 1024;

// The libraries a plug-in may load with it, by the names its dynamic section
// gives them; a name ending in '*' stands for any version of the library.
std::vector<std::string> PlugInRuntimeLibraries();

// Why the plug-in at the canonical path may not load with what its dynamic
// section names, as a line to print; empty when it may. A plug-in loads with
// it only the C and C++ runtime and the engine's own library, each one the
// process holds already (the loader then looks for no file) or, when the
// plug-in has no run path of its own, one the system supplies; any other
// library would run code the player's consent does not cover. `resident`
// tells whether the process holds a library of that name.
std::string PlugInDependencyProblem(const std::string& canonical, const ElfDynamic& dynamic,
                                    bool (*resident)(const char* name));

// 1 when the player allows the plug-in at the canonical path to run: its
// bytes were allowed before, or the player answers Y to the question (and
// the bytes are remembered). 0 without a display to ask on, or for any
// other answer. Before its bytes are read whole, a file above the size limit,
// one that is no 64-bit little-endian ELF shared library and one that needs
// other libraries (PlugInDependencyProblem) are refused with their line.
int ConsentToPlugIn(const std::string& canonical);
