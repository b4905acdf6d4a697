// CDataFileReader: the reader of the line-oriented data files (keywords, comments, lists, one level of include).
#pragma once

#include <cstdint>
#include <cstdio>

class CVPList;
class CVPIList;

// The word buffer every keyword is read into, shared by all readers.
extern char gWordBuffer[512];

// A keyword or text handed out stays valid only until the next read of any
// reader (the buffers are shared); loaders compare or copy it at once.
class CDataFileReader {
 public:
  FILE* file = nullptr;
  char* wordBuffer;           // gWordBuffer: keywords, at most 511 characters
  char* lineBuffer;           // gScratchBuffer: rest of line and words, at most 4095
  FILE* outerFile = nullptr;  // the including file while an include is read

  CDataFileReader();
  ~CDataFileReader();
  CDataFileReader(const CDataFileReader&) = delete;
  CDataFileReader& operator=(const CDataFileReader&) = delete;

  // Opens the file for reading as text (CR before LF dropped); 1 when open.
  int Open(const char* path);
  // Nonzero when the current file has hit its end (or none is open).
  int IsEOF() const;
  // The next keyword: comment lines, block comments and header lines are
  // passed over. Once, when the file's last line ends in a line break, an
  // empty keyword; then null (or the rest of the including file).
  char* NextKeyword();
  // The rest of the current line without its line break; null when empty.
  char* RestOfLine();
  // A word of the current line after at least one blank; null when none.
  char* NextWord();
  // A word of the current line after any blanks; null at the line break.
  char* NextWordSkipBlanks();
  // Numbers as "%hu", "%d", "%hd" read them (line breaks before them
  // skipped); 1 when read, the target unchanged otherwise.
  int ReadU16(uint16_t* value);
  int ReadInt(int32_t* value);
  int ReadS16(int16_t* value);
  // "%hu" stored as its low byte; a null target only consumes the number.
  int ReadU8(uint8_t* value = nullptr);
  // Discards the rest of the line and its line break.
  void SkipLine();
  // Scans forward to a line whose first word is the keyword; 1 when found.
  int FindKey(const char* keyword);
  int FindListKey();
  // "LIST:" and a count: a new list of that many slots (the caller owns it);
  // null when the key or count is missing or the count is refused.
  CVPIList* ReadVPIList();
  CVPList* ReadVPList(int noKey);
  // Sizes the list to the count of a following "LIST:"; 1 in every case.
  int ReadListSizeOpt(CVPList* list);
  // The same, but 0 when the key or the count is missing or sizing fails;
  // 1 for a null list.
  int ReadListSize(CVPList* list);
  // Continues reading in another file until its end (one level deep); 1 when
  // it is open. Errors are printed.
  int Include(const char* path);

 private:
  void CloseAll();
};
