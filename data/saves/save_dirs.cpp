// The names of the save directories and of the files in them, and the making
// and deleting of the base, current-game and group-buffer directories.
#include "data/saves/save_dirs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/files/combined_file.h"
#include "framework/files/data_file_reader.h"
#include "framework/files/data_path.h"
#include "framework/files/dir_iterator.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/files/staged_files.h"
#include "framework/text/messages.h"

namespace {

int Fits(char* out, size_t outSize, int written) {
  if (!out || outSize == 0) return 0;
  if (written < 0 || static_cast<size_t>(written) >= outSize) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

}  // namespace

const char* GetSaveBaseDir() { return "save"; }
const char* GetSaveDirPrefix() { return "save\\Default"; }
const char* GetPCFileName() { return "pc.dat"; }

void CopyPCFileName(char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  snprintf(out, outSize, "%s", GetPCFileName());
}

int GetSaveDir(char* out, size_t outSize, uint16_t n) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Default%d", n));
}

int GetSaveMapPath(char* out, size_t outSize, uint16_t n, uint16_t map) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Default%d\\map%d.dat", n, map));
}

int GetSaveQMStackPath(char* out, size_t outSize, uint16_t n, uint16_t map) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Default%d\\qmstack%d.dat", n, map));
}

int GetBufferDir(char* out, size_t outSize, uint16_t group) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Buffer%d", group));
}

int GetBufferMapPath(char* out, size_t outSize, uint16_t group, uint16_t map) {
  if (!out || outSize == 0) return 0;
  return Fits(out, outSize, snprintf(out, outSize, "save\\Buffer%d\\map%d.dat", group, map));
}

int VerifyCreateBaseDirs() {
  // A "save" that is a link is followed while it stays in the game's
  // directory; one that leads out of it is refused, as every write through it
  // would be.
  if (!AWriteStaysInTree(GetSaveBaseDir())) {
    PrintMessage("ERROR (VerifyCreateBaseDirs): save leads outside the game's directory");
    return 0;
  }
  if (FileExists(GetSaveBaseDir())) return 1;
  if (!AMakeDir(GetSaveBaseDir())) {
    PrintMessage("ERROR (VerifyCreateBaseDirs): Could not create save");
    return 0;
  }
  return 1;
}

int CreateBufferDir(uint16_t group) {
  char path[64];
  if (!GetBufferDir(path, sizeof(path), group)) return 0;
  // A buffer directory can be asked for before any save was made.
  if (!FileExists(GetSaveBaseDir()) && !AMakeDir(GetSaveBaseDir())) return 0;
  if (FileExists(path)) return 1;
  return AMakeDir(path) ? 1 : 0;
}

int DeleteBufferDir(uint16_t group) {
  char path[64];
  if (!GetBufferDir(path, sizeof(path), group)) return 0;
  if (!FileExists(path)) return 1;
  if (!ADeleteDir(path)) {
    PrintMessage("ERROR (DeleteBufferDir): Could not delete %s", path);
    return 0;
  }
  return 1;
}

int SaveVersionFile(const char* path, const char* version) {
  FILE* file = CheckedFOpen(path, "wb");
  if (!file) {
    PrintMessage("ERROR (SaveVersionFile): Could not open %s", path ? path : "");
    return 0;
  }
  fprintf(file, "QUORVELDAN1987 DATA V1\n\n");
  if (version) fprintf(file, "MAIN: %s\n", version);
  if (!CheckedFClose(file)) {
    PrintMessage("ERROR (SaveVersionFile): Could not write %s", path);
    return 0;
  }
  return 1;
}

int SaveVersionFileSlot(uint16_t n, const char* version) {
  char path[64];
  if (!Fits(path, sizeof(path), snprintf(path, sizeof(path), "save\\Default%d\\version.dat", n))) return 0;
  return SaveVersionFile(path, version);
}

int SaveVersionFileDir(const char* directory, const char* version) {
  if (!directory) return 0;
  std::string path = std::string(directory) + "\\version.dat";
  return SaveVersionFile(path.c_str(), version);
}

int LoadVersionFile(const char* directory, char** version) {
  if (!directory || !version) return 1;
  std::string path = std::string(directory) + "\\version.dat";
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 1;
  while (char* keyword = reader.NextKeyword()) {
    if (!*keyword) continue;
    if (std::strcmp(keyword, "MAIN:") == 0) {
      if (const char* word = reader.NextWordSkipBlanks()) {
        size_t length = std::strlen(word);
        char* copy = new (std::nothrow) char[length + 1];
        if (copy) {
          std::memcpy(copy, word, length + 1);
          delete[] * version;
          *version = copy;
        }
      }
    }
    reader.SkipLine();
  }
  return 1;
}

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}

// The engine's own directories beside the named saves, and the names its
// saves pass through on their way into place (which start-up clears away).
bool IsReservedSaveName(const std::string& name) {
  for (const char* suffix : {CStagedFiles::kStageSuffix, CStagedFiles::kBackupSuffix, kLoadSuffix})
    if (EndsWithNoCase(name, suffix)) return true;
  if (EndsWithNoCase(name, CStagedFiles::kJournalName)) return true;
  for (const char* prefix : {"Default", "Buffer"}) {
    size_t n = std::strlen(prefix);
    if (name.size() <= n || name[n] < '0' || name[n] > '9') continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(prefix[i]));
    if (same) return true;
  }
  return false;
}

}  // namespace

