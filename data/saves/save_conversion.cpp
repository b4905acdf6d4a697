// The conversion of old saves and the version warning of a load.
#include "data/saves/save_conversion.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/saves/save_dirs.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/lists/vp_list.h"
#include "framework/text/keyword_table.h"
#include "framework/text/messages.h"

// Converts a save of another version by the commands in saveconv.dat, and warns when a save's
// version differs from the current one. CheckConvertSave drives the conversion: it compares
// versions, loads the command list, asks the user, has ConvertSave build a copy in a "-conv"
// directory and then puts that copy in place of the slot's directory. ConvertSave walks the TYPE
// entries and hands each trigger file to ConvertTrigSave, which applies the INSERT and VERLSIZE
// entries that follow. The list does not own its entries, so FreeSaveConvList deletes them before
// the list.
void FreeSaveConvList(CVPList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->GetSize(); ++i) delete static_cast<SaveConvEntry*>(list->GetList()[i]);
  delete list;
}

namespace {

constexpr size_t kMaxVersion = 15;

// A word of at most 15 characters at *p (blanks before it passed over);
// false when there is none or it is longer.
bool ReadShortWord(const char** p, char* out) {
  while (**p == ' ' || **p == '\t') ++*p;
  size_t n = 0;
  while ((*p)[n] && (*p)[n] != ' ' && (*p)[n] != '\t') ++n;
  // On failure the caller's pointer has moved past the blanks but not past the word.
  if (n == 0 || n > kMaxVersion) return false;
  std::memcpy(out, *p, n);
  out[n] = 0;
  *p += n;
  return true;
}

// Lets a failing LoadSaveConvList report, free what it has loaded and return null in one
// statement; the list may still be null.
CVPList* ConvFailed(CVPList* list) {
  PrintMessage("ERROR (LoadSaveConvList): Failed");
  FreeSaveConvList(list);
  return nullptr;
}

// Positions count from 1 but the array from 0. A position outside the list and an empty one both
// give null, so callers need a single test.
SaveConvEntry* Entry(CVPList* list, int32_t pos) {
  return pos >= 1 && pos <= list->GetSize() ? static_cast<SaveConvEntry*>(list->GetList()[pos - 1]) : nullptr;
}

// The numbers of an entry's text; the count read.
int EntryNumbers(const SaveConvEntry* e, long* values, int max) {
  int count = 0;
  const char* p = e && e->Text ? e->Text : "";
  while (count < max) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // strtol leaves end at p when it finds no number, so "4 x" counts as one number and missing
    // text as none.
    if (end == p) break;
    values[count++] = v;
    p = end;
  }
  return count;
}

// The number in decimal, as "%ld" writes it.
void AppendDecimal(std::string* out, long value) {
  // A 64-bit number needs at most 20 characters with its sign. to_chars writes no null, so the
  // length comes from the end pointer it returns.
  char digits[24];
  out->append(digits, std::to_chars(digits, digits + sizeof(digits), value).ptr);
}

// "KEY a b c" and the line end, as "%s %ld %ld %ld%s" writes it.
void AppendNumbersLine(std::string* out, const char* key, long a, long b, long c, const char* eol) {
  out->append(key);
  for (long v : {a, b, c}) {
    out->push_back(' ');
    AppendDecimal(out, v);
  }
  out->append(eol);
}

// The whole of an open file.
bool ReadWhole(FILE* in, std::string* text) {
  char block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof(block), in)) > 0) text->append(block, got);
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  return !std::ferror(in);
}

int TrigFailed(FILE* in, FILE* out) {
  PrintMessage("ERROR (ConvertTrigSave): Failed");
  if (in) std::fclose(in);
  if (out) std::fclose(out);
  return 0;
}

}  // namespace

