// File and directory wrappers of the operating-system layer: copy, delete,
// rename, make a directory, and the recursive copy and delete of a tree.
#pragma once

#include <string>

#include "platform/win.h"

int ACopyFile(const char* source, const char* destination);
int ADeleteFile(const char* path);
// Never replaces an existing file or directory of the new name.
int ARenameFile(const char* oldName, const char* newName);
// Renames, replacing an existing file of the new name in one step (never a
// directory): whoever opens the new name sees the old file or the new one.
int AReplaceFile(const char* oldName, const char* newName);
// 1 when the path names a directory.
int AIsDirectory(const char* path);
int AMakeDir(const char* path);
int ACopyDir(const char* source, const char* destination);
int ADeleteDir(const char* directory);
// Puts the directory fresh in the place of target in one step: fresh and
// everything in it is flushed to the disk first, then the two are swapped
// (where the system cannot swap, target is moved aside to target~old and
// fresh renamed into its place), and the old one is deleted. At no moment is
// target a mix of the two; should the process die between the two renames
// of the second way, ARecoverReplacedDir puts target~old back. On any failure
// target is as it was (fresh is left where it is). 1 done.
int AReplaceDir(const char* fresh, const char* target);
// Finishes what an interrupted AReplaceDir left: a target~old beside a
// missing target becomes target again, and beside a target that stands it is
// deleted. 1 when nothing is left over.
int ARecoverReplacedDir(const char* target);
// Flush a file, a directory's own entries, or a whole tree (every file and
// directory below it, links left alone) to the disk. 1 done.
int ASyncFile(const char* path);
int ASyncDir(const char* path);
int ASyncTree(const char* directory);
// The file about to be written at path is to be flushed before it is put in
// place: its write keeps its descriptor for ASyncFile (see win::KeepForSync),
// until ASyncFile, AReleaseKept, or its deletion or rename.
void AKeepForSync(const char* path);
void AReleaseKept(const char* path);
// The directory part of an engine path: what comes before its last
// separator, "." for a bare name.
std::string AParentDir(const char* path);
// 1 when both paths name the same place, links and "." or ".." resolved and
// trailing separators ignored ("DATA1" and ".\DATA1\" are the same); neither
// needs to exist yet.
int ASamePath(const char* a, const char* b);

// One operation's file look-ups (a save, an unpack): within it each directory
// is read once for the names looked up in it, not once per name. Nests.
using CFileLookupScope = win::LookupScope;
// 1 when a file written into the directory stays in the tree that holds the
// data and save directories (no link on the way leads out of it); a
// directory that does not exist yet counts as inside.
int AWriteStaysInTree(const char* directory);
