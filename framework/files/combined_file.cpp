// The combined file (".cf"): every plain file of one directory packed into one file, and back.
#include "framework/files/combined_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/files/data_path.h"
#include "framework/files/dir_iterator.h"
#include "framework/files/file_compare.h"
#include "framework/files/file_utils.h"
#include "framework/files/os_files.h"
#include "framework/text/messages.h"
#include "platform/win.h"

namespace {

constexpr size_t kBlockSize = 4096;
// A file packed into an archive is read in blocks of this size (a save's
// files in one read each).
constexpr size_t kCopyBlockSize = size_t{64} << 10;
constexpr char kScratchPrefix[] = "_TMP_";

std::string Join(const char* directory, const char* name) { return std::string(directory) + "\\" + name; }

const char* Text(const char* text) { return text ? text : ""; }

// Reads bytes up to a NUL byte (consumed, not stored) or the end of the file,
// keeping at most `max` of them; the length read is returned even when longer.
size_t ReadUntilNul(FILE* file, std::string* text, size_t max, bool* sawNul) {
  text->clear();
  *sawNul = false;
  size_t length = 0;
  for (int c; (c = fgetc(file)) != EOF;) {
    if (c == 0) {
      *sawNul = true;
      break;
    }
    if (length < max) text->push_back(static_cast<char>(c));
    ++length;
  }
  return length;
}

// Whether the directory exists; the routine's message when it does not.
bool DirectoryExists(const char* routine, const char* directory) {
  if (directory && FileExists(directory)) return true;
  PrintMessage("ERROR (%s): Directory does not exist: %s", routine, Text(directory));
  return false;
}

// Copies size bytes a block at a time, fewer when the input ends first.
// False when a block is not written whole, with its counts in *got and *put.
bool CopyBytes(FILE* in, FILE* out, uint32_t size, size_t* got, size_t* put) {
  char block[kBlockSize];
  uint32_t left = size;
  while (left > 0) {
    size_t wanted = left < kBlockSize ? left : kBlockSize;
    *got = fread(block, 1, wanted, in);
    if (*got == 0) break;
    *put = fwrite(block, 1, *got, out);
    if (*put != *got) return false;
    left -= static_cast<uint32_t>(*got);
  }
  return true;
}

}  // namespace

int CFCombineDirFiles(const char* directory, const char* archive) {
  // Every file is found again by name: the directory is read once for all.
  CFileLookupScope lookups;
  if (!DirectoryExists("CFCombineDirFiles", directory)) return 0;
  if (!archive) archive = "";
  // When the archive is written into the directory it packs, it is one of the
  // directory's files; packing it would copy the archive into itself.
  bool archiveInside = *archive && win::IsPathInside(archive, directory);
  CDirIterator files;
  files.Open(directory, false);
  FILE* out = nullptr;
  std::vector<char> block;
  while (const char* name = files.NextFile()) {
    std::string path = Join(directory, name);
    if (archiveInside && win::IsPathInside(path.c_str(), archive)) continue;
    if (!out) {
      out = CheckedFOpen(archive, "wb");
      if (!out) {
        PrintMessage("ERROR (CFCombineDirFiles): Could not open file: %s", archive);
        return 0;
      }
      if (fwrite(kCombinedFileHeader, 1, sizeof(kCombinedFileHeader), out) != sizeof(kCombinedFileHeader)) {
        PrintMessage("ERROR (CFCombineDirFiles): Could not write file: %s", archive);
        fclose(out);
        return 0;
      }
      block.resize(kCopyBlockSize);
    }
    // Each file is read straight through its descriptor: its size is the one
    // it had at the open, and exactly that many bytes are copied, so a file
    // that grows meanwhile cannot shift the entries after it.
    win::FileReader in;
    if (!in.Open(path.c_str()) || in.Size() > UINT32_MAX) {
      PrintMessage("ERROR (CFCombineDirFiles): Could not get size of file: %s", path.c_str());
      fclose(out);
      return 0;
    }
    const uint32_t size = static_cast<uint32_t>(in.Size());
    size_t nameLength = strlen(name) + 1;
    if (fwrite(name, 1, nameLength, out) != nameLength || !WriteDWord(out, size)) {
      PrintMessage("ERROR (CFCombineDirFiles): Could not write file: %s", archive);
      fclose(out);
      return 0;
    }
    for (uint32_t left = size; left > 0;) {
      const size_t wanted = left < block.size() ? left : block.size();
      const long got = in.Read(block.data(), wanted);
      if (got <= 0) break;
      const size_t put = fwrite(block.data(), 1, static_cast<size_t>(got), out);
      if (put != static_cast<size_t>(got)) {
        PrintMessage("ERROR (CFCombineDirFiles): Failed to write full block (%d read, %d written)",
                     static_cast<int>(got), static_cast<int>(put));
        fclose(out);
        return 0;
      }
      left -= static_cast<uint32_t>(got);
    }
  }
  // The last blocks reach the disk only here; a failure now is a failure of the archive.
  if (out && fclose(out) != 0) {
    PrintMessage("ERROR (CFCombineDirFiles): Could not write file: %s", archive);
    return 0;
  }
  return 1;
}

