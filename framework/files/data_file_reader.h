// CDataFileReader: the reader of the line-oriented data files (keywords, comments, lists, one level of include).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "framework/text/keyword_table.h"
#include "framework/text/strings.h"
#include "framework/text/text_scan.h"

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
  size_t keywordSize = 0;     // characters of the last keyword in wordBuffer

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
  // Every line of a file passes through here, so the scan is inline.
  [[gnu::always_inline]] char* NextKeyword() {
    if (!file) return nullptr;
    if (TakeShortKeyword()) {
      // Only words that begin with '#', '/' or the magic word's 'Q' can be
      // anything but a keyword.
      const char first = wordBuffer[0];
      if (first != '#' && first != '/' && first != 'Q') return wordBuffer;
      return NextKeywordFrom(true);
    }
    return NextKeywordFrom(false);
  }
  // The last keyword NextKeyword gave, as a view of wordBuffer.
  std::string_view Keyword() const { return std::string_view(wordBuffer, keywordSize); }
  // The same for a KeywordTable to find in two loads (the buffer holds far
  // more than sixteen bytes).
  PaddedWord PaddedKeyword() const { return PaddedWord{wordBuffer, keywordSize}; }
  // The rest of the current line without its line break; null when empty.
  char* RestOfLine();
  // A word of the current line after at least one blank; null when none.
  [[gnu::always_inline]] char* NextWord() {
    if (!file) return nullptr;
    // Most words are short and follow one blank, all in the stream's window.
    text_scan::Sixteen look;
    const win::StreamWindow held = win::HeldBytes(file);
    if (text_scan::LookAtSixteen(held.begin, held.end, &look)) {
      if (!(look.blanks & 1)) return nullptr;
      const unsigned start = static_cast<unsigned>(__builtin_ctz(~look.blanks));
      const unsigned stops = (look.blanks | look.lineBreaks) >> start;
      if (start < 16 && stops && held.end - held.begin >= start + 16) {
        const unsigned size = static_cast<unsigned>(__builtin_ctz(stops));
        win::TakeHeldBytesTo(file, held.begin + start + size);
        if (!size) return nullptr;
        memcpy(lineBuffer, held.begin + start, 16);
        lineBuffer[size] = 0;
        return lineBuffer;
      }
    }
    return NextWordFrom();
  }
  // A word of the current line after any blanks; null at the line break.
  char* NextWordSkipBlanks();
  // Numbers as "%hu", "%d", "%hd" read them (line breaks before them
  // skipped); 1 when read, the target unchanged otherwise.
  int ReadU16(uint16_t* value);
  int ReadInt(int32_t* value) {
    int64_t number = 0;
    if (!file || ScanNumber(file, &number) != 1) return 0;
    if (value) *value = ToInt32(number);
    return 1;
  }
  int ReadS16(int16_t* value);
  // "%hu" stored as its low byte; a null target only consumes the number.
  int ReadU8(uint8_t* value = nullptr);
  // Discards the rest of the line and its line break.
  [[gnu::always_inline]] void SkipLine() {
    if (file && !SkipShortLine()) SkipRestOfLine(file);
  }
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
  static constexpr size_t kLineBufferSize = sizeof(gScratchBuffer);
  // Most lines begin with a keyword of fewer than sixteen characters and a
  // blank or a line break after it, all in the stream's window: taken into
  // wordBuffer in one step. False (nothing taken) for any other start.
  // The rest of a line and its line break when the stream's window holds
  // them; false (nothing taken) when it does not.
  [[gnu::always_inline]] bool SkipShortLine() {
    // Most rests of lines end within sixteen bytes; a longer one is looked
    // for from there on.
    text_scan::Sixteen look;
    const win::StreamWindow held = win::HeldBytes(file);
    if (!text_scan::LookAtSixteen(held.begin, held.end, &look)) return false;
    const char* lf = look.lineBreaks ? held.begin + __builtin_ctz(look.lineBreaks)
                                     : static_cast<const char*>(memchr(held.begin + 16, '\n',
                                                                       static_cast<size_t>(held.end - held.begin - 16)));
    if (!lf) return false;
    win::TakeHeldBytesTo(file, lf + 1);
    return true;
  }
  // The keyword scan from the stream's position, after a word the fast path
  // took when `taken` (passed over here if it is no keyword).
  char* NextKeywordFrom(bool taken);
  // NextWord by the full scan.
  char* NextWordFrom();
  [[gnu::always_inline]] bool TakeShortKeyword() {
    text_scan::Sixteen look;
    const win::StreamWindow held = win::HeldBytes(file);
    if (win::HasStreamHitEnd(file) || !text_scan::LookAtSixteen(held.begin, held.end, &look) || !look.belowBang ||
        (look.belowBang & 1))
      return false;
    const unsigned size = static_cast<unsigned>(__builtin_ctz(look.belowBang));
    if (!text_scan::IsSpace(static_cast<unsigned char>(held.begin[size]))) return false;
    memcpy(wordBuffer, held.begin, 16);
    wordBuffer[size] = 0;
    keywordSize = size;
    win::TakeHeldBytesTo(file, held.begin + size);
    return true;
  }
  void CloseAll();
  // Back to the including file at the end of an included one; false when
  // this was the outer file.
  bool LeaveInclude();
  // For a word that begins with '#', '/' or 'Q': false when it is a comment,
  // the opening of a block comment or the header's magic word, after passing
  // over what they cover (through to the end of a block comment).
  bool IsKeyword();
};
