/*
 * Turns the command line into a ScanOptions, or into the exit code with which the program should
 * end at once. CLI11 does the reading: options are bound to the fields of one ScanOptions and to
 * three locals, and validators, needs and excludes refuse bad values and combinations during the
 * parse. The rules on when FOLDER may or must appear are tested afterwards, and the locals are
 * then translated into fields. The help is put together from constants, some of them chosen by
 * platform. The files and folders named are not opened here; Run.cpp does that later.
 */
#include "ScanOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "ContentTexts.h"
#include "DecodeMessages.h"
#include "Diagnostics.h"
#include "Terminal.h"

namespace quillane {
namespace {

constexpr const char* kDescription =
    "Lists the media and text files under each FOLDER whose path contains a keyword\n"
    "of the signature list, as the Quillane window does.\n"
    "列出每个文件夹下路径含有关键词的媒体和文本文件, 与 Quillane 窗口的扫描结果相同.\n";

// How a stop is asked for: signals on Linux, console events on Windows.
#ifdef _WIN32
constexpr const char* kStopStatus =
    "  130  stopped by Ctrl-C; 149 by Ctrl-Break, 143 when the console closes\n"
    "       (the hits found so far and the summary are still written)\n"
    "       被 Ctrl-C (或 Ctrl-Break, 关闭控制台) 中断\n";
#else
// Continues the status table that ends kExitHelp, so it keeps that indentation and must stay last
// in the footer. The numbers follow the shell's habit of 128 plus the signal: SIGINT is 2, giving
// 130, SIGTERM is 15, giving 143, and SIGHUP is 1, giving 129.
constexpr const char* kStopStatus =
    "  130  stopped by Ctrl-C; 143 by SIGTERM, 129 by SIGHUP (the hits found so far\n"
    "       and the summary are still written)\n"
    "       被 Ctrl-C (或 SIGTERM, SIGHUP) 中断\n";
#endif

// Descriptions are broken by hand, so within a 79-column line each piece has 79 - 24 = 55 columns,
// a Chinese character taking two. A larger value here means breaking them anew.
constexpr size_t kOptionColumn = 24;  // where option descriptions start

// The footer gives the screening level as a number.
static_assert(kContentScreenLevel == 0.3f);

// Every line fits in 79 columns, a Chinese character taking two.
constexpr const char* kFooter =
    "Output / 输出:\n"
    "  Each hit is one line \"发现可疑文件:PATH\" on stdout, in the order the folders\n"
    "  are walked; at the end stderr gets \"共扫描:N个文件 发现M个黄毒文件\".\n"
    "  When stdout is a terminal, control characters in names are escaped (\\n \\t \\e\n"
    "  \\xNN), so are the characters that reorder or hide text: bidirectional\n"
    "  controls, zero-width and other invisible format characters (U+200B, U+00AD,\n"
    "  U+FEFF, ...) and U+2028, U+2029 (\\u{202E}); a backslash shows as \\\\.\n"
    "  Otherwise the bytes of the path are written as they are.\n"
    "  每个命中在标准输出占一行 \"发现可疑文件:路径\". 标准输出是终端时, 文件名中的\n"
    "  控制字符以及改变文字方向或不可见的字符以转义形式显示 (\\n \\t \\e \\xNN\n"
    "  \\u{202E}, 反斜杠显示为 \\\\); 否则按原始字节输出.\n"
    "  On Windows a console shows the text as such (UTF-16); redirected, UTF-8.\n"
    "  在 Windows 上, 控制台直接显示文字; 重定向时输出 UTF-8 字节.\n"
    "  --json writes one JSON object per line: {\"type\":\"hit\",\"path\",\"keyword\"},\n"
    "  with \"path_base64\" holding the raw bytes when the name is not valid UTF-8,\n"
    "  and a last {\"type\":\"summary\",\"examined\",\"hits\",\"unreadable_folders\",\n"
    "  \"interrupted\"}.\n"
    "  --json 每行输出一个 JSON 对象, 文件名不是有效 UTF-8 时以 path_base64 给出\n"
    "  原始字节.\n"
    "  A line of the keyword file that does not decrypt, or whose keyword holds a\n"
    "  line break that leaves an empty piece, gives an empty keyword, which matches\n"
    "  every file; each such line gets a warning on stderr.\n"
    "\n"
    "Archives / 压缩包 (--archives):\n"
    "  Every file whose first bytes make it a zip (zip64 and encrypted ones too),\n"
    "  7z, rar (4 and 5), tar, a compressed tar (gz, bz2, xz, zstd) or a torrent\n"
    "  is read, whatever its name, and archives inside it down to 3 levels. Each\n"
    "  entry the masks select by its name is an examined file whose path is the\n"
    "  archive's path, the separator and the entry's path, tested like any path:\n"
    "  \"发现可疑文件:/home/a/资料.zip/2013/电影.avi\". With --content the pictures\n"
    "  and videos inside are checked too (up to 512 MiB each). Nothing is ever\n"
    "  written to disk. An archive that unpacks to more than 100 times its size\n"
    "  and 1 GiB, or holds more than 100,000 entries, is passed over as too_big;\n"
    "  one whose names are encrypted, or that is truncated or corrupt, as\n"
    "  encrypted or unreadable; an entry whose contents are encrypted as\n"
    "  encrypted; an archive more than 3 levels deep as too_deep. With --json a\n"
    "  hit inside an archive has \"path\" (the archive on disk) and \"inner\" (the\n"
    "  entry's path; a list of them for archives inside archives), and the\n"
    "  summary gets \"archives\" with \"read\" and \"skipped_by_reason\".\n"
    "  压缩包 (及其中 3 层以内的压缩包) 和种子文件内的文件名按路径检查,\n"
    "  不解压到磁盘.\n"
    "\n"
    "Content check / 内容识别 (--content):\n"
    "  Every file whose first bytes say JPEG, PNG, GIF, WebP, BMP, HEIC/HEIF or\n"
    "  AVIF, or a video (AVI, MP4/MOV, ASF/WMV, MPEG-PS/TS, RealMedia, Matroska,\n"
    "  FLV; on Windows those that Media Foundation reads) is also classified,\n"
    "  whatever its name, by picture models of nsfwjs (MIT licence): a small\n"
    "  MobileNetV2 screens every picture, and one it scores from 0.30 (or from\n"
    "  the threshold, if lower) on is classified again by a midsized one, whose\n"
    "  scores decide: a second opinion that spares many ordinary pictures\n"
    "  (--content-network). A video or an animated GIF or WebP is judged by 5\n"
    "  frames spread over its length (--content-frames), an animation's frames\n"
    "  composited as a viewer shows them, the highest score counting. When\n"
    "  P(Porn) + P(Hentai) reaches the threshold the file is listed as\n"
    "  \"发现可疑内容:PATH (Porn 93%)\", a video's or an animation's line with\n"
    "  where its frame was: \"(Porn 93%, 03:12)\", or \"(Porn 93%, 第4帧)\" for an\n"
    "  animation without timing; a keyword hit is listed once, as such.\n"
    "  Pictures under 64x64 or over 100 megapixels and files that cannot be\n"
    "  read or decoded are counted as skipped by reason (too_small, too_big,\n"
    "  undecodable, no_decoder, unreadable), never an error; on Windows HEIC and\n"
    "  AVIF need the system's HEIF and AV1 extensions, else they are no_decoder.\n"
    "  Files are decoded in worker processes with bounded time and memory: a\n"
    "  file whose decoding passes its time (--content-timeout) is skipped as\n"
    "  \"timed_out\", one whose decoder crashes or runs out of memory as\n"
    "  \"decoder_failed\". The model judges how a picture looks: it misses some,\n"
    "  is wrong on some ordinary pictures (see the README), and says nothing of\n"
    "  text or sound.\n"
    "  With --json, hits carry \"reason\" (\"keyword\" or \"content\"), content\n"
    "  hits \"kind\", \"status\", \"top_class\", \"score\", all five \"classes\",\n"
    "  unless the small model runs alone the \"network\" they come from (\"small\"\n"
    "  or \"mid\"), the small model's five under \"screen\" where it screened for\n"
    "  the midsized one and, for a video or an animation, \"frame_seconds\" or\n"
    "  \"frame_index\";\n"
    "  keyword hits that are pictures their \"content\"; --content-all adds a\n"
    "  {\"type\":\"checked\"} record for every other picture and video; the\n"
    "  summary gets \"content\", with \"skipped_by_reason\".\n"
    "  同时识别图片和视频内容 (不看文件名). 小模型初筛, 得分较高的图片再由中型模型\n"
    "  复核并以其结果为准. 色情和成人动漫的概率之和达到阈值时,\n"
    "  输出 \"发现可疑内容:路径 (Porn 93%)\". 视频和动图取均匀分布的若干帧, 动图按\n"
    "  浏览器的显示方式合成每一帧. 小于 64x64 或无法解码的文件计为跳过.\n"
    "  解码在独立的工作进程中进行, 时间和内存有限: 超时的文件计为 timed_out,\n"
    "  解码程序崩溃或内存不足的文件计为 decoder_failed.\n"
    "\n"
    "Results store / 结果库:\n"
    "  A scan with --content (or given --store) keeps its verdicts in an SQLite\n"
    "  file, by default $XDG_DATA_HOME/quillane/results.sqlite (else\n"
    "  ~/.local/share/quillane/) on Linux and %LOCALAPPDATA%\\Quillane\\\n"
    "  results.sqlite on Windows, readable by its owner only. A file met again\n"
    "  unchanged (same device and inode, size and modification time, and the\n"
    "  same models) is not classified again. --dismiss FILE... records that the\n"
    "  content of each FILE is not explicit: its SHA-256 is kept, and the same\n"
    "  bytes, under any name, are no more listed as a content hit but counted as\n"
    "  \"dismissed\" in the summary (with --content-all, a {\"type\":\"dismissed\"}\n"
    "  record). A keyword hit stays a keyword hit. --forget FILE... takes a\n"
    "  decision back, --list-decisions lists them (date, SHA-256, path). Deleting\n"
    "  the file clears the store; --no-store scans without it.\n"
    "  使用 --content (或 --store) 的扫描把识别结果保存在 SQLite 文件中, 未改变的\n"
    "  文件不再重新识别. --dismiss 文件... 记录这些文件的内容并非色情 (按 SHA-256),\n"
    "  相同内容以后不再列为可疑内容; --forget 撤销, --list-decisions 列出.\n"
    "  删除该文件即可清空; --no-store 不使用结果库.\n"
    "\n";
// Windows has links and junctions but no kernel file systems in its folders.
#ifdef _WIN32
constexpr const char* kFolderWalk =
    "Folders / 文件夹:\n"
    "  Symbolic links and junctions to folders are followed (not with --no-follow),\n"
    "  but each folder is entered once per run, also across the FOLDERs given,\n"
    "  under the first path that reaches it. A folder below FOLDER that cannot be\n"
    "  listed is passed over with a warning on stderr, and counted in the summary.\n"
    "  指向文件夹的符号链接和联接会被跟随 (使用 --no-follow 时不跟随), 但每个文件夹\n"
    "  只进入一次. 无法读取的子文件夹会被跳过, 并在标准错误输出警告.\n";
#else
// Goes between the common footer, which ends in a blank line, and kExitHelp, which starts with
// one. Passing over applies to folders met on the way down: a FOLDER from the command line that
// cannot be listed stops the program in Run.cpp's CheckFolders, before the scan.
constexpr const char* kFolderWalk =
    "Folders / 文件夹:\n"
    "  Links to folders are followed (not with --no-follow), but each folder is\n"
    "  entered once per run, also across the FOLDERs given, under the first path\n"
    "  that reaches it. The kernel's own file systems (proc, sysfs, cgroup,\n"
    "  debugfs, ...) are not entered. A folder below FOLDER that cannot be listed\n"
    "  is passed over with a warning on stderr, and counted in the summary.\n"
    "  指向文件夹的链接会被跟随 (使用 --no-follow 时不跟随), 但每个文件夹只进入一次.\n"
    "  不进入内核的虚拟文件系统 (proc, sysfs 等). 无法读取的子文件夹会被跳过,\n"
    "  并在标准错误输出警告.\n";
#endif

// Outcome in Run.cpp looks at the hits first, so a scan with 2 hits and 1 unlisted folder ends
// with 1; status 3 is left for scans without hits.
constexpr const char* kExitHelp =
    "\n"
    "Exit status / 退出码:\n"
    "  0    nothing found / 未发现可疑文件\n"
    "  1    suspicious files found / 发现可疑文件\n"
    "  2    error: bad command line, keyword file missing or unreadable, folder that\n"
    "       does not exist or cannot be listed, output that cannot be written\n"
    "       错误: 选项无效, 关键词文件不存在或无法读取, 文件夹不存在或无法读取,\n"
    "       无法写出结果\n"
    "  3    nothing found, but some folders below could not be listed (see the\n"
    "       warnings) / 未发现可疑文件, 但有子文件夹无法读取\n";

// Gives the help its numbers from the constants themselves, so the text follows when one changes.
// Rounding to two decimals hides that a float holds 0.3 inexactly: 0.3f comes out as "0.30".
std::string ThresholdText(float threshold) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", threshold);
  return text;
}

// The threshold is a decimal number (-0.5, 1, .7, 7e-1). nan and inf are refused with every
// other text: nan compares false with every score and would turn every content hit off. The
// range is checked next.
std::string NotADecimalNumber(std::string& text) {
  // Static, so the expression is compiled on the first call and kept. One branch takes digits with
  // an optional point ("1", "1.", "0.75"), the other a point that digits must follow (".7"), so a
  // lone "." is refused.
  static const std::regex kDecimal(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  // regex_match wants the whole text to fit, so "0.5x" fails too. To CLI11 an empty result from a
  // validator means accepted, and any other text is the error message.
  return std::regex_match(text, kDecimal) ? std::string() : "not a number: '" + text + "'";
}

// Used twice: as the test of --content-network during the parse and for the conversion after it,
// so the two cannot disagree. A new network has to be added to this list, or its name is refused.
std::optional<ContentNetworks> NetworksNamed(std::string_view name) {
  for (const ContentNetworks networks :
       {ContentNetworks::Small, ContentNetworks::Mid, ContentNetworks::Both})
    if (name == ContentNetworksName(networks)) return networks;
  return std::nullopt;
}

// Help and version go to stdout, through the console writer so that a Windows console shows
// the Chinese whatever its code page. A failure to write them is an error like any other, but
// a reader that went away (a pipe into head) is not.
ExitCode Written(std::string_view text) {
  // errno means something only after a failed write, and the short circuit sees to that order.
  // Success gives kNothingFound, so --help ends with the same status as a scan without hits.
  if (WriteAllText(fileno(stdout), text) || errno == EPIPE) return kNothingFound;
  PrintError(std::string("cannot write to standard output: ") + std::strerror(errno));
  return kScanError;
}

}  // namespace

// Returns the options to run with, or an exit code when the run is already over: after help,
// version or an error. Run tells the two apart with get_if. The options and the three locals are
// declared before the app because it keeps references to them, and the parse writes through those.
std::variant<ScanOptions, ExitCode> ParseScanOptions(int argc, char** argv) {
  ScanOptions options;
  std::string networkName(ContentNetworksName(kDefaultContentNetworks));
  bool noProgress = false;
  bool noFollow = false;
  CLI::App app(kDescription, "quillane-scan");
  app.get_formatter()->column_width(kOptionColumn);
  app.footer(std::string(kFooter) + kFolderWalk + kExitHelp + kStopStatus);
  app.set_help_flag("-h,--help", "Show this help and exit / 显示帮助");
  app.set_version_flag("--version", QUILLANE_VERSION_TEXT, "Show the version and exit / 显示版本");
  // Not marked as required, because CLI11 would then refuse --dismiss, --forget and
  // --list-decisions, which go without a FOLDER. The tests after the parse settle it.
  app.add_option("FOLDER", options.folders,
                 "Folders to scan, with all folders below\n"
                 "要扫描的文件夹");
  auto* database = app.add_option("--database", options.database,
                                  "Encrypted keyword file to use instead of the one\n"
                                  "beside the program / 指定关键词库文件");
  // An exclusion works both ways in CLI11, so giving --database and --keywords together is an
  // error whichever comes first.
  app.add_option("--keywords", options.keywordList,
                 "Plain UTF-8 keyword list, one keyword per line, taken\n"
                 "as it stands: blank lines are empty keywords and '#'\n"
                 "is an ordinary character (unlike the commented list\n"
                 "quillane-sigtool build reads)\n"
                 "纯文本关键词列表 (UTF-8, 每行一个, 原样使用)")
      ->excludes(database);
  app.add_flag("--json", options.json,
               "Write JSON Lines to stdout\n"
               "以 JSON Lines 格式输出");
  app.add_flag("--no-progress", noProgress,
               "No progress line on stderr, even on a terminal\n"
               "不显示进度行");
  // hardware_concurrency may return 0 when the number is unknown; one thread then remains. The
  // value is set before the parse, which leaves it in place when -j is absent. The check for 1 to
  // 256 applies to a number given on the command line, not to this default. Scan in Run.cpp may
  // lower either one, to suit the limit on open files, the address space and the content check.
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  // The empty description on the range keeps CLI11 from adding its own text to the "N" in the
  // help.
  app.add_option("-j,--jobs", options.jobs,
                 "Threads that walk the folders (default: the number of\n"
                 "processors; at most 15 with --content, to stay within\n"
                 "1.5 GiB); the output is the same for any number\n"
                 "并行扫描的线程数, 输出与单线程相同")
      ->check(CLI::Range(1, 256).description(""))
      ->type_name("N");
#ifdef _WIN32
  app.add_flag("--one-file-system", options.oneFileSystem,
               "Stay on the volume of each FOLDER: no other drive\n"
               "or volume mounted in a folder / 不进入其他卷");
  app.add_flag("--no-follow", noFollow,
               "Do not enter symbolic links or junctions to folders\n"
               "below each FOLDER (nor examine them as files); a\n"
               "FOLDER that is a link is still entered\n"
               "不进入指向文件夹的链接和联接 (命令行给出的文件夹除外)");
#else
  app.add_flag("--one-file-system", options.oneFileSystem,
               "Stay on the file system of each FOLDER, as find -xdev\n"
               "does / 不进入其他文件系统");
  // The flag says the opposite of the field it ends up in, so it goes to a local and is turned
  // round after the parse, as --no-progress is.
  app.add_flag("--no-follow", noFollow,
               "Do not enter links to folders below each FOLDER (nor\n"
               "examine them as files), as find does by default; a\n"
               "FOLDER that is a link is still entered\n"
               "不进入指向文件夹的链接 (命令行给出的文件夹除外)");
#endif
  app.add_flag("--archives", options.archives,
               "Also read archives (zip, 7z, rar, tar, compressed tar)\n"
               "and torrent files, whatever their names, and test the\n"
               "names inside them as files (see below)\n"
               "同时检查压缩包和种子文件内的文件名 (见下文)");
  // The pointer is kept for the options that tune the check: through needs(), giving one of them
  // without --content is a usage error and not a setting silently ignored. This flag therefore has
  // to be added before them.
  auto* content = app.add_flag("--content", options.content,
                               "Also classify every picture and video, whatever its\n"
                               "name, and list those that look explicit (see below)\n"
                               "同时识别图片和视频内容, 列出疑似色情的文件");
  // The checks run in the order they are added: "-0.5" is a decimal number, passes the first and
  // is stopped by the range, while "nan" is stopped by the first. Both ends, 0 and 1, are allowed.
  app.add_option("--content-threshold", options.contentThreshold,
                 "Score from which a picture is listed, 0 to 1 (default\n" +
                     ThresholdText(kDefaultContentThreshold) + ") / 判定阈值")
      ->check(CLI::Validator(NotADecimalNumber, ""))
      ->check(CLI::Range(0.0f, 1.0f).description(""))
      ->type_name("X")
      ->needs(content);
  // get_option throws when the name is not registered, and this call stands outside the try below,
  // so --json has to be added earlier in this function.
  auto* json = app.get_option("--json");
  // Needs both flags: the content check to produce the verdicts, and --json because Scan hands
  // this setting to JsonHitWriter and not to PlainHitWriter.
  app.add_flag("--content-all", options.contentAll,
               "With --json, a record for every picture and video\n"
               "checked, hit or not / 输出每个识别过的文件")
      ->needs(content)
      ->needs(json);
  // Stays empty when not given, and Scan then takes DefaultContentModelPath(). Whether the model
  // can be loaded shows when Scan sets up the content check, not here.
  app.add_option("--content-model", options.contentModel,
                 "The small model's model.json, instead of the one beside\n"
                 "the program / 指定识别模型")
      ->needs(content);
  // Read as text into networkName, which starts out as the default's name, and made a
  // ContentNetworks after the parse. The check is what lets that conversion go without an error
  // path.
  app.add_option("--content-network", networkName,
                 "The networks that classify: small, mid (the midsized\n"
                 "one) or both (default: the small one screens, the\n"
                 "midsized one decides from a score of " +
                     ThresholdText(kContentScreenLevel) +
                     ")\n"
                     "识别所用的模型: small (小), mid (中) 或 both (两者)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            return NetworksNamed(text) ? std::string() : "not small, mid or both: '" + text + "'";
          },
          "", ""))
      ->type_name("small|mid|both")
      ->needs(content);
  app.add_option("--content-mid-model", options.contentMidModel,
                 "The midsized model's model.json, instead of the one in\n"
                 "content-model/mid beside the program / 指定中型识别模型")
      ->needs(content);
  app.add_option("--content-timeout", options.contentTimeout,
                 "Seconds a picture or video may take to decode before\n"
                 "it is skipped as timed_out (default 10 for a picture,\n"
                 "30 for a video) / 每个文件的解码时限 (秒)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            // The parsed value is not handed to validators: the text is read again.
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // strtod leaves end at the start when it reads no number, and short of the terminator
            // when something follows, as in "10s". isfinite refuses nan, inf and overflow such as
            // "1e999". Zero is refused, but tiny values pass: Run.cpp rounds up to whole
            // milliseconds, so 0.0001 becomes 1 ms and not 0.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
                seconds > kLongestContentTimeout)
              return "not a number of seconds from 0 to " +
                     std::to_string(static_cast<int>(kLongestContentTimeout)) + ": " + text;
            return {};
          },
          "", ""))
      ->type_name("SECONDS")
      ->needs(content);
  // The help and the check take the upper limit from the same constant, so changing it changes
  // both.
  app.add_option("--content-frames", options.contentFrames,
                 "Frames of a video or an animation judged, spread over\n"
                 "its length, 1 to " +
                     std::to_string(decode_message::kMostFrames) + " (default " +
                     std::to_string(kDefaultContentFrames) +
                     "; time grows with them)\n"
                     "每个视频或动画识别的帧数")
      ->check(CLI::Range(1, decode_message::kMostFrames).description(""))
      ->type_name("N")
      ->needs(content);
  // Stays empty when not given, and Run.cpp then uses DefaultResultsStorePath(). The pointer is
  // kept so that --no-store can exclude this option.
  auto* store = app.add_option("--store", options.store,
                               "The results store to use instead of the user's own\n"
                               "(see below) / 指定结果库文件")
                    ->type_name("FILE");
  app.add_flag("--no-store", options.noStore,
               "Keep and read no results: every picture is classified\n"
               "anew and no decision applies / 不使用结果库")
      ->excludes(store);
  // expected(1, -1) asks for at least one FILE and sets no upper limit, so the words up to the
  // next option are taken as files: in "--dismiss a.jpg /home" the folder becomes a second FILE,
  // not a FOLDER.
  auto* dismiss = app.add_option("--dismiss", options.dismiss,
                                 "Record that the content of each FILE is not explicit,\n"
                                 "and scan nothing / 记录这些文件的内容并非色情")
                      ->type_name("FILE...")
                      ->expected(1, -1);
  // May be combined with --dismiss. Decide in Run.cpp records the dismissals first, so a file
  // named in both ends up without a decision when both steps succeed.
  auto* forget = app.add_option("--forget", options.forget,
                                "Take back the decision on each FILE's content, and\n"
                                "scan nothing / 撤销对这些文件的决定")
                     ->type_name("FILE...")
                     ->expected(1, -1);
  // Decide prints the list after carrying out any --dismiss and --forget of the same command, so
  // their effect already shows in it.
  app.add_flag("--list-decisions", options.listDecisions,
               "List the decisions (date, SHA-256, path when decided),\n"
               "and scan nothing / 列出已记录的决定");
  // Decisions live in the store, so these options cannot work without one. Excluding by name looks
  // the option up at once, which is why --no-store has to be added first.
  for (CLI::Option* decision : {dismiss, forget}) decision->excludes("--no-store");
  // Looked up by name because no pointer to this flag was kept.
  app.get_option("--list-decisions")->excludes("--no-store");

  // CLI11 reports help and version as exceptions that derive from ParseError, so their handlers
  // must come before the general one; otherwise --help would be printed as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return Written(app.help());
  } catch (const CLI::CallForVersion& version) {
    return Written(std::string("quillane-scan ") + version.what() + "\n");
  } catch (const CLI::ParseError& error) {
    // CLI11 has a number of its own for each kind of parse error; they are dropped in favour of
    // the one error status the help documents.
    PrintUsageError(error.what());
    return kScanError;
  }
  // FOLDER is needed to scan, and taken by nothing else.
  if (options.DecidesOnly() && !options.folders.empty()) {
    // Reached when a FOLDER stands before the option, as in "/home --dismiss a.jpg". It is refused
    // and not ignored, since the run would otherwise look like a scan of that folder.
    PrintUsageError(
        "--dismiss, --forget and --list-decisions scan nothing: no FOLDER goes with "
        "them");
    return kScanError;
  }
  if (!options.DecidesOnly() && options.folders.empty()) {
    PrintUsageError("FOLDER is required");
    return kScanError;
  }
  // Dereferenced without a test: a name from the command line has passed this same lookup as a
  // validator, and the default's name came from ContentNetworksName.
  options.contentNetworks = *NetworksNamed(networkName);
  // This is permission, not a promise: Scan also wants stderr to be a terminal before it draws the
  // line.
  options.progress = !noProgress;
  options.followLinks = !noFollow;
  return options;
}

}  // namespace quillane
