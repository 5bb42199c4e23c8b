#include "SigtoolCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CodePage.h"
#include "KeywordLineEncryption.h"
#include "KeywordList.h"
#include "SignatureFile.h"
#include "Utf.h"

namespace quillane {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::error_code error;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, error) || !in)
    throw SigtoolError("cannot read " + path);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw SigtoolError("cannot read " + path);
  return content;
}

std::string EncryptedLine(const PlainKeyword& keyword, const std::string& listPath,
                          CodePageConverter& ansi, const std::string& passBytes) {
  const std::string where = listPath + ":" + std::to_string(keyword.lineNumber) + ": ";
  const std::u16string text = Utf8ToUtf16(keyword.text);
  if (Utf16ToUtf8(text) != keyword.text) throw SigtoolError(where + "keyword is not valid UTF-8");
  const std::optional<std::string> bytes = ansi.EncodeExactly(text);
  if (!bytes) throw SigtoolError(where + "keyword has a character code page 936 lacks");
  // Decryption ends a keyword at its first zero byte.
  if (bytes->find('\0') != std::string::npos) throw SigtoolError(where + "keyword holds NUL");
  return EncryptKeywordLine(*bytes, passBytes);
}

}  // namespace

void BuildKeywordFile(const std::string& listPath, const std::string& outPath,
                      const std::u16string& passPhrase) {
  CodePageConverter ansi(kAnsiCodePage);
  const std::string passBytes = ansi.Encode(passPhrase);
  std::string file;
  for (const PlainKeyword& keyword : ParseKeywordList(ReadWholeFile(listPath)))
    file += EncryptedLine(keyword, listPath, ansi, passBytes) + "\r\n";

  // Written beside the target and renamed over it, so a failed build leaves no half file.
  const std::string partPath = outPath + ".part";
  std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
  out << file;
  out.close();
  std::error_code error;
  if (out) std::filesystem::rename(partPath, outPath, error);
  if (!out || error) {
    std::filesystem::remove(partPath, error);
    throw SigtoolError("cannot write " + outPath);
  }
}

void ListKeywordFile(const std::string& filePath, const std::u16string& passPhrase) {
  const SignatureLoad load = LoadSignatureFile(filePath, passPhrase);
  switch (load.status) {
    case SignatureLoad::Status::Missing:
      throw SigtoolError("no keyword file at " + filePath);
    case SignatureLoad::Status::Unreadable:
      throw SigtoolError("cannot read " + filePath);
    case SignatureLoad::Status::Loaded:
      break;
  }
  for (const std::u16string& entry : load.entries) {
    const std::string line = Utf16ToUtf8(entry) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  std::fprintf(stderr, "%s\n", SignatureCountText(load.entries.size()).c_str());
}

}  // namespace quillane
