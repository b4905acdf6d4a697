// Checks console fonts and writes them into a C++ source the engine library is
// built with, so that the engine's text never depends on a system font path.
//
//   embed_font OUTPUT.cpp NAME:HEIGHT:FONTFILE ...
//
// Each font must be a PSF 1 font of 256 glyphs with a Unicode table and glyphs
// HEIGHT rows high; anything else stops the build with the reason.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/psf_font.h"

namespace {

int Fail(const std::string& file, const std::string& reason) {
  fprintf(stderr,
          "embed_font: %s: %s\n"
          "embed_font: the engine draws its text in this font; it comes with the Debian package "
          "console-setup-linux (./test.sh and ./play.sh install it)\n",
          file.c_str(), reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: embed_font OUTPUT.cpp NAME:HEIGHT:FONTFILE ...\n");
    return 2;
  }
  std::ostringstream out;
  out << "// Written by tools/embed_font.cpp from the console fonts; not edited by hand.\n"
         "#include \"platform/embedded_fonts.h\"\n\n"
         "namespace win::embedded {\n";
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    size_t first = arg.find(':'), second = first == std::string::npos ? first : arg.find(':', first + 1);
    if (second == std::string::npos) {
      fprintf(stderr, "embed_font: \"%s\" is not NAME:HEIGHT:FONTFILE\n", arg.c_str());
      return 2;
    }
    std::string name = arg.substr(0, first);
    int height = atoi(arg.substr(first + 1, second - first - 1).c_str());
    std::string path = arg.substr(second + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot be read (missing?)");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    win::PsfFont font;
    std::string error;
    if (!win::ReadPsfFont(bytes.data(), bytes.size(), &font, &error)) return Fail(path, "malformed: " + error);
    if (font.height != height) {
      return Fail(path, "has glyphs " + std::to_string(font.height) + " rows high; " + std::to_string(height) +
                            " are needed");
    }
    out << "\nnamespace {\nconst uint8_t k" << name << "Bytes[] = {";
    for (size_t b = 0; b < bytes.size(); ++b) out << (b % 16 ? " " : "\n    ") << static_cast<int>(bytes[b]) << ",";
    out << "\n};\n}  // namespace\n"
        << "const FontFile k" << name << "{k" << name << "Bytes, sizeof(k" << name << "Bytes)};\n";
  }
  out << "\n}  // namespace win::embedded\n";
  std::string text = out.str();
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  if (!file.flush()) {
    fprintf(stderr, "embed_font: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
