# The Linux build of this same source tree, made beside a cross build for the machine that runs
# the build: it writes the character data the Windows build carries (quillane-text-tables), the
# keyword file, and ICU's code page 936 and the Linux quillane-scan that the Windows tests
# compare with.
include(ExternalProject)

set(QUILLANE_HOST_BINARY_DIR ${CMAKE_BINARY_DIR}/host)
set(QUILLANE_HOST_TEXT_TABLES ${QUILLANE_HOST_BINARY_DIR}/platform/tables/quillane-text-tables)
set(QUILLANE_HOST_CODE_PAGE_TABLE ${QUILLANE_HOST_BINARY_DIR}/platform/tables/quillane-code-page-table)
set(QUILLANE_HOST_SIGTOOL ${QUILLANE_HOST_BINARY_DIR}/cli/sigtool/quillane-sigtool)
set(QUILLANE_HOST_SCAN ${QUILLANE_HOST_BINARY_DIR}/app/quillane-scan)

ExternalProject_Add(quillane_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QUILLANE_HOST_BINARY_DIR}
  CMAKE_CACHE_ARGS
    -DCMAKE_BUILD_TYPE:STRING=Release
    -DQUILLANE_BUILD_TESTS:BOOL=OFF
    -DQUILLANE_BUILD_BENCH:BOOL=OFF
    # The same pass phrase, so that the keyword file it makes is the one the programs read.
    -DDatabasePassPhrase:STRING=${DatabasePassPhrase}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
    --target quillane-text-tables quillane-code-page-table quillane-sigtool quillane-scan
      quillane_keyword_file
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${QUILLANE_HOST_TEXT_TABLES} ${QUILLANE_HOST_CODE_PAGE_TABLE}
    ${QUILLANE_HOST_SIGTOOL} ${QUILLANE_HOST_SCAN})
