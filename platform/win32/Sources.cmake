# The Windows side of the platform services, on the Win32 calls; the character data comes as
# source written by the Linux build of this tree (cmake/HostTools.cmake). Included from
# platform/CMakeLists.txt, in its scope, so that the generated source belongs to its target.
set(QUILLANE_TABLES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/win32/generated/GeneratedTextTables.cpp)
add_custom_command(
  OUTPUT ${QUILLANE_TABLES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/win32/generated
  COMMAND ${QUILLANE_HOST_TEXT_TABLES} ${QUILLANE_TABLES_SOURCE}
  DEPENDS quillane_host_tools ${QUILLANE_HOST_TEXT_TABLES}
  COMMENT "Writing the character data of the Linux build as source"
  VERBATIM)

target_sources(quillane_platform PRIVATE
  win32/CodePage.cpp
  win32/ExecutablePath.cpp
  win32/FileProbe.cpp
  win32/FolderHandle.cpp
  win32/FolderListing.cpp
  win32/OpenFolderTable.cpp
  win32/ReadableFile.cpp
  win32/SystemErrors.cpp
  win32/Terminal.cpp
  win32/UnicodeDataTables.cpp
  win32/Win32MessageQueue.cpp
  ${QUILLANE_TABLES_SOURCE}
)
target_include_directories(quillane_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tables)
# The message queue and the wide-text conversions are the Windows headers that others (the
# window's back end, the Windows tests) use.
target_include_directories(quillane_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR}/public)
