// The PC file: one player character as text ("pc.dat" of a save, a party
// member's file, a character template), written by SavePC and read by
// LoadPC, with the readers and writers of its compound lines.
#pragma once

#include <cstdint>
#include <cstdio>

class CBList;
class CDataFileReader;
class CGInventory;
class CPCObject;
class CPCResList;
class CPointCounterModList;
class PCLoadInfo;

// 1 written, 0 failure (printed).
int SavePC(CPCObject* character, const char* path, const char* scenarioID);
// The same file written at writePath as it stands, for a caller that puts
// its files in place itself (the whole-game save).
int SavePCFileStaged(CPCObject* character, const char* writePath, const char* scenarioID);
// SavePC to "save\Default%d\pc.dat" with no scenario ID.
int SavePCDefault(CPCObject* character, uint16_t scenarioNum);
// Reads the file into a constructed and initialised character; 1 also at the
// end of the file, 0 on failure (what was read before stays). info may be null.
int LoadPC(CPCObject* character, const char* path, PCLoadInfo* info);
int LoadPCDefault(CPCObject* character, uint16_t scenarioNum, PCLoadInfo* info);
// "save\Default%d\pc.dat".
void PCDefaultPath(char* out, size_t outSize, uint16_t scenarioNum);

// The compound lines; each reader has read the key and makes what it fills.
int LoadCreateBListOpenFile(FILE* file, CBList** list);
int SaveBListOpenFile(FILE* file, const char* word, const CBList* list);
int LoadPCMoraleOpenFile(CDataFileReader* reader, CPCObject* character);
int SavePCMoraleOpenFile(FILE* file, const CPCObject* character);
int LoadPCMListOpenFile(CDataFileReader* reader, CPointCounterModList** list);
int SavePCMListOpenFile(FILE* file, const CPointCounterModList* list);
int LoadPCResListOpenFile(CDataFileReader* reader, CPCResList** list);
int SavePCResListOpenFile(FILE* file, const CPCResList* list);
// Where the inventory's entries stand while they are read: the last item
// read takes the continuation lines that follow it; those of an entry that
// was dropped are passed over.
struct InvReadState {
  class CGItem* Last = nullptr;
  bool LastDropped = false;
};
// "INV:" of the inventory: the capacity (at least minSize) and the entries
// of the rest of the line.
int LoadInventoryOpenFile(FILE* file, CGInventory* inventory, int16_t minSize, InvReadState* state);
int SaveInventoryOpenFile(FILE* file, const CGInventory* inventory);