namespace {

// The words of saveconv.dat, matched whole and in their case: a block's
// head, then the kinds of its lines.
enum class ConvKey { kNone, kDef, kType, kVerLSize, kInsert };

ConvKey FindConvKey(const char* word) {
  static const KeywordTable<ConvKey> kKeys({{"DEF:", ConvKey::kDef},
                                            {"TYPE", ConvKey::kType},
                                            {"VERLSIZE", ConvKey::kVerLSize},
                                            {"INSERT", ConvKey::kInsert}},
                                           ConvKey::kNone);
  return kKeys.Find(word);
}

// The words of a trigger save the conversion rewrites.
enum class TrigKey { kNone, kTriggers, kTrigger, kPosition };

TrigKey FindTrigKey(const char* word) {
  static const KeywordTable<TrigKey> kKeys(
      {{"TRIGGERS:", TrigKey::kTriggers}, {"T:", TrigKey::kTrigger}, {"P:", TrigKey::kPosition}}, TrigKey::kNone);
  return kKeys.Find(word);
}

}  // namespace

CVPList* LoadSaveConvList(const char* version, uint16_t n) {
  if (!version) return nullptr;
  char path[64];
  if (!BuildDataPath(path, sizeof(path), n, "saveconv.dat")) return nullptr;
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  CVPList* list = nullptr;
  int32_t next = 1;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    // The word is looked up before the rest of the line is read over it.
    const ConvKey key = FindConvKey(keyword);
    const char* rest = reader.RestOfLine();
    if (!rest) rest = "";
    if (key == ConvKey::kDef) {
      // Every block line must be whole. A later block does not end the open
      // one; its lines count against it.
      char* end = nullptr;
      long count = std::strtol(rest, &end, 10);
      const char* p = end;
      char from[kMaxVersion + 1], to[kMaxVersion + 1];
      if (end == rest || !ReadShortWord(&p, from) || !ReadShortWord(&p, to)) return ConvFailed(list);
      // The first block whose first version word matches opens the list, sized by its count: "DEF:
      // 3 1.0 1.1" gives three positions to a save of version 1.0. The second version word must be
      // there but is not compared.
      if (!list && std::strcmp(from, version) == 0) {
        // A count out of range gives null without the error line, and CheckConvertSave then
        // reports that conversion is not possible.
        if (count < 1 || count > 65535) return nullptr;
        list = new (std::nothrow) CVPList;
        if (!list || !list->Init(static_cast<int32_t>(count))) return ConvFailed(list);
      }
    } else if (list) {
      uint16_t kind = key == ConvKey::kType       ? SaveConvEntry::kType
                      : key == ConvKey::kVerLSize ? SaveConvEntry::kVerLSize
                      : key == ConvKey::kInsert   ? SaveConvEntry::kInsert
                                                  : 0;
      // Lines of other kinds are passed over and take no position.
      if (kind) {
        // More commands than the block announced fail the load; fewer leave the last positions
        // unset, which is why users of Entry test for null.
        if (next > list->GetSize()) return ConvFailed(list);
        // At most eight blanks are dropped. ReadShortWord and strtol pass over any that remain.
        for (int i = 0; i < 8 && *rest == ' '; ++i) ++rest;
        auto* e = new (std::nothrow) SaveConvEntry;
        size_t length = std::strlen(rest);
        if (e && length) {
          e->Text = new (std::nothrow) char[length + 1];
          if (e->Text) std::memcpy(e->Text, rest, length + 1);
        }
        // A bare keyword is valid and keeps no text; only text that could not be stored is a
        // failure.
        if (!e || (length && !e->Text)) {
          delete e;
          return ConvFailed(list);
        }
        e->Kind = kind;
        list->Set(next++, e);
      }
    }
    reader.SkipLine();
  }
  return list;
}

