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
// Covers wrong command lines and failed commands alike; the parser's own exit codes are not passed
// on.
constexpr int kExitError = 2;

// How build is stopped: signals on Linux, console events on Windows.
#ifdef _WIN32
constexpr const char* kStopText =
    "Stopped by Ctrl-C, Ctrl-Break or the console closing, build removes its\n"
    "unfinished file, leaves OUT as it was and exits with 130, 149 or 143.\n"
    "build 被 Ctrl-C、Ctrl-Break 或关闭控制台中止时删除未完成的文件, OUT 保持\n"
    "不变, 退出码为 130、149 或 143.\n";
#else
// Each status is 128 plus the signal number: 2 for SIGINT gives 130, 15 for SIGTERM 143, 1 for
// SIGHUP 129. The text must keep in step with kStopSignals in the POSIX FileReplacement.cpp.
constexpr const char* kStopText =
    "Stopped by SIGINT, SIGTERM or SIGHUP, build removes its unfinished file, leaves\n"
    "OUT as it was and exits with 130, 143 or 129.\n"
    "build 被 SIGINT、SIGTERM 或 SIGHUP 中止时删除未完成的文件, OUT 保持不变,\n"
    "退出码为 130、143 或 129.\n";
#endif

}  // namespace

// The options are bound to local variables, which parsing fills in; after it, the subcommand that
// was parsed decides which command runs. Commands report failure by throwing, and the outer
// handler turns each std::exception into one line on stderr and status 2.
int RunSigtool(int argc, char** argv) {
  // Every line fits in 79 columns, a Chinese character taking two.
  CLI::App app(
      "Makes and reads the keyword file Database_Official_Dic.dll.\n"
      "生成和查看关键词库文件 Database_Official_Dic.dll.",
      "quillane-sigtool");
  // Taken from the constant that ReadPlainListFile enforces, so the help shows the real limit,
  // 4096, in both languages.
  const std::string maxLine = std::to_string(kMaxListLineBytes);
  app.footer(
      "build reads LIST as UTF-8, one keyword per line (LF or CR LF line ends). Blank\n"
      "lines and comments (lines whose first non-blank character is '#') are skipped,\n"
      "and spaces, tabs and carriage returns around a keyword are trimmed, with a\n"
      "warning naming the line: so without --literal a keyword can neither begin nor\n"
      "end with a blank, nor begin with '#'. With --literal every line is a keyword\n"
      "exactly as it stands, an empty line included (an empty keyword matches every\n"
      "file; build warns about it).\n"
      "build 以 UTF-8 读取 LIST, 每行一个关键词 (行尾为 LF 或 CR LF). 空行和注释\n"
      "(第一个非空白字符为 '#' 的行) 被跳过, 关键词两端的空格、制表符和回车被去掉,\n"
      "并给出注明行号的警告. 加 --literal 时每行原样作为关键词, 空行也是 (空关键词\n"
      "匹配所有文件, build 会给出警告).\n"
      "build refuses a keyword that would not load back exactly as written: one\n"
      "holding a carriage return, NUL or an invisible character (U+200B, U+00AD,\n"
      "U+FEFF, ...), or a character code page 936 lacks; and a line longer than " +
      maxLine +
      "\n"
      "bytes. OUT is replaced whole or not at all; if OUT exists it must be a regular\n"
      "file or a symbolic link (the link itself is replaced, never its target).\n"
      "build 拒绝无法原样加载回来的关键词: 含回车、NUL 或不可见字符 (U+200B,\n"
      "U+00AD, U+FEFF 等) 的, 含代码页 936 没有的字符的; 也拒绝超过 " +
      maxLine +
      " 字节的行.\n"
      "OUT 要么被整个替换, 要么保持原样; 已存在的 OUT 必须是普通文件或符号链接\n"
      "(替换的是链接本身, 而不是它指向的文件).\n" +
      kStopText +
      "list warns on stderr about each line that loads as an empty keyword, which\n"
      "matches every file: a line that does not decrypt, or one whose keyword holds a\n"
      "line break that leaves an empty piece.\n"
      "list 对每个加载为空关键词的行 (无法解密的行, 或关键词中的换行留下空片段的\n"
      "行) 在标准错误上给出警告; 空关键词匹配所有文件.\n"
      "Exit status: 0 on success, 2 on an error (a file that cannot be read or\n"
      "written, a keyword that cannot be kept, output that cannot be written, a wrong\n"
      "command line). A reader that stops reading early, such as head, is no error.\n"
      "退出码: 成功为 0, 出错为 2 (文件无法读写, 关键词无法保留, 结果无法写出,\n"
      "命令行有误). 读取的一方提前停止 (如 head) 不算错误.");
  // Exactly one subcommand: a command line with none is a parse error, and build and list never
  // run together.
  app.require_subcommand(1);

  // Holds the default until --pass-phrase overwrites it. Both subcommands bind this one string,
  // which works because only one of them is parsed.
  std::string passPhraseUtf8 = Utf16ToUtf8(DatabasePassPhrase());
  // The parser keeps references to these, so they must live until parse has returned.
  std::string listPath, outPath, filePath;

  CLI::App* build = app.add_subcommand(
      "build", "Encrypt a plain UTF-8 list into a keyword file\n把纯文本列表加密为关键词库文件");
  // Stays false unless --literal is given, which makes Trimmed the default reading.
  bool literal = false;
  build
      ->add_option("LIST", listPath,
                   "Plain UTF-8 list, a keyword a line\n纯文本列表, 每行一个关键词")
      ->required();
  build->add_option("OUT", outPath, "Keyword file to write\n要写出的关键词库文件")->required();
  build->add_option("--pass-phrase", passPhraseUtf8,
                    "Pass phrase instead of the build setting\n代替构建时设定的密码");
  build->add_flag("--literal", literal,
                  "Every line a keyword as it stands: no trimming,\n"
                  "no comments, an empty line an empty keyword\n"
                  "每行原样作为关键词, 不去空白, 没有注释");

  CLI::App* list = app.add_subcommand(
      "list", "Print the keywords loaded from a keyword file\n列出关键词库文件中的关键词");
  list->add_option("FILE", filePath, "Keyword file to read\n要读取的关键词库文件")->required();
  list->add_option("--pass-phrase", passPhraseUtf8,
                   "Pass phrase instead of the build setting\n代替构建时设定的密码");

  try {
    // Nested on purpose: writing the help can throw from inside the inner handler, and only an
    // enclosing try catches that. A second catch beside the inner one would not.
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
      // CLI11 reports a request for help as a ParseError as well, with exit code 0; a nonzero code
      // is a real usage error.
      if (error.get_exit_code() != 0) {
        ReportUsageError(error.what());
        return kExitError;
      }
      // Goes through WriteOutput instead of the parser's own printing, so that the Chinese text
      // shows correctly on a Windows console.
      WriteOutput(app.help());  // --help
      FlushStandardOutput();
      return kExitSuccess;
    }

    // Converted only after parsing, when the string holds its final value, either the default or
    // the one given.
    const std::u16string passPhrase = Utf8ToUtf16(passPhraseUtf8);
    if (build->parsed())
      BuildKeywordFile(listPath, outPath, passPhrase,
                       literal ? ListReading::Literal : ListReading::Trimmed);
    if (list->parsed()) ListKeywordFile(filePath, passPhrase);
    // Inside the try because buffered output may fail only now, on a full disk for instance, and
    // that must end in status 2. After list it is a second flush, which normally finds nothing
    // left to write.
    FlushStandardOutput();
  } catch (const std::exception& error) {
    // Catches std::exception, not just SigtoolError, so a failure from the standard library also
    // ends in a message and status 2.
    ReportError(error.what());
    return kExitError;
  }
  return kExitSuccess;
}

}  // namespace quillane
