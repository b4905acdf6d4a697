// The names of the save directories and of the files in them, and the making
// and deleting of the base, current-game and group-buffer directories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "save", "save\Default" and "pc.dat".
const char* GetSaveBaseDir();
const char* GetSaveDirPrefix();
const char* GetPCFileName();
// Copies "pc.dat" into out (outSize bytes, cut to fit).
void CopyPCFileName(char* out, size_t outSize);

// Each builds its path from numbers alone into out (outSize bytes); 0 and an
// empty out when it does not fit.
// save\Default<n>
int GetSaveDir(char* out, size_t outSize, uint16_t n);
// save\Default<n>\map<map>.dat and save\Default<n>\qmstack<map>.dat
int GetSaveMapPath(char* out, size_t outSize, uint16_t n, uint16_t map);
int GetSaveQMStackPath(char* out, size_t outSize, uint16_t n, uint16_t map);
// save\Buffer<g> and save\Buffer<g>\map<map>.dat
int GetBufferDir(char* out, size_t outSize, uint16_t group);
int GetBufferMapPath(char* out, size_t outSize, uint16_t group, uint16_t map);

// Makes "save" when it is missing; 1 when it exists afterwards. 0 with a
// message when "save" is a link that leads out of the game's directory.
int VerifyCreateBaseDirs();

// A directory that is to take a save's place (a loaded save, the current
// one) is made whole under the save's name and this suffix first.
inline constexpr char kLoadSuffix[] = "~load";
// Run at start-up, before any save is read: finishes or undoes every save
// that was being put in place when the engine last stopped. In each save
// directory a committed journal is carried out and the temporaries of an
// unfinished one deleted; beside them, a directory moved aside for a new copy
// comes back when the copy had not yet taken its place, and copies that never
// took it are deleted. 1 when nothing was left that could not be mended.
int RecoverSaves();
// Makes save\Buffer<g> (and "save" when missing); 1 when it exists afterwards.
int CreateBufferDir(uint16_t group);
// Deletes save\Buffer<g> with its contents; 1 also when it does not exist.
int DeleteBufferDir(uint16_t group);

// Creates the version file: the header, an empty line and "MAIN: %s" when a
// version is given. SaveVersionFileSlot writes save\Default<n>\version.dat.
int SaveVersionFile(const char* path, const char* version);
int SaveVersionFileSlot(uint16_t n, const char* version);
// <directory>\version.dat.
int SaveVersionFileDir(const char* directory, const char* version);
// Reads <directory>\version.dat: the word after the last "MAIN:" becomes an
// owned copy (new[]) in *version (an earlier one is deleted). A missing file
// leaves *version untouched; 1 in every case.
int LoadVersionFile(const char* directory, char** version);

// Asks "Please enter save name: " with *name offered; the answer replaces
// *name and *path becomes save\<answer>. 0 after "Canceled" (empty answer),
// for a name that cannot name a save (not a plain file name, or one that
// begins "Default" or "Buffer" and a digit, the engine's own directories),
// and with mustExist for a save that does not exist.
// 1 when text begins "save" and a separator (either, any letter case).
int IsSavePathPrefix(const std::string& text);
int PromptSaveName(std::string* path, uint8_t mustExist, std::string* name);
// Asks for a save to load. 1: *path is a directory save to load; 2: a
// combined file was unpacked into save\Default<n>, which it now is (the old
// directory is replaced only after a complete unpack); 0 otherwise.
int PromptSetupLoad(std::string* path, uint16_t n, std::string* name);
