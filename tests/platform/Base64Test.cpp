// Base64 both ways: the JSON records' raw bytes and the names in model files.

#include <gtest/gtest.h>

#include "Base64.h"

namespace quillane {
namespace {

TEST(Base64, RoundTripsEveryRemainder) {
  const std::string bytes("\x00\xff\x10quillane\x80", 12);
  for (size_t length = 0; length <= bytes.size(); ++length) {
    const std::string part = bytes.substr(0, length);
    const std::string text = EncodeBase64(part);
    EXPECT_EQ(text.size() % 4, 0u) << length;
    EXPECT_EQ(DecodeBase64(text), part) << text;
  }
}

TEST(Base64, DecodesKnownTextsAndRefusesOthers) {
  const struct {
    const char* text;
    std::optional<std::string> bytes;
  } cases[] = {
      {"TkhXQw==", "NHWC"},
      {"U0FNRQ==", "SAME"},
      {"UmVsdTY=", "Relu6"},
      {"UmVsdTY", "Relu6"},  // unpadded
      {"", ""},
      {"Zm9v", "foo"},
      {"Zm9v\n", std::nullopt},
      {"Zm9=v", std::nullopt},
      {"Z", std::nullopt},
      {"Zm9v====", std::nullopt},
      {"Zg-_", std::nullopt},  // the URL alphabet is another encoding
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace quillane
