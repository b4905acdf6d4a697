// The combined-file tool's loop and its commands.
#include "commands/combined_file_tool.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/files/combined_file.h"
#include "framework/files/file_compare.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

// The save directories' root, as the game writes it.
constexpr char kDefaultRoot[] = "save";

// What the S and D commands set, kept until the tool exits so one setting can serve several
// commands. Empty means not set, and each command picks its own fallback. The destination is the
// archive for C, the place to unpack to for U and a root for A, V and X.
struct CombineToolValues {
  std::string source, destination;
};

void PrintCombineMenu() {
  static const char* const kLines[] = {
      "*** Combined File Tool ***",
      "ESC: Exit",
      "S: Set source",
      "D: Set destination",
      "C: Combine for single directory",
      "U: Uncombine for single directory",
      "A: Combine for all subdirs",
      "V: Verify combined files for all subdirs",
      "X: Uncombine combined files for all subdirs",
      "Z: Show current values",
      "1: Compare files",
      "2: Compare directories",
  };
  for (const char* line : kLines) PrintMessage("%s", line);
}

// A line of text; an empty answer gives an empty text.
std::string AskLine(const char* question) {
  PrintMessage("%s", question);
  char* answer = nullptr;
  // A failed input call and a null answer both end as the empty string, which callers take as "not
  // set" or as a cancel.
  return GetInputStringPrefill(&answer, nullptr) && answer ? std::string(answer) : std::string();
}

// Shows the paths with the fallbacks already applied, so the user confirms what will be used. Any
// answer but 1 from AskYesNo counts as no.
bool Proceed(const char* title, const std::string& source, const std::string& destination) {
  PrintMessage("%s", title);
  PrintMessage("Source: %s", source.c_str());
  PrintMessage("Destination: %s", destination.c_str());
  PrintMessageNNL("Proceed? ");
  return AskYesNo() == 1;
}

void PrintDone(int result) {
  if (result) PrintMessage("Done");
}

// Lets ".cf" be added to the name: "save\" becomes "save", so the archive is "save.cf" beside the
// directory and not a ".cf" within it. One character is kept, so a lone "\" stays.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

void Combine(const CombineToolValues& values) {
  if (values.source.empty()) {
    PrintMessage("Please set a source");
    return;
  }
  std::string destination =
      values.destination.empty() ? WithoutTrailingSeparators(values.source) + ".cf" : values.destination;
  // A destination typed by the user can name the source itself, which the archive would then be
  // written over.
  if (ASamePath(values.source.c_str(), destination.c_str())) {
    PrintMessage("ERROR: Source and destination must differ");
    return;
  }
  // An archive written inside its own source would be packed into itself the next time.
  if (win::IsPathInside(destination.c_str(), values.source.c_str())) {
    PrintMessage("ERROR: The combined file may not be inside its source");
    return;
  }
  if (!Proceed("Create combined file", values.source, destination)) return;
  PrintDone(CFCombineDirFiles(values.source.c_str(), destination.c_str()));
}

void Uncombine(const CombineToolValues& values) {
  if (values.source.empty()) {
    PrintMessage("Please set a source");
    return;
  }
  // The source here is the archive's name without its ending, because ".cf" is added below:
  // "save.cf" would become "save.cf.cf". With source "save" and no destination, "save.cf" is
  // unpacked to "save".
  const char* extension = GetFileExtension(values.source.c_str());
  if (extension && std::strcmp(extension, "cf") == 0) {
    PrintMessage("Please set a source without the extension");
    return;
  }
  std::string archive = values.source + ".cf";
  const std::string& destination = values.destination.empty() ? values.source : values.destination;
  if (!Proceed("Uncombine file", archive, destination)) return;
  PrintDone(CFUncombineDirFiles(archive.c_str(), destination.c_str()));
}

// A, V and X: the root is the source or the save directories, the target
// root the destination or the root. 0 when the answer was no.
bool AllSubDirs(const CombineToolValues& values, const char* title, std::string* root, std::string* target) {
  *root = values.source.empty() ? kDefaultRoot : values.source;
  *target = values.destination.empty() ? *root : values.destination;
  return Proceed(title, *root, *target);
}

// An empty answer to either question cancels and leaves *waitForKey as the caller set it. A
// compare result of 1 means the same and 2 different; another result prints neither text but still
// asks for the pause.
void CompareTwo(const char* first, const char* second, int (*compare)(const char*, const char*), const char* same,
                const char* differ, bool* waitForKey) {
  std::string a = AskLine(first);
  if (a.empty()) return;
  std::string b = AskLine(second);
  if (b.empty()) return;
  int result = compare(a.c_str(), b.c_str());
  if (result == 1) PrintMessage("%s", same);
  if (result == 2) PrintMessage("%s", differ);
  *waitForKey = true;
}

}  // namespace

int UICombinedFileTool() {
  // Automatic pausing is off while the loop does its own through PressAnyKey, and the old setting
  // is put back at the end. Leave the loop with break, since a return inside it would skip that.
  int autoPause = GetTDAutoPause();
  SetTDAutoPause(0);
  CombineToolValues values;
  for (;;) {
    PrintCombineMenu();
    uint32_t key = static_cast<uint32_t>(WaitInputKey());
    if (key == 0 || key == win::VK_ESCAPE) break;
    // Commands pause by default so their output can be read before the menu is printed again. A
    // declined A, V or X, a cancelled comparison and an unknown key clear the flag.
    bool waitForKey = true;
    std::string root, target;
    switch (key) {
      // An empty answer unsets the source: C and U then refuse to run, while A, V and X fall back
      // to "save".
      case 'S': values.source = AskLine("Source dir?"); break;
      case 'D': values.destination = AskLine("Destination file?"); break;
      case 'C': Combine(values); break;
      case 'U': Uncombine(values); break;
      case 'A':
        // The answer doubles as the pause flag, so a no skips both the work and the wait.
        waitForKey = AllSubDirs(values, "Create combined file for each subdirectory", &root, &target);
        if (waitForKey) PrintDone(CFCombineAllSubDirs(root.c_str(), target.c_str()));
        break;
      case 'V':
        waitForKey = AllSubDirs(values, "Verify combined file for each subdirectory", &root, &target);
        if (waitForKey) {
          int result = CFVerifyAllSubDirs(root.c_str(), target.c_str());
          if (result == 1) PrintMessage("Files are the same");
          if (result == 2) PrintMessage("Files differ");
        }
        break;
      case 'X':
        waitForKey = AllSubDirs(values, "Uncombined all files", &root, &target);
        if (waitForKey) PrintDone(CFUncombineAllSubDirs(root.c_str(), target.c_str()));
        break;
      case 'Z':
        PrintMessage("Values:");
        PrintMessage("Source: %s", values.source.empty() ? "[NONE]" : values.source.c_str());
        PrintMessage("Dest: %s", values.destination.empty() ? "[NONE]" : values.destination.c_str());
        break;
      case '1':
        waitForKey = false;
        CompareTwo("File 1?", "File 2?", CcmpareFiles, "Files are the same", "Files differ", &waitForKey);
        break;
      case '2':
        waitForKey = false;
        CompareTwo("Dir 1?", "Dir 2?", CompareDirs, "Dirs are the same", "Dirs differ", &waitForKey);
        break;
      default: waitForKey = false; break;
    }
    if (waitForKey) PressAnyKey();
  }
  SetTDAutoPause(autoPause);
  return 1;
}
