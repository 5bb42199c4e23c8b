# The Windows side of the platform services, on the Win32 calls; the character data comes as
# source written by the Linux build of this tree (cmake/HostTools.cmake). Included from
# platform/CMakeLists.txt, in its scope, so that the generated source belongs to its target.
set(QUILLANE_TABLES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/windows/generated/GeneratedTextTables.cpp)
add_custom_command(
  OUTPUT ${QUILLANE_TABLES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/windows/generated
  COMMAND ${QUILLANE_HOST_TEXT_TABLES} ${QUILLANE_TABLES_SOURCE}
  DEPENDS quillane_host_tools ${QUILLANE_HOST_TEXT_TABLES}
  COMMENT "Writing the character data of the Linux build as source"
  VERBATIM)

target_sources(quillane_platform PRIVATE
  windows/AddressSpace.cpp
  windows/CodePage.cpp
  windows/ExecutablePath.cpp
  windows/FileProbe.cpp
  windows/FolderHandle.cpp
  windows/FolderListing.cpp
  windows/MemoryFile.cpp
  windows/OpenFolderTable.cpp
  windows/ReadableFile.cpp
  windows/TextFile.cpp
  windows/SystemErrors.cpp
  windows/Terminal.cpp
  windows/UnicodeData.cpp
  windows/WorkerProcess.cpp
  ${QUILLANE_TABLES_SOURCE}
)
target_include_directories(quillane_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tables)
