# The Linux side of the platform services: the POSIX calls, ICU and OpenCC. Included from
# platform/CMakeLists.txt, in its scope.
target_sources(quillane_platform PRIVATE
  posix/AddressSpace.cpp
  posix/CodePage.cpp
  posix/ExecutablePath.cpp
  posix/FileProbe.cpp
  posix/FolderHandle.cpp
  posix/FolderListing.cpp
  posix/LinkChain.cpp
  posix/MemoryFile.cpp
  posix/OpenCCDictionary.cpp
  posix/ReadableFile.cpp
  posix/TextFile.cpp
  posix/Terminal.cpp
  posix/UnicodeData.cpp
  posix/WorkerProcess.cpp
)
target_compile_definitions(quillane_platform PRIVATE QUILLANE_OPENCC_DATA_DIR="${OPENCC_DATA_DIR}")
target_link_libraries(quillane_platform PUBLIC ICU::uc PRIVATE PkgConfig::OPENCC)
