// quillane-sigtool: makes and reads the keyword file the program loads at start.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#include "SignatureFile.h"
#include "SigtoolCommands.h"
#include "Utf.h"

namespace quillane {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitError = 2;

// Takes the message as an argument to a fixed format, so a percent sign in a path or keyword is
// printed as it stands.
void ReportError(const std::string& message) {
  std::fprintf(stderr, "quillane-sigtool: %s\n", message.c_str());
}

// Parses into local variables, then runs the chosen subcommand. Parse errors and command errors
// have separate handlers, but both end in one line on stderr and kExitError.
int Run(int argc, char** argv) {
  CLI::App app("Makes and reads the keyword file Database_Official_Dic.dll.", "quillane-sigtool");
  app.footer(
      "Exit status: 0 on success, 2 on an error (a file that cannot be read or written, a\n"
      "keyword that cannot be encoded, a wrong command line).");
  // Makes a missing subcommand a parse error, so one of the two is always chosen past the parsing.
  app.require_subcommand(1);

  // The default for both subcommands; --pass-phrase replaces it during parsing, so it is converted
  // to UTF-16 only afterwards.
  std::string passPhraseUtf8 = Utf16ToUtf8(DatabasePassPhrase());
  std::string listPath, outPath, filePath;

  CLI::App* build =
      app.add_subcommand("build", "Encrypt a plain UTF-8 keyword list into a keyword file");
  build->add_option("LIST", listPath, "Plain list: one keyword per line, '#' starts a comment")
      ->required();
  build->add_option("OUT", outPath, "Keyword file to write")->required();
  build->add_option("--pass-phrase", passPhraseUtf8, "Pass phrase instead of the build setting");

  CLI::App* list =
      app.add_subcommand("list", "Print the signature list loaded from a keyword file");
  list->add_option("FILE", filePath, "Keyword file to read")->required();
  list->add_option("--pass-phrase", passPhraseUtf8, "Pass phrase instead of the build setting");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // For a request for help, exit prints the text and returns 0.
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    ReportError(error.what());
    // Replaces the parser's own nonzero code, so the status matches what the footer promises.
    return kExitError;
  }

  const std::u16string passPhrase = Utf8ToUtf16(passPhraseUtf8);
  try {
    if (build->parsed()) BuildKeywordFile(listPath, outPath, passPhrase);
    if (list->parsed()) ListKeywordFile(filePath, passPhrase);
  } catch (const std::exception& error) {
    ReportError(error.what());
    return kExitError;
  }

  // A reader that went away early (a pipe into head) is not an error.
  if (std::fflush(stdout) != 0 && errno != EPIPE) {
    ReportError("cannot write the output");
    return kExitError;
  }
  return kExitSuccess;
}

}  // namespace
}  // namespace quillane

int main(int argc, char** argv) {
  // By default SIGPIPE would kill the process when the reader of a pipe goes away. Ignored, it
  // lets the write fail with EPIPE instead, which the check after the commands in Run relies on.
  std::signal(SIGPIPE, SIG_IGN);
  return quillane::Run(argc, argv);
}
