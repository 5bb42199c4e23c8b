/*
 * Polls the log of opened addresses, reading it afresh each round until enough lines have arrived.
 */
#include "AddressRecorder.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace quillane {

std::vector<std::string> AddressRecorder::Opened(size_t count) const {
  std::vector<std::string> lines;
  // When the time runs out, the lines found so far are returned.
  for (int wait = 0; wait < 600; ++wait) {
    lines.clear();
    std::ifstream log(folder_.Path("opened.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    if (lines.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return lines;
}

}  // namespace quillane
