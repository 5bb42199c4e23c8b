# CLI11 for the Windows build: the building machine's headers (see HeaderOnlyLibrary.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyLibrary.cmake)
quillane_header_only_library(CLI11::CLI11 CLI)
