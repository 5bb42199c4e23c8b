// The names a torrent lists, and the bencoded input that is refused: truncated, malformed,
// absurd lengths, nesting beyond any torrent's.
#include <gmock/gmock.h>

#include <string>

#include "TorrentNames.h"

namespace quillane {
namespace {

std::optional<TorrentNames> Read(const std::string& text) {
  return ReadTorrentNames({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(TorrentNames, ListsTheNameAndEveryFilePreferringUtf8Keys) {
  const std::optional<TorrentNames> names = Read(
      "d8:announce3:url4:infod"
      "5:filesl"
      "d6:lengthi10e4:pathl4:2013"
      "8:film.avi"
      "ee"
      "d6:lengthi-1e4:pathl3:old"
      "1:xe10:path.utf-8l6:\xE8\xB5\x84\xE6\x96\x99"
      "5:b.mkv"
      "ee"
      "e"
      "4:name4:pack10:name.utf-86:\xE8\xB5\x84\xE6\x96\x99"
      "12:piece lengthi16384e6:pieces0:"
      "ee");
  ASSERT_TRUE(names);
  EXPECT_EQ(names->name, "资料");
  EXPECT_THAT(names->files, ::testing::ElementsAre("2013/film.avi", "资料/b.mkv"));
}

TEST(TorrentNames, ASingleFileTorrentIsItsName) {
  const std::optional<TorrentNames> names = Read("d4:infod6:lengthi5e4:name5:a.mp4ee");
  ASSERT_TRUE(names);
  EXPECT_EQ(names->name, "a.mp4");
  EXPECT_TRUE(names->files.empty());
}

TEST(TorrentNames, RefusesWhatIsNoTorrent) {
  const std::string deep = std::string(10'000, 'l') + std::string(10'000, 'e');
  for (const std::string& text : {
           std::string(), std::string("not bencode at all"),
           std::string("d4:name1:ae"),                            // no info
           std::string("d4:info3:abce"),                          // info not a dictionary
           std::string("d4:infod4:name1:a"),                      // truncated
           std::string("d4:infod4:name1000000000:ae"),            // a length past the end
           std::string("d4:infod4:name99999999999999999999:ae"),  // a length past any number
           std::string("d4:infod6:lengthi1x2e4:name1:aee"),       // not an integer
           std::string("d4:infod6:lengthie4:name1:aee"),          // an empty integer
           std::string("di1e4:infod4:name1:aee"),                 // a key that is no string
           "d4:infod5:filesl" + deep + "eee",                     // nested beyond any torrent
       })
    EXPECT_FALSE(Read(text)) << text.substr(0, 60);
}

TEST(TorrentNames, SkipsFilesItCannotName) {
  const std::optional<TorrentNames> names =
      Read("d4:infod5:filesli7ed4:pathi3eed4:pathl1:ai3eeed4:pathl1:beee4:name1:nee");
  ASSERT_TRUE(names);
  EXPECT_THAT(names->files, ::testing::ElementsAre("b"));
}

}  // namespace
}  // namespace quillane
