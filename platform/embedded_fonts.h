// The console fonts built into the engine library, as their files read at
// build time (tools/embed_font.cpp writes their definitions).
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::embedded {

struct FontFile {
  const uint8_t* data;
  size_t size;
};

// The system fixed font's face: 8 x 15 cells.
extern const FontFile kSystemFixedFont;
// The ANSI fixed font's face: 8 x 13 cells.
extern const FontFile kAnsiFixedFont;

}  // namespace win::embedded