// Rewrites one trigger file for the triggers its INSERT commands add: the count grows and the
// numbers in T: and P: lines move up. Returns 0 on failure, 1 when done or when the source has no
// such file, and 2 when a VERLSIZE check did not match. The position comes in just after the TYPE
// entry and goes out where the commands stopped.
int ConvertTrigSave(CVPList* list, const char* source, const char* destination, uint16_t number, int32_t* position) {
  char name[32];
  std::snprintf(name, sizeof(name), "trigsave%d.dat", number);
  std::string from = std::string(source ? source : "") + "\\" + name;
  std::string to = std::string(destination ? destination : "") + "\\" + name;
  // Tested before the commands, so a save without this file succeeds whatever the list holds.
  if (!FileExists(from.c_str())) return 1;
  if (!list || list->GetSize() == 0 || !position) {
    PrintMessage("ERROR (ConvertTrigSave): No commands defined");
    return 0;
  }
  PrintMessage("Converting %s", from.c_str());
  FILE* in = CheckedFOpenTextBytes(from.c_str());
  if (!in) return TrigFailed(nullptr, nullptr);
  FILE* out = CheckedFOpen(to.c_str(), "wb");
  if (!out) {
    std::fclose(in);
    PrintMessage("ERROR (ConvertTrigSave): Could not open %s", to.c_str());
    return 0;
  }
  const int32_t start = *position;
  int32_t stopped = start;
  bool converted = false, mismatch = false;
  long inserted = 0;
  // The commands of this file: from the start up to the next TYPE entry.
  auto walkEnd = [&]() {
    // Unset positions do not end the walk. The next TYPE entry is left for ConvertSave to find.
    int32_t p = start;
    while (p <= list->GetSize() && !(Entry(list, p) && Entry(list, p)->Kind == SaveConvEntry::kType)) ++p;
    return p;
  };
  const int32_t end = walkEnd();
  // The INSERT commands of this file, read once; a broken one fails the
  // conversion at the first line that needs them.
  std::vector<std::array<long, 2>> inserts;
  bool brokenInsert = false;
  for (int32_t pos = start; pos < end; ++pos) {
    SaveConvEntry* e = Entry(list, pos);
    if (!e || e->Kind != SaveConvEntry::kInsert) continue;
    long a[2] = {0, 0};
    // The first number is the trigger to insert at, the second its state, 0 when left out. A
    // broken entry is still stored, but T: and P: lines test brokenInsert before they use the
    // pairs.
    if (EntryNumbers(e, a, 2) < 1) brokenInsert = true;
    inserts.push_back({a[0], a[1]});
  }
  // The file is read whole and its conversion written whole.
  std::string whole, output;
  if (!ReadWhole(in, &whole)) return TrigFailed(in, out);
  output.reserve(whole.size() + whole.size() / 8);
  size_t at = 0;
  std::string line;
  bool more = !whole.empty();
  while (more) {
    const size_t lineEnd = whole.find('\n', at);
    const bool newline = lineEnd != std::string::npos;
    line.assign(whole, at, (newline ? lineEnd : whole.size()) - at);
    at = newline ? lineEnd + 1 : whole.size();
    if (!newline && line.empty()) break;
    more = newline && at < whole.size();
    // A last line without a line end is written without one too.
    const char* eol = newline ? "\n" : "";
    auto copy = [&]() {
      output.append(line);
      output.append(eol);
    };
    std::string text = line;
    // Only the copy to be parsed loses its carriage return; a line copied through is taken from
    // the untouched one.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char word[kMaxVersion + 1];
    const char* after = p;
    // After a mismatch the rest of the file passes through unchanged, as do blank lines and lines
    // whose first word is over 15 characters.
    if (mismatch || !*p || !ReadShortWord(&after, word)) {
      copy();
      continue;
    }
    long v[3] = {0, 0, 0};
    auto numbers = [&](int max) {
      int count = 0;
      const char* q = after;
      while (count < max) {
        char* e = nullptr;
        long x = std::strtol(q, &e, 10);
        if (e == q) break;
        v[count++] = x;
        q = e;
      }
      return count;
    };
    const TrigKey key = FindTrigKey(word);
    if (key == TrigKey::kTriggers) {
      if (numbers(1) < 1) return TrigFailed(in, out);
      long n = v[0];
      int32_t pos = start;
      for (; pos < end; ++pos) {
        SaveConvEntry* e = Entry(list, pos);
        if (!e) continue;
        long a[2] = {0, 0};
        if (e->Kind == SaveConvEntry::kInsert) {
          if (EntryNumbers(e, a, 2) < 1) return TrigFailed(in, out);
          // The count rises entry by entry, so a VERLSIZE is checked against the size reached at
          // its place. From TRIGGERS: 10, two INSERTs followed by VERLSIZE 12 pass, while VERLSIZE
          // 11 is a mismatch.
          ++n;
        } else if (e->Kind == SaveConvEntry::kVerLSize) {
          if (EntryNumbers(e, a, 1) < 1 || a[0] != n) {
            mismatch = true;
            ++pos;
            break;
          }
        }
      }
      output.append("TRIGGERS: ");
      AppendDecimal(&output, n);
      output.append(eol);
      stopped = mismatch ? pos : end;
      converted = true;
    } else if (key == TrigKey::kTrigger) {
      if (numbers(3) < 3) return TrigFailed(in, out);
      // The line's index moves up by the lines inserted so far in the file; the trigger number and
      // the state are kept to 16 bits.
      long i = v[0] + inserted, b = v[1] & 0xFFFF, state = v[2] & 0xFFFF;
      if (brokenInsert) return TrigFailed(in, out);
      // With one INSERT of 2 0, "T: 2 2 5" becomes "T: 2 2 0" and "T: 3 3 5", and a following "T:
      // 3 3 6" becomes "T: 4 4 6". Each command sees the number as the earlier ones left it, so a
      // second INSERT of 3 1 adds its line right after the first and moves the old trigger 2 to 4.
      // The commands must therefore be applied in list order.
      for (const auto& a : inserts) {
        if (b == a[0]) {
          // An inserted line needs a line end of its own even where eol is empty, because the old
          // line still follows it.
          AppendNumbersLine(&output, "T:", i, a[0], a[1], "\n");
          ++i, ++b, ++inserted;
        } else if (b > a[0]) {
          ++b;
        }
      }
      AppendNumbersLine(&output, "T:", i, b, state, eol);
      stopped = end;
      converted = true;
    } else if (key == TrigKey::kPosition) {
      if (numbers(3) < 3) return TrigFailed(in, out);
      long t = v[2] & 0xFFFF;
      if (brokenInsert) return TrigFailed(in, out);
      // Has to shift as the T: lines do: with an INSERT at 2, a reference to trigger 2 becomes 3
      // and one to trigger 1 stays.
      for (const auto& a : inserts)
        if (t >= a[0]) ++t;
      AppendNumbersLine(&output, "P:", v[0], v[1], t, eol);
      stopped = end;
      converted = true;
    } else {
      copy();
    }
  }
  std::fclose(in);
  const bool wrote = std::fwrite(output.data(), 1, output.size(), out) == output.size();
  // The close stands first in the test so that it runs even after a short write.
  int ok = CheckedFClose(out) && wrote ? 1 : 0;
  if (!ok) {
    PrintMessage("ERROR (ConvertTrigSave): Could not open %s", to.c_str());
    return 0;
  }
  // If no line was rewritten the position stays just after the TYPE entry, and ConvertSave steps
  // over the unused commands one by one.
  if (converted) *position = stopped;
  return mismatch ? 2 : 1;
}

