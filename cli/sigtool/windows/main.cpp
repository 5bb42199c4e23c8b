/*
 * Passes the wide command line to RunSigtool and returns the result.
 */
#include "Sigtool.h"
#include "WideMain.h"

int wmain(int argc, wchar_t** argv) {
  return quillane::RunWithWideArguments(argc, argv, quillane::RunSigtool);
}
