// The generated parts of the guides in docs/: lists the engine holds as
// tables in its sources (the view keys, the key-map command names, the menus,
// the keys of main.cfg and scenario.dat, the keyword tables, the script
// command words), read from those sources and written between the markers
//   <!-- begin generated: NAME -->
//   <!-- end generated -->
// of a guide. The hand-written text around them is kept as it is.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace doctables {

// The guides that hold generated parts, relative to the repository root.
std::vector<std::string> GuidePaths();

// `guide` with every generated part made again from the sources under
// `root`; false with a line in `error` for an unknown part, a marker without
// its end, or a table that is no longer where the part reads it.
bool Regenerate(const std::string& root, const std::string& guide, std::string* out, std::string* error);

// The table of script command words from the initializer `table` of
// kScriptWords, each code with its line from `lines` ("WORD: what it does",
// one for the first word of each code; "#" lines are comments). Throws
// std::runtime_error for a code without a line, or a line for a word the
// table lacks, for a short form, or twice.
std::string ScriptWordTable(const std::string& table, const std::string& lines);

}  // namespace doctables
