#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The records quillane-scan --json writes, one JSON object a line.
std::vector<nlohmann::json> JsonLines(const std::string& text);

// The records of one type ("hit", "checked"), by path.
std::map<std::string, nlohmann::json> Records(const std::vector<nlohmann::json>& lines,
                                              const std::string& type);
