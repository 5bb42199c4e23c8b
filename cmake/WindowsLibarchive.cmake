# libarchive for the Windows programs, linked statically with the compression libraries it reads
# through (zlib, bzip2, liblzma, zstd): Debian's own source packages of pinned versions, built
# with mingw into the build folder by scripts/windows-libarchive.sh (once; again when a pin
# changes). The target quillane_libarchive is what code links on every system.
if(TARGET quillane_libarchive)
  return()
endif()
set(QUILLANE_LIBARCHIVE_DIR ${CMAKE_BINARY_DIR}/libarchive)
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-libarchive.sh ${QUILLANE_LIBARCHIVE_DIR}
  RESULT_VARIABLE libarchive_result)
if(NOT libarchive_result EQUAL 0)
  message(FATAL_ERROR
    "Could not fetch and build libarchive and its libraries (scripts/windows-libarchive.sh)")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/scripts/windows-libarchive.sh
  ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh)

set(prefix ${QUILLANE_LIBARCHIVE_DIR}/prefix)
add_library(quillane_libarchive INTERFACE)
target_include_directories(quillane_libarchive SYSTEM INTERFACE ${prefix}/include)
# Its header declares the functions as a DLL's unless told they are linked in.
target_compile_definitions(quillane_libarchive INTERFACE LIBARCHIVE_STATIC)
# libarchive before what it calls; bcrypt is Windows' CNG, its crypto for encrypted zips.
target_link_libraries(quillane_libarchive INTERFACE
  ${prefix}/lib/libarchive.a ${prefix}/lib/libzstd.a ${prefix}/lib/liblzma.a
  ${prefix}/lib/libbz2.a ${prefix}/lib/libz.a bcrypt)

# The licence texts of what is linked in, for the packages' notices: each as the name it is
# known by, its Debian source package and the text.
set(QUILLANE_LIBARCHIVE_NOTICES
  "libarchive|libarchive|${QUILLANE_LIBARCHIVE_DIR}/notices/libarchive.txt"
  "zlib|zlib|${QUILLANE_LIBARCHIVE_DIR}/notices/zlib.txt"
  "bzip2 (libbzip2)|bzip2|${QUILLANE_LIBARCHIVE_DIR}/notices/bzip2.txt"
  "XZ Utils (liblzma)|xz-utils|${QUILLANE_LIBARCHIVE_DIR}/notices/xz.txt"
  "Zstandard (zstd)|libzstd|${QUILLANE_LIBARCHIVE_DIR}/notices/zstd.txt"
  CACHE INTERNAL "The libraries linked in with libarchive: NAME|SOURCE-PACKAGE|LICENCE-FILE")
file(STRINGS ${QUILLANE_LIBARCHIVE_DIR}/version QUILLANE_LIBARCHIVE_PINS LIMIT_COUNT 1)
set(QUILLANE_LIBARCHIVE_PINS "${QUILLANE_LIBARCHIVE_PINS}"
  CACHE INTERNAL "The Debian source packages libarchive and its libraries were built from")
unset(prefix)
