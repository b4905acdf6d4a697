// CAreaIterator: the scripts' current walk over cells, the rings around a
// centre or a straight line, with the kind it was started as.
#pragma once

#include <cstdint>

#include "world/scripts/circle_iterator.h"
#include "world/scripts/s_line_iterator.h"

class CAreaIterator {
 public:
  enum class Kind : uint8_t { Circle, SLine };

  explicit CAreaIterator(Kind walkKind) : kind(walkKind) {}

  Kind kind;
  CCircleIterator circle;  // used by a Circle walk
  CSLineIterator line;     // used by an SLine walk
};