int CFUncombineDirFiles(const char* archive, const char* directory) {
  // Each entry's name is looked up in the directory being filled, which is
  // read once for all of them: what the unpacking makes there is entered in
  // the listing as it is made.
  CFileLookupScope lookups;
  FILE* in = CheckedFOpen(archive, "rb");
  if (!in) {
    PrintMessage("ERROR (CFUncombineDirFiles): Could not open file: %s", Text(archive));
    return 0;
  }
  if (!directory) directory = "";
  std::string text;
  bool sawNul = false;
  // A header that runs to the end of the file without its NUL is no
  // archive at all (a text file, or one cut short).
  if (ReadUntilNul(in, &text, 0, &sawNul) == 0 || !sawNul) {
    PrintMessage("ERROR (CFUncombineDirFiles): Missing header in %s", archive);
    fclose(in);
    return 0;
  }
  bool directoryExists = FileExists(directory) != 0;
  for (;;) {
    size_t nameLength = ReadUntilNul(in, &text, 256, &sawNul);
    if (nameLength == 0) {
      int ended = !sawNul;
      if (!ended) PrintMessage("ERROR (CFUncombineDirFiles): Missing internal file name in %s", archive);
      fclose(in);
      return ended;
    }
    // Archives travel between players: an entry may only name a file of the
    // target directory itself.
    if (nameLength > 255 || !IsPlainFileName(text.c_str())) {
      PrintMessage("ERROR (CFUncombineDirFiles): Invalid internal file name in %s", archive);
      fclose(in);
      return 0;
    }
    std::string target = Join(directory, text.c_str());
    uint32_t size = 0;
    if (!ReadDWord(in, &size)) {
      PrintMessage("ERROR (CFUncombineDirFiles): Could not read size of file: %s (from %s)", target.c_str(), archive);
      fclose(in);
      return 0;
    }
    if (!directoryExists) {
      if (!AMakeDir(directory)) {
        PrintMessage("ERROR (CFUncombineDirFiles): Could not create destination directory: %s", directory);
        fclose(in);
        return 0;
      }
      directoryExists = true;
    }
    // A link in the target directory is not written through (it could point
    // anywhere): the open for writing refuses one.
    FILE* out = CheckedFOpen(target.c_str(), "wb");
    if (!out) {
      PrintMessage("ERROR (CFUncombineDirFiles): Could not open file: %s", target.c_str());
      fclose(in);
      return 0;
    }
    size_t got = 0, put = 0;
    if (!CopyBytes(in, out, size, &got, &put)) {
      PrintMessage("ERROR (CFUncombineDirFiles): Failed to write full block to %s (%d read, %d written)",
                   target.c_str(), static_cast<int>(got), static_cast<int>(put));
      fclose(out);
      fclose(in);
      return 0;
    }
    // An archive that ends inside an entry was cut short on its way (a copy
    // or a download broken off): unpacking it as a success would hand the
    // game a save with a file cut short, so it fails with the file named.
    const long copied = ftell(out);
    if (copied < 0 || static_cast<uint32_t>(copied) != size) {
      PrintMessage("ERROR (CFUncombineDirFiles): Archive %s ends inside file %s (%ld of %u bytes)", archive,
                   target.c_str(), copied, static_cast<unsigned>(size));
      fclose(out);
      fclose(in);
      return 0;
    }
    if (fclose(out) != 0) {
      PrintMessage("ERROR (CFUncombineDirFiles): Could not write file: %s", target.c_str());
      fclose(in);
      return 0;
    }
  }
}

