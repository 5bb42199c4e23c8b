# 64-bit Windows executables built on Debian with mingw-w64 (the posix thread model, for
# std::thread). The C++ runtime and winpthread are linked in, so the programs need nothing
# beside them on a Windows machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The target's own files first; header-only libraries (CLI11, nlohmann-json, Eigen) and the GoogleTest
# sources are taken from the building machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The main thread's stack, and that of every thread started without a size of its own (as
# std::thread starts them): the content check's network wants 2 MB (Eigen keeps blocks of up to
# 1 MB on the stack), and the linker's default is exactly that. Only reserved; pages are used as
# the stack grows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--stack,8388608")
# Wide-character entry points (wmain) and the Unicode forms of the Win32 calls.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# The header-only libraries, without the rest of the building machine's include folder.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
set(Eigen3_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
