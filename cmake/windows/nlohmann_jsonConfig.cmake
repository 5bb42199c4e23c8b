# nlohmann-json for the Windows build: the building machine's headers (see HeaderOnlyLibrary.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyLibrary.cmake)
quillane_header_only_library(nlohmann_json::nlohmann_json nlohmann)