int IsSavePathPrefix(const std::string& text) {
  if (text.size() < 5) return 0;
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != "save"[i]) return 0;
  return text[4] == '\\' || text[4] == '/' ? 1 : 0;
}

int PromptSaveName(std::string* path, uint8_t mustExist, std::string* name) {
  if (!path || !name) return 0;
  PrintMessageNNL("Please enter save name: ");
  char* answer = nullptr;
  if (!InputStringPrefill(&answer, name->empty() ? nullptr : name->c_str(), 1) || !answer || !*answer) {
    PrintMessage("Canceled");
    return 0;
  }
  *name = answer;
  // The path of a save, as the game remembers it, names that save.
  if (name->size() > 5 && IsSavePathPrefix(*name)) *name = name->substr(5);
  char built[300];
  if (IsReservedSaveName(*name) || !BuildSavePath(built, sizeof(built), name->c_str())) {
    PrintMessage("Invalid save, canceled");
    return 0;
  }
  *path = built;
  if (mustExist && !FileExists(built)) {
    PrintMessage("Invalid save, canceled");
    return 0;
  }
  return 1;
}

int PromptSetupLoad(std::string* path, uint16_t n, std::string* name) {
  if (!PromptSaveName(path, 0, name)) return 0;
  std::string archive;
  if (FileExists(path->c_str())) {
    // A directory is a directory save whatever its name ends in.
    if (AIsDirectory(path->c_str())) return 1;
    const char* ext = GetFileExtension(path->c_str());
    if (!ext || std::strcmp(ext, "cf") != 0) return 1;
    archive = *path;
  } else if (FileExists((*path + ".cf").c_str()) && !AIsDirectory((*path + ".cf").c_str())) {
    archive = *path + ".cf";
  } else {
    PrintMessage("Invalid save, canceled");
    return 0;
  }
  char dir[64];
  if (!GetSaveDir(dir, sizeof(dir), n) || !VerifyCreateBaseDirs()) return 0;
  // The archive is unpacked beside the current save, which it replaces only
  // once it is whole.
  std::string fresh = std::string(dir) + kLoadSuffix;
  if (FileExists(fresh.c_str()) && !ADeleteDir(fresh.c_str())) {
    PrintMessage("ERROR (PromptSetupLoad): Could not delete %s", fresh.c_str());
    return 0;
  }
  if (!CFUncombineDirFiles(archive.c_str(), fresh.c_str())) {
    if (FileExists(fresh.c_str())) ADeleteDir(fresh.c_str());
    PrintMessage("ERROR (PromptSetupLoad): Failed to uncombine %s to %s", archive.c_str(), dir);
    return 0;
  }
  if (!AReplaceDir(fresh.c_str(), dir)) {
    ADeleteDir(fresh.c_str());
    PrintMessage("ERROR (PromptSetupLoad): Could not delete %s", dir);
    return 0;
  }
  *path = dir;
  return 2;
}

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
  size_t n = std::strlen(suffix);
  return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

std::vector<std::string> SubDirs(const char* base) {
  std::vector<std::string> names;
  CDirIterator dirs;
  if (!dirs.Open(base)) return names;
  while (const char* name = dirs.NextSubDir())
    if (!(dirs.entry.attributes & SFindData::kSymbolicLink)) names.push_back(name);
  return names;
}

}  // namespace

int RecoverSaves() {
  const char* base = GetSaveBaseDir();
  if (!AIsDirectory(base)) return 1;
  int result = 1;
  // First the directories on their way into place, so that a save moved
  // aside is back under its name before its own files are looked at.
  for (const std::string& name : SubDirs(base)) {
    const std::string path = std::string(base) + "\\" + name;
    if (EndsWith(name, CStagedFiles::kBackupSuffix)) {
      const std::string target = path.substr(0, path.size() - std::strlen(CStagedFiles::kBackupSuffix));
      if (!ARecoverReplacedDir(target.c_str())) result = 0;
    } else if (EndsWith(name, CStagedFiles::kStageSuffix) || EndsWith(name, kLoadSuffix)) {
      // A copy that never took its place, or (after a swap) the save it replaced.
      if (!ADeleteDir(path.c_str())) result = 0;
    } else if (EndsWith(name, ".tmp") && name.compare(0, 7, "Default") == 0) {
      // An earlier way of loading moved the current save here during the
      // copy; with no current save left, it is the one to go on with.
      const std::string target = path.substr(0, path.size() - 4);
      if (!FileExists(target.c_str()) && !ARenameFile(path.c_str(), target.c_str())) result = 0;
    }
  }
  for (const std::string& name : SubDirs(base)) {
    const std::string path = std::string(base) + "\\" + name;
    if (!CStagedFiles::Recover(path.c_str())) result = 0;
  }
  // The base's own files: game.dat, and the combined-file saves.
  if (!CStagedFiles::Recover(base)) result = 0;
  return result;
}
