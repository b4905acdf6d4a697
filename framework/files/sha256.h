// SHA-256 digests of bytes and files, written as 64 lower-case hex digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string SHA256Hex(const uint8_t* data, size_t size);
// The digest of a regular file's bytes; 0 when it cannot be read.
int FileSHA256(const char* path, std::string* hex);
