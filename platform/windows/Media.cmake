# Picture and video decoding on Windows, with the system's own codecs: the Windows Imaging
# Component for pictures, Media Foundation for videos. A library of its own, as on Linux, so
# that programs without the content check do not link them. Included from
# platform/CMakeLists.txt, in its scope.
add_library(quillane_media STATIC
  AnimationCanvas.cpp
  AnimationTimeline.cpp
  windows/FileStream.cpp
  windows/GifFrames.cpp
  windows/WicDecoder.cpp
  windows/Nv12Pixels.cpp
  windows/PictureDecoding.cpp
  PictureReceiving.cpp
  windows/VideoFrames.cpp
)
target_include_directories(quillane_media PRIVATE windows)
target_link_libraries(quillane_media
  PUBLIC quillane_platform
  PRIVATE windowscodecs mfplat mfreadwrite mfuuid ole32 uuid)

# The decoder worker's side of its channel, and what it gives up once its decoders are loaded.
add_library(quillane_worker_side STATIC windows/WorkerChannel.cpp windows/WorkerSandbox.cpp)
target_include_directories(quillane_worker_side PRIVATE windows)
target_link_libraries(quillane_worker_side PUBLIC quillane_platform)
