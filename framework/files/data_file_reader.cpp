// CDataFileReader: the reader of the line-oriented data files (keywords, comments, lists, one level of include).
#include "framework/files/data_file_reader.h"

#include <cstring>
#include <new>

#include "framework/files/file_utils.h"
#include "framework/lists/vp_list.h"
#include "framework/lists/vpi_list.h"
#include "framework/text/field_readers.h"
#include "framework/text/messages.h"
#include "framework/text/strings.h"
#include "framework/text/text_scan.h"
#include "platform/stream_cursor.h"

// Reads keywords, words, numbers and list counts from a text stream. The keyword loop puts a token
// in the word buffer, lets IsKeyword drop comments and the magic word, and repeats until a real
// keyword is left. An include replaces the current stream until the keyword loop reaches its end.
// Both text buffers are globals shared by all readers, so a returned word must be copied before
// the next read.
char gWordBuffer[512];

namespace {

constexpr char kMagicWord[] = "QUORVELDAN1987";
constexpr char kListKey[] = "LIST:";

}  // namespace

CDataFileReader::CDataFileReader() : wordBuffer(gWordBuffer), lineBuffer(gScratchBuffer) {}

CDataFileReader::~CDataFileReader() { CloseAll(); }

// Clears both pointers, so a later call or the destructor cannot close a stream twice.
void CDataFileReader::CloseAll() {
  if (file) fclose(file);
  if (outerFile) fclose(outerFile);
  file = nullptr;
  outerFile = nullptr;
}

int CDataFileReader::Open(const char* path) {
  CloseAll();
  file = CheckedFOpen(path, "r");
  return file ? 1 : 0;
}

int CDataFileReader::IsEOF() const { return !file || feof(file); }

// Resumes the outer file where Include left it. Clearing outerFile permits another include and
// makes the next end of file final.
bool CDataFileReader::LeaveInclude() {
  if (!outerFile) return false;
  fclose(file);
  file = outerFile;
  outerFile = nullptr;
  return true;
}

// With taken set, the first pass judges the word already in wordBuffer; later passes read new
// ones.
char* CDataFileReader::NextKeywordFrom(bool taken) {
  for (;; taken = false) {
    if (!taken && !TakeShortKeyword()) {
      if (win::HasStreamHitEnd(file) && !LeaveInclude()) return nullptr;
      ScanToken(file, wordBuffer, sizeof(gWordBuffer), &keywordSize);
    }
    const char first = wordBuffer[0];
    // Ordinary words leave here without the full test. 'Q' must stay the first letter of
    // kMagicWord, or the magic word would be returned as a keyword.
    if (first != '#' && first != '/' && first != 'Q') return wordBuffer;
    if (IsKeyword()) return wordBuffer;
  }
}

char* CDataFileReader::NextWordFrom() {
  return ScanBlankWord(file, lineBuffer, kLineBufferSize) == 1 ? lineBuffer : nullptr;
}

bool CDataFileReader::IsKeyword() {
  const char first = wordBuffer[0];
  if (first == '#' || (first == '/' && strcmp(wordBuffer, "/*") == 0)) {
    SkipLine();
    if (first == '#') return false;
    // Inside a block comment every line is passed over up to the one whose
    // first word is "*/"; the file's end (or an include's) ends it too.
    for (;;) {
      if (win::HasStreamHitEnd(file) && !LeaveInclude()) return false;
      ScanToken(file, wordBuffer, sizeof(gWordBuffer));
      const bool closes = strcmp(wordBuffer, "*/") == 0;
      SkipRestOfLine(file);
      if (closes) return false;
    }
  }
  if (first == kMagicWord[0] && strcmp(wordBuffer, kMagicWord) == 0) {
    SkipRestOfLine(file);
    return false;
  }
  return true;
}

char* CDataFileReader::RestOfLine() {
  if (!file) return nullptr;
  return ScanUntil(file, "\n", lineBuffer, sizeof(gScratchBuffer)) == 1 ? lineBuffer : nullptr;
}

char* CDataFileReader::NextWordSkipBlanks() {
  if (!file) return nullptr;
  return ScanWordSkipBlanks(file, lineBuffer, sizeof(gScratchBuffer)) == 1 ? lineBuffer : nullptr;
}

int CDataFileReader::ReadU16(uint16_t* value) {
  int64_t number = 0;
  if (!file || ScanNumber(file, &number) != 1) return 0;
  if (value) *value = ToU16(number);
  return 1;
}

int CDataFileReader::ReadS16(int16_t* value) {
  int64_t number = 0;
  if (!file || ScanNumber(file, &number) != 1) return 0;
  if (value) *value = ToS16(number);
  return 1;
}

int CDataFileReader::ReadU8(uint8_t* value) {
  if (!file) return 0;
  return ReadByteValue(file, value);
}

int CDataFileReader::FindKey(const char* keyword) { return file ? SeekKeyword(file, keyword) : 0; }

int CDataFileReader::FindListKey() { return FindKey(kListKey); }

CVPIList* CDataFileReader::ReadVPIList() {
  int32_t count = 0;
  if (!FindListKey() || !ReadInt(&count)) return nullptr;
  CVPIList* list = new (std::nothrow) CVPIList;
  if (!list) return nullptr;
  if (!list->Init(count, 0)) {
    delete list;
    return nullptr;
  }
  return list;
}

// A nonzero noKey takes the count at the current position without seeking the list key. The caller
// owns the returned list.
CVPList* CDataFileReader::ReadVPList(int noKey) {
  int32_t count = 0;
  if (!noKey && !FindListKey()) return nullptr;
  if (!ReadInt(&count)) return nullptr;
  CVPList* list = new (std::nothrow) CVPList;
  if (!list) return nullptr;
  if (!list->Init(count)) {
    delete list;
    return nullptr;
  }
  return list;
}

// Returns 1 even when the key or count is missing; the list is then left untouched.
int CDataFileReader::ReadListSizeOpt(CVPList* list) {
  int32_t count = 0;
  if (list && FindListKey() && ReadInt(&count)) list->Init(count);
  return 1;
}

int CDataFileReader::ReadListSize(CVPList* list) {
  if (!list) return 1;
  int32_t count = 0;
  if (!FindListKey() || !ReadInt(&count)) return 0;
  return list->Init(count) ? 1 : 0;
}

int CDataFileReader::Include(const char* path) {
  if (outerFile) {
    PrintMessage("ERROR (Include): Cannot include from an include");
    return 0;
  }
  // Opened before any member changes, so a failed include leaves the current file in use.
  FILE* included = CheckedFOpen(path, "r");
  if (!included) {
    PrintMessage("ERROR (Include): Could not open file %s", path ? path : "");
    return 0;
  }
  outerFile = file;
  file = included;
  return 1;
}
