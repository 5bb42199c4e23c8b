#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// The texts a scan reports in, the same wherever it runs (the window, a terminal).

// A hit is this prefix followed by the path as found.
inline constexpr std::string_view kHitLinePrefix = "发现可疑文件:";

// Files examined and hits found: "共扫描:" N "个文件 发现" M "个黄毒文件".
inline std::string ScanStatusText(int64_t examined, int64_t found) {
  return "共扫描:" + std::to_string(examined) + "个文件 发现" + std::to_string(found) +
         "个黄毒文件";
}

}  // namespace quillane
