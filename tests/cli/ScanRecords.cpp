/*
 * Splits text into lines, parses each as JSON, and indexes the parsed objects of one type by their
 * path.
 */
#include "ScanRecords.h"

#include <sstream>

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> objects;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    objects.push_back(nlohmann::json::parse(line));
  return objects;
}

std::map<std::string, nlohmann::json> Records(const std::vector<nlohmann::json>& lines,
                                              const std::string& type) {
  std::map<std::string, nlohmann::json> records;
  // Where two records share a type and path, the later one wins.
  for (const nlohmann::json& line : lines)
    if (line["type"] == type) records[line["path"]] = line;
  return records;
}
