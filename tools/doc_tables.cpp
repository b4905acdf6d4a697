// Reads the engine's tables from its sources and writes them as Markdown.
#include "doc_tables.h"

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace doctables {

namespace {

// The code turns tables in the engine's sources into Markdown and puts them into the guides
// between marker comments. Regenerate() finds each marked part, looks its name up in Parts() and
// calls the function stored there with the source root. Those functions cut a stretch out of a
// source file, pull strings or rows from it with regular expressions and format them. The sources
// are matched as text, so a changed layout in a table can break a pattern. Problems are thrown as
// exceptions, which Regenerate() turns into an error text.
std::string ReadSource(const std::string& root, const std::string& path) {
  std::ifstream in(root + "/" + path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The initializer of the table `name` in `path`: from "name[] = {" to the
// first line that is "};" or, for a table inside a function, "  };".
std::string TableBody(const std::string& root, const std::string& path, const std::string& name, int nth = 1) {
  const std::string text = ReadSource(root, path);
  size_t at = std::string::npos;
  // Each further round starts one character after the last match, so nth = 2 finds the second
  // table of that name in the file.
  for (int i = 0; i < nth; ++i) {
    at = text.find(" " + name + "[] = {", at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) throw std::runtime_error("no table " + name + " in " + path);
  }
  const size_t start = text.find('{', at) + 1;
  const size_t end = text.find("};", start);
  if (end == std::string::npos) throw std::runtime_error("table " + name + " in " + path + " has no end");
  return text.substr(start, end - start);
}

// The text between the first `from` and the next `to` after it.
std::string Between(const std::string& root, const std::string& path, const std::string& from, const std::string& to) {
  const std::string text = ReadSource(root, path);
  const size_t start = text.find(from);
  if (start == std::string::npos) throw std::runtime_error("no \"" + from + "\" in " + path);
  const size_t end = text.find(to, start);
  if (end == std::string::npos) throw std::runtime_error("no \"" + to + "\" after \"" + from + "\" in " + path);
  // The result begins with the text of from itself and stops before to. MenuFrom() needs this, as
  // its from is the start of the first menu entry.
  return text.substr(start, end - start);
}

// Drops each escaping backslash and keeps the character after it, so an escaped quote becomes a
// plain quote and a double backslash a single one.
std::string Unescape(const std::string& literal) {
  std::string out;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
    out += literal[i];
  }
  return out;
}

// Every string literal of `body`, comments left out.
std::vector<std::string> Literals(const std::string& body) {
  std::vector<std::string> out;
  // The comment alternative takes a whole comment, so quotes inside it are not read as literals. A
  // literal is likewise taken whole, so two slashes inside a string do not start a comment.
  static const std::regex kLiteral(R"re(//[^\n]*|"((?:[^"\\]|\\.)*)")re");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), kLiteral); it != std::sregex_iterator(); ++it) {
    if ((*it)[0].str().rfind("//", 0) == 0) continue;
    out.push_back(Unescape((*it)[1].str()));
  }
  return out;
}

// The first matches of `pattern` on each line of `body` that has one.
std::vector<std::vector<std::string>> Rows(const std::string& body, const std::string& pattern) {
  std::vector<std::vector<std::string>> out;
  const std::regex re(pattern);
  std::istringstream in(body);
  std::string line;
  while (std::getline(in, line)) {
    // The npos test must come first: on a blank line substr would throw for a start past the end.
    if (line.find_first_not_of(" \t") != std::string::npos && line.substr(line.find_first_not_of(" \t"), 2) == "//")
      continue;
    // Every match on the line gives a row of its own, holding the capture groups without the whole
    // match. A pattern that starts with ^ gives at most one row per line.
    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it) {
      std::vector<std::string> row;
      for (size_t i = 1; i < it->size(); ++i) row.push_back((*it)[i].str());
      out.push_back(row);
    }
  }
  return out;
}

// A bare vertical bar would end the Markdown table cell, so it gets a backslash.
std::string Cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string Code(const std::string& text) { return "`" + text + "`"; }

// "KEY: what it does" lines as a table; lines indented by three spaces are
// the keys that follow the one above them.
std::string KeyTable(const std::vector<std::string>& lines) {
  std::string out = "| key | what it does |\n|---|---|\n";
  std::string parent;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const bool follows = line.rfind("   ", 0) == 0;
    const std::string entry = follows ? line.substr(3) : line;
    // The split is at the first colon followed by a space, so later ones stay in the description.
    const size_t colon = entry.find(": ");
    if (colon == std::string::npos) throw std::runtime_error("key line without \": \": " + line);
    const std::string key = entry.substr(0, colon);
    // The parent changes just on lines that are not indented, so several indented lines can share
    // it. After "X: one", the line "   Y: two" gets the key "X, then Y".
    if (!follows) parent = key;
    out += "| " + Cell(follows ? parent + ", then " + key : key) + " | " + Cell(entry.substr(colon + 2)) + " |\n";
  }
  return out;
}

// Turns a key as written in the source into the name shown to readers: a quoted character such as
// 'A' is three characters long and gives A. An unknown token throws, so that no source name slips
// into the guide.
std::string KeyName(const std::string& token) {
  if (token.size() == 3 && token[0] == '\'') return token.substr(1, 1);
  if (token == "win::VK_F1") return "F1";
  if (token == "kKeyF2") return "F2";
  if (token == "kKeyF11") return "F11";
  throw std::runtime_error("unknown key " + token);
}

std::string ViewKeys(const std::string& root) {
  return KeyTable(Literals(TableBody(root, "commands/help_commands.cpp", "kKeyList")));
}

std::string KeyMapCommands(const std::string& root) {
  const std::vector<std::string> names = Literals(TableBody(root, "shell/keymap.cpp", "kCommandNames"));
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + Code(names[i]);
  return out + "\n";
}

// The quote put before from makes the search hit the start of a string literal, so Literals() sees
// the first entry whole. Literals that are not a single digit or capital followed by a colon and a
// space are dropped.
std::string MenuFrom(const std::string& root, const std::string& from) {
  std::vector<std::string> lines;
  static const std::regex kEntry("^[0-9A-Z]: .*");
  for (const std::string& literal : Literals(Between(root, "shell/start_menu.cpp", "\"" + from, "\"CHOICE: \"")))
    if (std::regex_match(literal, kEntry)) lines.push_back(literal);
  return KeyTable(lines);
}

// The text passed is the start of the menu's first entry in the source. If that entry is reworded
// there, Between() throws until this text is changed too.
std::string StartMenu(const std::string& root) { return MenuFrom(root, "1: Start new game"); }
std::string SpecialMenu(const std::string& root) { return MenuFrom(root, "A: Vector Frame Display"); }

std::string OptionsMenu(const std::string& root) {
  std::string out = "| key | what it does |\n|---|---|\n";
  for (const auto& row :
       Rows(TableBody(root, "shell/options_menus.cpp", "kOptions"), R"re(\{('.'|win::VK_F1|kKeyF2), "([^"]*)")re"))
    out += "| " + KeyName(row[0]) + " | " + Cell(row[1]) + " |\n";
  return out;
}

// Uses the first capture group of each row, so a pattern passed to Rows() for this list needs at
// least one.
std::string NameList(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ", " : "") + Code(rows[i][0]);
  return out + "\n";
}

std::string MainConfigKeys(const std::string& root) {
  return NameList(Rows(TableBody(root, "shell/main_config.cpp", "kConfigKeys"), R"re(^\s*\{"([A-Z0-9_]+)")re"));
}

std::string ScenarioKeys(const std::string& root) {
  // The key may stand bare, after an opening brace, or inside a call with or without a brace.
  return NameList(Rows(TableBody(root, "data/saves/scenario_config.cpp", "kScenarioKeys"),
                       R"re(^\s*(?:\w+\()?\{?"([A-Z0-9_]+)")re"));
}

std::string KeywordTables(const std::string& root) {
  const std::string text = ReadSource(root, "data/keyword_tables.cpp");
  // The table's body may span lines but cannot contain a semicolon, as the match is not allowed to
  // cross one.
  static const std::regex kTable(R"re(const Keyword (k\w+)\[\] = \{([^;]*)\};)re");
  static const std::regex kPair(R"re(\{"([^"]*)", (-?\d+)\})re");
  std::string out = "| table | words (code) |\n|---|---|\n";
  int tables = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kTable); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2].str();
    std::string words;
    for (auto p = std::sregex_iterator(body.begin(), body.end(), kPair); p != std::sregex_iterator(); ++p)
      words += (words.empty() ? "" : ", ") + Code((*p)[1].str()) + " " + (*p)[2].str();
    out += "| " + Code((*it)[1].str()) + " | " + words + " |\n";
    ++tables;
  }
  // If the declarations no longer fit the pattern, this stops the run instead of writing a table
  // with no rows.
  if (!tables) throw std::runtime_error("no keyword tables in data/keyword_tables.cpp");
  return out;
}

}  // namespace

// Joins the command words with their descriptions by code and insists that the two agree: each
// code needs exactly one line, under the first word the table lists for it. With A and B both of
// code 7, the line "A: go" gives one row for 7 with both words, while "B: go" throws.
std::string ScriptWordTable(const std::string& table, const std::string& lines) {
  // The map is ordered by code, which sets the order of the rows; the words of one code keep their
  // table order.
  std::map<int, std::vector<std::string>> byCode;
  std::map<std::string, int> codeOf;
  static const std::regex kWord(R"re(\{"([^"]+)", (\d+)\})re");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), kWord); it != std::sregex_iterator(); ++it) {
    const int code = std::stoi((*it)[2].str());
    byCode[code].push_back((*it)[1].str());
    codeOf.emplace((*it)[1].str(), code);
  }
  if (byCode.empty()) throw std::runtime_error("no command words in the table");
  // A line is "WORD: what it does", keyed by the first word of its code.
  std::map<int, std::string> said;
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) throw std::runtime_error("a word line without \": \": " + line);
    const std::string word = line.substr(0, colon);
    auto found = codeOf.find(word);
    if (found == codeOf.end()) throw std::runtime_error("a line for " + word + ", which is no command word");
    if (byCode[found->second].front() != word)
      throw std::runtime_error("a line for " + word + ", which belongs on the line of " +
                               byCode[found->second].front());
    // emplace does not replace an entry, so a second line for the same code shows up as a failed
    // insertion.
    if (!said.emplace(found->second, line.substr(colon + 2)).second) throw std::runtime_error("two lines for " + word);
  }
  std::string out = "| code | word (and the other words for it) | what it does |\n|---|---|---|\n";
  // The loop runs over the table's codes and not over the lines, which is how a word without a
  // description is noticed.
  for (const auto& [code, words] : byCode) {
    auto text = said.find(code);
    if (text == said.end()) throw std::runtime_error("no line for the command word " + words.front());
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : ", ") + Code(w);
    out += "| " + std::to_string(code) + " | " + list + " | " + Cell(text->second) + " |\n";
  }
  return out;
}