// Fills the destination in three steps: the converted trigger files, the version file, then the
// files taken over from the source. Any failure returns 0 and leaves the destination as far as it
// got; CheckConvertSave deletes such remains before its next attempt.
int ConvertSave(CVPList* list, const char* source, const char* destination, const char* target) {
  if (!list || !source || !destination || !target) {
    PrintMessage("ERROR (ConvertSave): Missing param(s)");
    return 0;
  }
  if (list->GetSize() == 0 || list->GetCount() == 0) {
    PrintMessage("ERROR (ConvertSave): No commands defined");
    return 0;
  }
  if (!FileExists(destination) && !AMakeDir(destination)) {
    PrintMessage("ERROR (ConvertSave): Could not create destination directory %s", destination);
    return 0;
  }
  int32_t pos = 1;
  while (pos <= list->GetSize()) {
    SaveConvEntry* e = Entry(list, pos);
    if (!e || e->Kind != SaveConvEntry::kType) {
      ++pos;
      continue;
    }
    char word[kMaxVersion + 1];
    const char* p = e->Text ? e->Text : "";
    // TRIG is the one type handled, and "TYPE TRIG 4" selects trigsave4.dat. Another word, or a
    // missing number, fails the whole conversion.
    if (!ReadShortWord(&p, word) || std::strcmp(word, "TRIG") != 0) return 0;
    char* end = nullptr;
    long number = std::strtol(p, &end, 10);
    if (end == p) return 0;
    int32_t next = pos + 1;
    int r = ConvertTrigSave(list, source, destination, static_cast<uint16_t>(number), &next);
    if (r == 0) return 0;
    // A mismatch ends the walk over the commands but not the conversion: the version file and the
    // remaining files still follow.
    if (r == 2) break;
    // Moves on by at least one entry, so the loop ends whatever position comes back.
    pos = next > pos ? next : pos + 1;
  }
  if (!SaveVersionFileDir(destination, target)) return 0;
  return CopyMissingDirFiles(source, destination) ? 1 : 0;
}

