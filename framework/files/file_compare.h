// Comparison of two files byte by byte and of the plain files of two directories.
#pragma once

// 1 equal, 2 different, 0 on error (printed).
int CcmpareFiles(const char* a, const char* b);
// Every plain file of a must exist in b and be equal, and every plain file of
// b must exist in a; subdirectories are not compared. 1 equal, 2 different,
// 0 on error (printed).
int CompareDirs(const char* a, const char* b);