namespace {

std::string ScriptWords(const std::string& root) {
  try {
    return ScriptWordTable(TableBody(root, "script/script_words.cpp", "kScriptWords"),
                           ReadSource(root, "docs/script-words.txt"));
  } catch (const std::runtime_error& e) {
    // ScriptWordTable() gets plain texts and cannot say where they came from, so the file to look
    // at is added here.
    throw std::runtime_error(std::string("docs/script-words.txt: ") + e.what());
  }
}

// The names are those written in the guides' begin markers. A new part needs an entry here and a
// pair of markers in a guide.
const std::map<std::string, std::function<std::string(const std::string&)>>& Parts() {
  static const std::map<std::string, std::function<std::string(const std::string&)>> parts = {
      {"view-keys", ViewKeys},         {"keymap-commands", KeyMapCommands}, {"start-menu", StartMenu},
      {"special-menu", SpecialMenu},   {"options-menu", OptionsMenu},       {"main-cfg-keys", MainConfigKeys},
      {"scenario-keys", ScenarioKeys}, {"keyword-tables", KeywordTables},   {"script-words", ScriptWords},
  };
  return parts;
}

}  // namespace

std::vector<std::string> GuidePaths() { return {"docs/playing.md", "docs/scenarios.md"}; }

// Copies the guide to *out with fresh text in every marked part; a guide without markers comes
// back unchanged. The old text of a part is not read, just skipped.
bool Regenerate(const std::string& root, const std::string& guide, std::string* out, std::string* error) {
  static const std::string kBegin = "<!-- begin generated: ";
  static const std::string kEnd = "<!-- end generated -->";
  out->clear();
  size_t at = 0;
  try {
    for (;;) {
      const size_t begin = guide.find(kBegin, at);
      if (begin == std::string::npos) break;
      // The line break belongs to the match, which makes it five characters long; the copy below
      // adds the same 5 to keep the whole marker line.
      const size_t close = guide.find(" -->\n", begin);
      if (close == std::string::npos) throw std::runtime_error("a begin marker without its \" -->\"");
      const std::string name = guide.substr(begin + kBegin.size(), close - begin - kBegin.size());
      const size_t end = guide.find(kEnd, close);
      if (end == std::string::npos) throw std::runtime_error("part " + name + " has no end marker");
      auto part = Parts().find(name);
      if (part == Parts().end()) throw std::runtime_error("unknown part " + name);
      *out += guide.substr(at, close + 5 - at);
      *out += part->second(root);
      // Copying goes on from the end marker itself, so both markers stay in the result and it can
      // be regenerated again.
      at = end;
    }
  } catch (const std::exception& e) {
    *error = e.what();
    // *out may already hold the text before the failing part, so it is complete only when the
    // result is true.
    return false;
  }
  *out += guide.substr(at);
  return true;
}

}  // namespace doctables
