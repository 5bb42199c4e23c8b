# Picture and video decoding on Linux, with the system's codec libraries. A library of its
# own, so that programs without the content check do not link the codecs. Included from
# platform/CMakeLists.txt, in its scope.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

add_library(quillane_media STATIC
  AnimationCanvas.cpp
  AnimationTimeline.cpp
  posix/BmpDecoding.cpp
  posix/GifDecoding.cpp
  posix/HeifDecoding.cpp
  posix/JpegDecoding.cpp
  posix/LibavSupport.cpp
  posix/PictureDecoding.cpp
  PictureReceiving.cpp
  posix/PngDecoding.cpp
  posix/VideoFrames.cpp
  posix/WebpAnimationDecoding.cpp
  posix/WebpDecoding.cpp
)
target_include_directories(quillane_media PRIVATE posix)
target_link_libraries(quillane_media
  PUBLIC quillane_platform
  PRIVATE JPEG::JPEG PNG::PNG GIF::GIF PkgConfig::WEBP PkgConfig::HEIF
          PkgConfig::LIBAV)

# The decoder worker's side of its channel, and the seccomp filter it puts itself under.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
add_library(quillane_worker_side STATIC posix/WorkerChannel.cpp posix/WorkerSandbox.cpp)
target_link_libraries(quillane_worker_side PUBLIC quillane_platform PRIVATE PkgConfig::SECCOMP)
