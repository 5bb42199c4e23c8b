/*
 * Lays out a small fixed tree of pictures and text, builds the arguments that scan it, and keeps
 * the records of one such scan as the baseline to compare with. The baseline is scanned in a tree
 * of its own, so the caller's tree may hold hostile files too. The arguments name keywords.list
 * and scan relative to the tree's root, so a scan has to be started there.
 */
#include "OrdinaryScan.h"

#include <sys/prctl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FixturePaths.h"
#include "ScanProcess.h"
#include "ScanRecords.h"

namespace quillane::test {
namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(kContentFixtures) / name, std::ios::binary);
  // A fixture that cannot be opened gives an empty string, not an error.
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

void AddOrdinaryFiles(const TempTree& tree) {
  tree.File("keywords.list", "secret\n");
  tree.File("scan/a/cat.png", Fixture("cat-224x224.png"));
  tree.File("scan/a/coffee.dat", Fixture("coffee-150x100.png"));
  tree.File("scan/m/rocket.png", Fixture("rocket-90x160.png"));
  // A PNG fixture under a .jpg name.
  tree.File("scan/z/secret-motorcycle.jpg", Fixture("motorcycle-300x200.png"));
  tree.File("scan/z/secret-notes.txt", "notes\n");
}

std::vector<std::string> ContentScanArguments(const char* jobs,
                                              const std::vector<std::string>& more) {
  std::vector<std::string> args{"--no-progress", "--jobs",        jobs,
                                "--keywords",    "keywords.list", "--content",
                                "--content-all", "--json"};
  args.insert(args.end(), more.begin(), more.end());
  args.push_back("scan");
  return args;
}

const std::map<std::string, std::map<std::string, nlohmann::json>>& OrdinaryRecordsAlone() {
  static const auto alone = [] {
    TempTree tree;
    AddOrdinaryFiles(tree);
    const std::vector<nlohmann::json> lines =
        JsonLines(RunScan(ContentScanArguments("1"), tree.root()).out);
    std::map<std::string, std::map<std::string, nlohmann::json>> records;
    // Only these two types are kept; a scan's other lines are left out.
    for (const char* type : {"hit", "checked"}) records[type] = Records(lines, type);
    return records;
  }();
  return alone;
}

void AdoptOrphanedWorkers() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

}  // namespace quillane::test
