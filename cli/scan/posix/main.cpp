#include "Run.h"

int main(int argc, char** argv) { return quillane::Run(argc, argv); }
