// The picture decoders on files whose headers promise a picture far larger than the bytes
// after them hold, in a process capped at what it holds plus what a decoder's own tables take:
// such a file is found undecodable at the cost of what it holds, never of what it claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HostileMedia.h"
#include "PictureDecoding.h"

namespace quillane::test {
namespace {

// Room for a decoder's tables and buffers, far less than any of the pictures claimed.
constexpr uint64_t kDecoderRoom = uint64_t{64} << 20;
// How the child ends when it does not decode.
constexpr int kNoCap = 100;
constexpr int kThrew = 101;

uint64_t AddressSpaceHeld() {
  unsigned long long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr || std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
  if (statm != nullptr) std::fclose(statm);
  return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

struct ClaimCase {
  const char* name;
  std::vector<uint8_t> (*make)();
  DecodeOutcome expected;
};

class HostileMediaDecoding : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(HostileMediaDecoding, CostsWhatTheFileHoldsNotWhatItClaims) {
  const std::vector<uint8_t> bytes = GetParam().make();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uint64_t cap = AddressSpaceHeld() + kDecoderRoom;
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(kNoCap);
    // Nothing may reach the test framework's handlers in this copy of the test process.
    try {
      RgbPicture picture;
      _exit(static_cast<int>(DecodePicture(bytes, picture)));
    } catch (...) {
      _exit(kThrew);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileMediaDecoding,
    ::testing::Values(ClaimCase{"JpegFrameHeader", [] { return JpegDeclaring(10000, 10000); },
                                DecodeOutcome::Undecodable},
                      ClaimCase{"PngHeader", [] { return PngDeclaring(10000, 10000); },
                                DecodeOutcome::Undecodable},
                      ClaimCase{"GifFrame", [] { return GifFrameDeclaring(10000, 10000); },
                                DecodeOutcome::Undecodable},
                      ClaimCase{"WebpCanvas", [] { return WebpCanvasDeclaring(10000, 10000); },
                                DecodeOutcome::Undecodable},
                      ClaimCase{"WebpLossless", [] { return WebpLosslessDeclaring(10000, 10000); },
                                DecodeOutcome::Undecodable},
                      // Past the size rules: refused from the header alone.
                      ClaimCase{"PngHeaderPastTheLargestPicture",
                                [] { return PngDeclaring(60000, 60000); }, DecodeOutcome::TooBig},
                      ClaimCase{"BmpHeaderPastTheLargestPicture",
                                [] { return BmpDeclaring(30000, 30000); }, DecodeOutcome::TooBig}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane::test
