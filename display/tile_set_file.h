// The loaders of the tile-set file "%sTILESET.dat": its frame-set part, its tile-set part and the frame files
// "%s%d.til".
#pragma once

#include <cstdint>

class CBArraySet;
class CTileSet;

// The prefix may be null (the empty prefix). Each loader hands out a new set
// only on success (1); on failure (0) nothing is left for the caller to free.
// The file names built from the prefix must stay plain names inside the
// directory: a prefix holding a path separator, a drive or ".." loads nothing.
int LoadCreateFSByDataID(CBArraySet** frameSet, int dataSet, const char* prefix);
int LoadCreateFS(CBArraySet** frameSet, const char* directory, const char* prefix);
int LoadCreateTSByDataID(CTileSet** tileSet, int dataSet, const char* prefix);
int LoadCreateTS(CTileSet** tileSet, const char* directory, const char* prefix);
// Reads the file once for both parts; 1 only when both sets were made.
int LoadCreateTSFSByDataID(CTileSet** tileSet, CBArraySet** frameSet, int dataSet, const char* prefix);
// Loads the frame file of the ID and appends its picture to the set under
// that ID. A file of another frame size than the set's is refused.
int LoadFrameByID(CBArraySet* frameSet, uint16_t frameID, const char* directory, const char* prefix);
