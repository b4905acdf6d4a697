// The data-file strip tool: copies data files without their comment lines,
// block comments and blank lines, one file or every ".dat" file of a directory.
#pragma once

// 1 done; 0 failed (printed), the destination left as far as it was written.
int StripTextFile(const char* source, const char* destination);
// Strips every plain ".dat" file of the source directory into the destination
// directory under the same name; count (when given) receives how many. 1 done.
int StripTextFileDir(const char* source, const char* destination, int* count);
// The tool's loop, with the defaults of "DFStrip.cfg" when it exists.
int UIDataFileStripTool();
