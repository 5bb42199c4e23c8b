#pragma once

namespace quillane {

// Where a worker finds its two ends: requests, each with its file, come over a socket (which
// alone can carry a descriptor); answers go out through a pipe, which takes a network input in
// one write and wakes the program once, where a socket's buffer took a third of it at a time
// and woke each side several times per picture.
inline constexpr int kWorkerRequests = 0;
inline constexpr int kWorkerAnswers = 3;

}  // namespace quillane