// Returns 0 on failure, 1 when the converted save has replaced the slot's directory, 2 when no
// save is named or the user declines, and 3 when no conversion is needed or no command list could
// be loaded.
int CheckConvertSave(const char* saveDir, const char* current, uint16_t n) {
  if (!saveDir) {
    PrintMessage("No save name specified so no conversion possible");
    return 2;
  }
  if (!current) {
    PrintMessage("No current save version specified for scenario %d so no conversion necessary", n);
    return 3;
  }
  char* version = nullptr;
  // The result is not tested: a version that could not be read stays null and becomes an empty
  // string. The array is deleted here once it is copied.
  LoadVersionFile(saveDir, &version);
  std::string saved = version ? version : "";
  delete[] version;
  if (!saved.empty() && saved == current) {
    PrintMessage("Versions match so no conversion necessary");
    return 3;
  }
  // A save without a version is looked up as "0", so a DEF: block with 0 as its first version word
  // serves such saves.
  CVPList* list = LoadSaveConvList(saved.empty() ? "0" : saved.c_str(), n);
  if (!list) {
    PrintMessage("Unabled to load conversion command list; conversion not possible");
    return 3;
  }
  char dir[64];
  GetSaveDir(dir, sizeof(dir), n);
  // For slot 3 this is save\Default3-conv, next to the directory it will replace.
  std::string destination = std::string(dir) + "-conv";
  PrintMessage("Version of save (source): %s", saved.empty() ? "[undefined]" : saved.c_str());
  PrintMessage("Current save version (target): %s", current);
  PrintMessage("Save: %s", saveDir);
  PrintMessageNNL("Do you wish to continue? ");
  if (!AskYesNo()) {
    FreeSaveConvList(list);
    return 2;
  }
  // What an earlier conversion left behind is no part of this one.
  if (FileExists(destination.c_str()) && !ADeleteDir(destination.c_str())) {
    PrintMessage("ERROR (CheckConvertSave): Could not delete %s", destination.c_str());
    FreeSaveConvList(list);
    return 0;
  }
  int converted = ConvertSave(list, saveDir, destination.c_str(), current);
  // Freed before the result is looked at, so success and failure share the one call.
  FreeSaveConvList(list);
  if (!converted) return 0;
  // The current game's directory is moved aside, not deleted, until the
  // converted one stands in its place.
  if (!AReplaceDir(destination.c_str(), dir)) {
    PrintMessage("ERROR (CheckConvertSave): Could not rename %s to %s", destination.c_str(), dir);
    return 0;
  }
  PrintMessage("Done");
  return 1;
}

// Returns 1 to go on with the load and 2 to cancel it. With no directory or no current version
// there is nothing to compare, and the load goes on unasked.
int ConfirmSaveVersion(const char* saveDir, const char* current) {
  if (!saveDir || !current) return 1;
  char* version = nullptr;
  LoadVersionFile(saveDir, &version);
  std::string saved = version ? version : "";
  delete[] version;
  // A save without a readable version never counts as a match and gets the warning.
  if (!saved.empty() && saved == current) return 1;
  PrintMessage(
      "WARNING: This save is version %s but the current save version is %s.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).",
      saved.empty() ? "[undefined]" : saved.c_str(), current);
  PrintMessageNNL("Do you wish to cancel? ");
  // The question asks about cancelling, so yes gives 2.
  return AskYesNo() ? 2 : 1;
}
