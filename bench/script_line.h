// A game-command line built for a benchmark, and the reference handler its
// command is measured against: one that only reads every argument as a number.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "script/script_command.h"
#include "script/script_words.h"

class CGame;
class CScriptEngine;

namespace bench {

inline std::unique_ptr<CScriptCommand> ScriptLine(const std::string& word, const std::vector<std::string>& args) {
  auto line = std::make_unique<CScriptCommand>();
  line->Init(static_cast<int16_t>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) line->CopyArg(static_cast<int>(i), args[i].c_str());
  line->Code = GetScriptCommandCode(word.c_str());
  return line;
}

inline int ReadNumbers(CGame*, CScriptEngine*, CScriptCommand* line) {
  long sum = 0;
  for (int i = 0; i < line->ArgCount; ++i) {
    const char* arg = line->GetArg(i);
    sum += std::strtol(arg ? arg : "", nullptr, 10);
  }
  benchmark::DoNotOptimize(sum);
  return 1;
}

}  // namespace bench
