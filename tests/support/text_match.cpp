// Finding a text in screen rows, wrapped or not.
#include "support/text_match.h"

namespace testsupport {

namespace {

// The text with each run of blanks made one blank.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

}  // namespace

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  const std::string wanted = Squeezed(text);
  // The rows between empty rows, joined; a blank before and after lets the
  // text start or end at a margin.
  std::string run(1, ' ');
  auto found = [&run, &wanted] { return Squeezed(run + " ").find(wanted) != std::string::npos; };
  for (const std::string& line : lines) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
      if (found()) return true;
      run.resize(1);
      continue;
    }
    size_t end = line.find_last_not_of(' ');
    run += line.substr(start, end - start + 1) + " ";
  }
  return found();
}

}  // namespace testsupport
