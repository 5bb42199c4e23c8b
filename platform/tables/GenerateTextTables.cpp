// quillane-text-tables OUT: writes the character data of this build as C++ source, for the
// builds on systems without ICU and OpenCC.
#include <cstdio>
#include <exception>
#include <fstream>

#include "TextTablesSource.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillane-text-tables OUT.cpp\n");
    return 2;
  }
  std::string source;
  try {
    source = quillane::TextTablesSource();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillane-text-tables: %s\n", error.what());
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "quillane-text-tables: cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}
