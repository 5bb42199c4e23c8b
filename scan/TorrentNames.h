#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillane {

// What a torrent file says it holds: the name of its `info` dictionary and the path of each file
// it lists, components joined by '/', from the `.utf-8` keys where they are present.
struct TorrentNames {
  std::string name;
  std::vector<std::string> files;
};

// The names in `bytes` when they are a bencoded dictionary with an `info` dictionary; none for
// anything else, or for nesting deeper than any torrent has. Reads only within `bytes`, and
// holds no more than a constant times their size.
std::optional<TorrentNames> ReadTorrentNames(std::span<const uint8_t> bytes);

}  // namespace quillane
