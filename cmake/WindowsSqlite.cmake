# SQLite for the Windows programs, linked statically: Debian's own source package of a pinned
# version, fetched and made into its amalgamation in the build folder by
# scripts/windows-sqlite.sh (once; again when the pin changes), and compiled here with mingw.
if(TARGET quillane_sqlite3)
  return()
endif()
set(QUILLANE_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite3)
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-sqlite.sh ${QUILLANE_SQLITE_DIR}
  RESULT_VARIABLE sqlite_result)
if(NOT sqlite_result EQUAL 0)
  message(FATAL_ERROR "Could not fetch and prepare SQLite's source (scripts/windows-sqlite.sh)")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/scripts/windows-sqlite.sh)
enable_language(C)
add_library(quillane_sqlite3 STATIC ${QUILLANE_SQLITE_DIR}/sqlite3.c)
target_include_directories(quillane_sqlite3 SYSTEM PUBLIC ${QUILLANE_SQLITE_DIR})
# Threads share a connection only behind the store's own lock; no extension is ever loaded.
target_compile_definitions(quillane_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DQS=0)
# Its own code, not held to this project's warnings.
target_compile_options(quillane_sqlite3 PRIVATE -w)
