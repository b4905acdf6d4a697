// The combined file (".cf"): every plain file of one directory packed into one file, and back.
#pragma once

// Layout, little-endian: the header text and a NUL byte, then for each file
// its name and a NUL byte, its size as 4 bytes and its bytes. Errors are printed.
constexpr char kCombinedFileHeader[] = "QUORVELDAN1987 CF1";

// 1 done (also for a directory without plain files, which makes no archive).
int CFCombineDirFiles(const char* directory, const char* archive);
// Recreates the files of an archive in the directory (made when missing);
// only plain entry names are accepted. 1 done, 0 on error.
int CFUncombineDirFiles(const char* archive, const char* directory);
// Each subdirectory S of sourceRoot into "destinationRoot\S.cf".
int CFCombineAllSubDirs(const char* sourceRoot, const char* destinationRoot);
// Unpacks "archiveRoot\S.cf" of each subdirectory S of sourceRoot into a
// scratch directory and compares; 1 all equal, 2 one differs, 0 on error.
int CFVerifyAllSubDirs(const char* sourceRoot, const char* archiveRoot);
// Each "sourceRoot\N.cf" into "destinationRoot\N".
int CFUncombineAllSubDirs(const char* sourceRoot, const char* destinationRoot);
