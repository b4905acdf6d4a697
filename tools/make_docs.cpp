// Writes the generated parts of the guides in docs/ from the engine's tables
// (see doc_tables.h). Run from the repository root, or give it the root:
//   build/make_docs [ROOT]          rewrites every guide whose parts changed
//   build/make_docs --check [ROOT]  only says which guides are out of date
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "doc_tables.h"

int main(int argc, char** argv) {
  bool check = false;
  std::string root = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else {
      root = argv[i];
    }
  }
  int stale = 0;
  for (const std::string& path : doctables::GuidePaths()) {
    std::ifstream in(root + "/" + path, std::ios::binary);
    if (!in) {
      fprintf(stderr, "make_docs: cannot read %s\n", path.c_str());
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string made, error;
    if (!doctables::Regenerate(root, text.str(), &made, &error)) {
      fprintf(stderr, "make_docs: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    if (made == text.str()) continue;
    ++stale;
    if (check) {
      printf("%s is out of date\n", path.c_str());
      continue;
    }
    std::ofstream outFile(root + "/" + path, std::ios::binary | std::ios::trunc);
    outFile << made;
    if (!outFile.flush()) {
      fprintf(stderr, "make_docs: cannot write %s\n", path.c_str());
      return 1;
    }
    printf("%s written\n", path.c_str());
  }
  return check && stale ? 1 : 0;
}
