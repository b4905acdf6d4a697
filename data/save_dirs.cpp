// The names of the save directories and of the files in them, and the making
// and deleting of the base, current-game and group-buffer directories.
#include "data/save_dirs.h"

#include <cstdio>
#include <cstring>

#include "framework/file_utils.h"
#include "framework/messages.h"
#include "framework/os_files.h"

namespace {

// Builds the relative paths of save slots and group buffers, and makes or deletes the directories
// behind them. The numbered paths are formatted into the caller's buffer and passed through Fits,
// which turns a failed or cut-off write into an empty string and 0, so that no shortened path
// names the wrong file. The directory and version routines stop when their path could not be
// built, and return 1 for success.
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
  // Fits makes the same test, but the snprintf call is its argument and has already run by then.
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
  if (FileExists(GetSaveBaseDir())) return 1;
  if (!AMakeDir(GetSaveBaseDir())) {
    PrintMessage("ERROR (VerifyCreateBaseDirs): Could not create save");
    return 0;
  }
  return 1;
}

int CreateBufferDir(uint16_t group) {
  // The longest result, save\Buffer65535, takes 16 characters and the closing null.
  char path[64];
  if (!GetBufferDir(path, sizeof(path), group)) return 0;
  // A buffer directory can be asked for before any save was made.
  if (!FileExists(GetSaveBaseDir()) && !AMakeDir(GetSaveBaseDir())) return 0;
  // An existing buffer directory is kept with whatever it holds.
  if (FileExists(path)) return 1;
  return AMakeDir(path) ? 1 : 0;
}

int DeleteBufferDir(uint16_t group) {
  char path[64];
  if (!GetBufferDir(path, sizeof(path), group)) return 0;
  // A directory that is already gone counts as deleted, so the call can be repeated.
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
  // Without a version the file holds the heading alone.
  if (version) fprintf(file, "MAIN: %s\n", version);
  // The error flag must be read before fclose, which ends the stream's life.
  int ok = ferror(file) ? 0 : 1;
  fclose(file);
  return ok;
}

int SaveVersionFileSlot(uint16_t n, const char* version) {
  char path[64];
  if (!Fits(path, sizeof(path), snprintf(path, sizeof(path), "save\\Default%d\\version.dat", n))) return 0;
  return SaveVersionFile(path, version);
}
