// The data-file strip tool and the routines that strip one file or a directory.
#include "commands/data_file_strip_tool.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/data_file_reader.h"
#include "framework/files/dir_iterator.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kMaxValue = 511;

// A run of kept bytes that lie one after the other in the reader's block:
// kept lines are gathered so and copied out once, not line by line.
class KeptRun {
 public:
  explicit KeptRun(std::string* out) : out_(out) {}
  void Add(const char* bytes, size_t n) {
    if (bytes != begin_ + length_) {
      Flush();
      begin_ = bytes;
    }
    length_ += n;
  }
  void Flush() {
    if (length_) out_->append(begin_, length_);
    begin_ = nullptr;
    length_ = 0;
  }

 private:
  std::string* out_;
  const char* begin_ = nullptr;
  size_t length_ = 0;
};

// Reads a file in blocks; lines are taken whole, however long. A run of
// kept bytes is copied out before its block is read over.
class BlockReader {
 public:
  BlockReader(FILE* file, KeptRun* run) : file_(file), buffer_(kBlockSize), run_(run) {}
  // The next byte, -1 at the end of the file.
  int Peek() {
    if (pos_ == length_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  bool AtEnd() { return Peek() < 0; }
  void Skip() { ++pos_; }
  // The bytes before the next line feed, which is left unread; *fed tells
  // whether one was found. The text lies in the block (valid until the next
  // call) or, for a line that crosses blocks, in spill.
  std::string_view ReadLine(std::string* spill, bool* fed) {
    spill->clear();
    bool spilled = false;
    while (pos_ < length_ || Fill()) {
      const char* start = buffer_.data() + pos_;
      const void* feed = std::memchr(start, '\n', length_ - pos_);
      size_t n = feed ? static_cast<size_t>(static_cast<const char*>(feed) - start) : length_ - pos_;
      pos_ += n;
      *fed = feed != nullptr;
      if (feed && !spilled) return std::string_view(start, n);
      spill->append(start, n);
      spilled = true;
      if (feed) break;
    }
    return *spill;
  }

 private:
  bool Fill() {
    run_->Flush();
    length_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    pos_ = 0;
    return length_ > 0;
  }
  FILE* file_;
  std::vector<char> buffer_;
  KeptRun* run_;
  size_t pos_ = 0, length_ = 0;
};

bool StartsWith(std::string_view line, const char* mark) { return line.substr(0, 2) == mark; }

// What was stripped before the failure stays written.
int Fail(FILE* in, FILE* out, const std::string& pending, const char* message) {
  std::fwrite(pending.data(), 1, pending.size(), out);
  PrintMessage("ERROR (StripTextFile): %s", message);
  std::fclose(in);
  std::fclose(out);
  return 0;
}

}  // namespace

int StripTextFile(const char* source, const char* destination) {
  FILE* in = CheckedFOpenTextBytes(source);
  if (!in) {
    PrintMessage("ERROR (StripTextFile): Could not open file: %s", source ? source : "");
    return 0;
  }
  FILE* out = CheckedFOpen(destination, "wb");
  if (!out) {
    PrintMessage("ERROR (StripTextFile): Could not open file: %s", destination ? destination : "");
    std::fclose(in);
    return 0;
  }
  std::string spill, pending;
  KeptRun run(&pending);
  BlockReader reader(in, &run);
  bool inBlock = false;
  while (!reader.AtEnd()) {
    bool fed = false;
    std::string_view line = reader.ReadLine(&spill, &fed);
    if (line.empty() || line[0] == '\0') {
      run.Flush();
      return Fail(in, out, pending, line.empty() ? "No data read from line" : "Line length is 0");
    }
    // A line followed by line feeds ends in one line feed (in place of its
    // carriage return); the last line of a file without one stays as it is.
    const bool endsInReturn = line.back() == '\r';
    const char first = line[0];
    bool keep = false;
    if (first == '\r' && line.size() == 1) {
      // a blank line of a file with carriage returns
    } else if (first == '*' && StartsWith(line, "*/")) {
      inBlock = false;
    } else if (inBlock || first == '#') {
    } else if (first == '/' && StartsWith(line, "/*")) {
      inBlock = true;
    } else {
      keep = true;
    }
    if (keep && fed && !endsInReturn && line.data() != spill.data()) {
      run.Add(line.data(), line.size() + 1);  // the line and its line feed, as they lie in the block
    } else if (keep) {
      run.Flush();
      pending.append(line.data(), fed && endsInReturn ? line.size() - 1 : line.size());
      if (fed) pending += '\n';
    }
    // The line feeds after the line, all of them: empty lines vanish here.
    if (fed) {
      reader.Skip();
      while (reader.Peek() == '\n') reader.Skip();
    }
    if (pending.size() >= kBlockSize) {
      if (std::fwrite(pending.data(), 1, pending.size(), out) != pending.size())
        return Fail(in, out, {}, "Could not write the file");
      pending.clear();
    }
  }
  run.Flush();
  if (!pending.empty() && std::fwrite(pending.data(), 1, pending.size(), out) != pending.size())
    return Fail(in, out, {}, "Could not write the file");
  std::fclose(in);
  if (!CheckedFClose(out)) {
    PrintMessage("ERROR (StripTextFile): %s", "Could not write the file");
    return 0;
  }
  return 1;
}

int StripTextFileDir(const char* source, const char* destination, int* count) {
  CDirIterator files;
  if (!source || !destination || !files.Open(source)) {
    PrintMessage("ERROR (StripTextFileDir): Directory does not exist: %s", source ? source : "");
    return 0;
  }
  int stripped = 0;
  while (const char* name = files.NextFile()) {
    PrintMessage("%s", name);
    const char* extension = GetFileExtension(name);
    if (!extension || std::strcmp(extension, "dat") != 0) continue;
    std::string from = std::string(source) + "\\" + name;
    std::string to = std::string(destination) + "\\" + name;
    if (!StripTextFile(from.c_str(), to.c_str())) return 0;
    ++stripped;
  }
  if (count) *count = stripped;
  return 1;
}

namespace {

struct StripToolValues {
  std::string prefix, source, destination, file;
};

// "DFStrip.cfg": the source and destination directories, each the rest of
// its line after at most 8 blanks; a keyword with nothing after it clears.
void ReadStripConfig(StripToolValues* values) {
  static const char kConfig[] = "DFStrip.cfg";
  if (!FileExists(kConfig)) return;
  CDataFileReader reader;
  if (!reader.Open(kConfig)) return;
  while (char* keyword = reader.NextKeyword()) {
    std::string* target = nullptr;
    if (std::strcmp(keyword, "SDIR:") == 0) target = &values->source;
    if (std::strcmp(keyword, "DDIR:") == 0) target = &values->destination;
    if (!target) {
      if (*keyword) reader.SkipLine();
      continue;
    }
    const char* text = reader.RestOfLine();
    for (int skipped = 0; text && skipped < 8 && *text == ' '; ++skipped) ++text;
    target->assign(text ? text : "");
    if (target->size() > kMaxValue) target->resize(kMaxValue);
    reader.SkipLine();
  }
}

void PrintStripMenu() {
  static const char* const kLines[] = {
      "*** Data File Strip Tool ***", "ESCAPE: Exit",      "RETURN: Strip",          "P: Set path prefix (optional)",
      "D: Set destination dir",       "S: Set source dir", "F: Set file (optional)", "V: Display current values",
  };
  for (const char* line : kLines) PrintMessage("%s", line);
}

void PrintStripValues(const StripToolValues& values) {
  PrintNewLine();
  PrintMessage("Values:");
  if (!values.prefix.empty()) PrintMessage("Pref: %s", values.prefix.c_str());
  PrintMessage("SDir: %s", values.source.c_str());
  PrintMessage("DDir: %s", values.destination.c_str());
  if (!values.file.empty()) PrintMessage("File: %s", values.file.c_str());
  PrintNewLine();
  PrintMessage("(Press command, 'M' for menu, or ESCAPE to exit)");
}

// Asks for a value with the current one to edit; an empty answer clears it.
void AskValue(const char* question, std::string* value) {
  PrintMessage("%s", question);
  char* answer = nullptr;
  if (GetInputStringPrefill(&answer, value->c_str()) && answer)
    value->assign(answer, std::min(std::strlen(answer), kMaxValue));
  else
    value->clear();
}

void Strip(const StripToolValues& values) {
  PrintNewLine();
  std::string source = values.prefix + values.source;
  if (!values.file.empty()) source += "\\" + values.file;
  if (!FileExists(source.c_str())) {
    PrintMessage("ERROR (UIDataFileStripTool): Source does not exist: %s", source.c_str());
    PressAnyKey();
    return;
  }
  std::string destination = values.prefix + values.destination;
  if (!FileExists(destination.c_str())) {
    PrintMessage("ERROR (UIDataFileStripTool): Destination does not exist: %s", destination.c_str());
    PressAnyKey();
    return;
  }
  PrintMessage("Source: %s", source.c_str());
  PrintMessage("Destination: %s", destination.c_str());
  std::string target = values.file.empty() ? destination : destination + "\\" + values.file;
  // Compared as places, not as texts: "DATA1" and ".\DATA1\" are one directory.
  if (ASamePath(source.c_str(), target.c_str())) {
    PrintMessage("ERROR (UIDataFileStripTool): Source and destination may not be the same");
    PressAnyKey();
    return;
  }
  PrintMessageNNL("Proceed? ");
  if (AskYesNo() != 1) return;
  if (!values.file.empty()) {
    PrintMessage(StripTextFile(source.c_str(), target.c_str()) ? "Done" : "Failed");
  } else {
    int count = 0;
    if (StripTextFileDir(source.c_str(), destination.c_str(), &count))
      PrintMessage("Done (%d processed)", count);
    else
      PrintMessage("Failed");
  }
  PressAnyKey();
}

}  // namespace

int UIDataFileStripTool() {
  int autoPause = GetTDAutoPause();
  SetTDAutoPause(0);
  StripToolValues values;
  ReadStripConfig(&values);
  PrintStripMenu();
  for (;;) {
    uint32_t key = static_cast<uint32_t>(WaitInputKey());
    if (key == 0 || key == win::VK_ESCAPE) break;
    switch (key) {
      case 'P': AskValue("Path prefix? (include trailing slash)", &values.prefix); break;
      case 'D': AskValue("Destination dir?", &values.destination); break;
      case 'S': AskValue("Source dir?", &values.source); break;
      case 'F': AskValue("File?", &values.file); break;
      case 'M': PrintStripMenu(); continue;
      case 'V': break;
      case win::VK_RETURN: Strip(values); break;
      default: continue;
    }
    PrintStripValues(values);
  }
  SetTDAutoPause(autoPause);
  return 1;
}
