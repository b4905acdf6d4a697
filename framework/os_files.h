// File and directory wrappers of the operating-system layer: copy, delete,
// rename, make a directory, and the recursive copy and delete of a tree.
#pragma once

int ACopyFile(const char* source, const char* destination);
int ADeleteFile(const char* path);
int ARenameFile(const char* oldName, const char* newName);
int AMakeDir(const char* path);
int ACopyDir(const char* source, const char* destination);
int ADeleteDir(const char* directory);
