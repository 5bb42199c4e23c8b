// quillane-sigtool: makes and reads the keyword file the program loads at start.
#include "Sigtool.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <string>

#include "KeywordList.h"
#include "SignatureFile.h"
#include "SigtoolCommands.h"
#include "SigtoolError.h"
#include "ToolOutput.h"
#include "Utf.h"

namespace quillane {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitError = 2;

}  // namespace

int RunSigtool(int argc, char** argv) {
  CLI::App app("Makes and reads the keyword file Database_Official_Dic.dll.", "quillane-sigtool");
  app.footer(
      "build reads LIST as UTF-8, one keyword per line (LF or CR LF line ends). Blank\n"
      "lines and comments (lines whose first non-blank character is '#') are skipped,\n"
      "and spaces, tabs and carriage returns around a keyword are trimmed, with a\n"
      "warning naming the line: so without --literal a keyword can neither begin nor\n"
      "end with a blank, nor begin with '#'. With --literal every line is a keyword\n"
      "exactly as it stands, an empty line included (an empty keyword matches every\n"
      "file; build warns about it).\n"
      "build refuses a keyword that would not load back exactly as written: one\n"
      "holding a carriage return, NUL or an invisible character (U+200B, U+00AD,\n"
      "U+FEFF, ...), or a character code page 936 lacks; and a line longer than " +
      std::to_string(kMaxListLineBytes) +
      "\n"
      "bytes. OUT is replaced whole or not at all; if OUT exists it must be a regular\n"
      "file or a symbolic link (the link itself is replaced, never its target).\n"
      "Stopped by SIGINT, SIGTERM or SIGHUP, build removes its unfinished file, leaves\n"
      "OUT as it was and exits with 130, 143 or 129.\n"
      "list warns on stderr about each line that loads as an empty keyword, which\n"
      "matches every file: a line that does not decrypt, or one whose keyword holds a\n"
      "line break that leaves an empty piece.\n"
      "Exit status: 0 on success, 2 on an error (a file that cannot be read or\n"
      "written, a keyword that cannot be kept, output that cannot be written, a wrong\n"
      "command line). A reader that stops reading early, such as head, is no error.");
  app.require_subcommand(1);

  std::string passPhraseUtf8 = Utf16ToUtf8(DatabasePassPhrase());
  std::string listPath, outPath, filePath;

  CLI::App* build = app.add_subcommand("build", "Encrypt a plain UTF-8 list into a keyword file");
  bool literal = false;
  build->add_option("LIST", listPath, "Plain UTF-8 list, a keyword a line")->required();
  build->add_option("OUT", outPath, "Keyword file to write")->required();
  build->add_option("--pass-phrase", passPhraseUtf8, "Pass phrase instead of the build setting");
  build->add_flag("--literal", literal,
                  "Every line a keyword as it stands: no trimming,\n"
                  "no comments, an empty line an empty keyword");

  CLI::App* list = app.add_subcommand("list", "Print the keywords loaded from a keyword file");
  list->add_option("FILE", filePath, "Keyword file to read")->required();
  list->add_option("--pass-phrase", passPhraseUtf8, "Pass phrase instead of the build setting");

  try {
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
      if (error.get_exit_code() != 0) {
        ReportUsageError(error.what());
        return kExitError;
      }
      WriteOutput(app.help());  // --help
      FlushStandardOutput();
      return kExitSuccess;
    }

    const std::u16string passPhrase = Utf8ToUtf16(passPhraseUtf8);
    if (build->parsed())
      BuildKeywordFile(listPath, outPath, passPhrase,
                       literal ? ListReading::Literal : ListReading::Trimmed);
    if (list->parsed()) ListKeywordFile(filePath, passPhrase);
    FlushStandardOutput();
  } catch (const std::exception& error) {
    ReportError(error.what());
    return kExitError;
  }
  return kExitSuccess;
}

}  // namespace quillane