int CFCombineAllSubDirs(const char* sourceRoot, const char* destinationRoot) {
  if (!DirectoryExists("CFCombineAllSubDirs", sourceRoot)) return 0;
  if (!destinationRoot) destinationRoot = "";
  CDirIterator dirs;
  dirs.Open(sourceRoot, false);
  while (const char* name = dirs.NextSubDir()) {
    std::string directory = Join(sourceRoot, name);
    std::string archive = Join(destinationRoot, name) + ".cf";
    if (!CFCombineDirFiles(directory.c_str(), archive.c_str())) {
      PrintMessage("ERROR (CFCombineAllSubDirs): Failed to combine %s to %s", directory.c_str(), archive.c_str());
      return 0;
    }
  }
  return 1;
}

int CFVerifyAllSubDirs(const char* sourceRoot, const char* archiveRoot) {
  if (!DirectoryExists("CFVerifyAllSubDirs", sourceRoot)) return 0;
  if (!archiveRoot) archiveRoot = "";
  // With the archives beside the sources, the scratch directories (and any
  // left by an earlier verify that found a difference) are not sources.
  bool sameRoot = win::IsPathInside(sourceRoot, archiveRoot) && win::IsPathInside(archiveRoot, sourceRoot);
  CDirIterator dirs;
  dirs.Open(sourceRoot, false);
  while (const char* name = dirs.NextSubDir()) {
    if (sameRoot && strncmp(name, kScratchPrefix, sizeof(kScratchPrefix) - 1) == 0) continue;
    std::string source = Join(sourceRoot, name);
    std::string archive = Join(archiveRoot, name) + ".cf";
    std::string scratch = Join(archiveRoot, (std::string(kScratchPrefix) + name).c_str());
    if (!CFUncombineDirFiles(archive.c_str(), scratch.c_str())) {
      PrintMessage("ERROR (CFVerifyAllSubDirs): Failed to uncombine %s to %s", archive.c_str(), scratch.c_str());
      return 0;
    }
    int same = CompareDirs(source.c_str(), scratch.c_str());
    if (same != 1) return same;
    if (!ADeleteDir(scratch.c_str())) {
      PrintMessage("ERROR (CFVerifyAllSubDirs): Failed to delete %s", scratch.c_str());
      return 0;
    }
  }
  return 1;
}

int CFUncombineAllSubDirs(const char* sourceRoot, const char* destinationRoot) {
  if (!DirectoryExists("CFUncombineAllSubDirs", sourceRoot)) return 0;
  if (!destinationRoot) destinationRoot = "";
  CDirIterator files;
  files.Open(sourceRoot, false);
  while (const char* name = files.NextFile()) {
    const char* extension = GetFileExtension(name);
    if (!extension || strcmp(extension, "cf") != 0) continue;
    char base[260];
    StripExtension(base, name, sizeof(base));
    // The directory is named after the archive, so "..cf" must not unpack
    // into the destination root's parent.
    if (!IsPlainFileName(base)) {
      PrintMessage("ERROR (CFUncombineAllSubDirs): Failed to get uncombine dir name from %s", name);
      return 0;
    }
    std::string archive = Join(sourceRoot, name), directory = Join(destinationRoot, base);
    if (!CFUncombineDirFiles(archive.c_str(), directory.c_str())) {
      PrintMessage("ERROR (CFUncombineAllSubDirs): Failed to uncombine %s to %s", archive.c_str(), directory.c_str());
      return 0;
    }
  }
  return 1;
}
