#include "TorrentNames.h"

#include <string_view>
#include <utility>

namespace quillane {
namespace {

// Deeper than any torrent's files list (four levels), shallow enough for any stack.
constexpr int kDeepestNesting = 32;
// More values than a torrent of a million files holds: each costs about a hundred bytes, so a
// file of two-byte values cannot make the reader hold fifty times its size.
constexpr size_t kMostValues = size_t{4} << 20;

// One bencoded value, its strings pointing into the input.
struct Value {
  enum class Kind { Integer, String, List, Dictionary } kind = Kind::Integer;
  std::string_view text;               // a string's bytes
  std::vector<Value> items;            // a list's values, a dictionary's values
  std::vector<std::string_view> keys;  // a dictionary's keys, beside its values

  const Value* Find(std::string_view key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  bool Read(Value& value, int depth) {
    if (depth > kDeepestNesting || at_ >= text_.size() || ++values_ > kMostValues) return false;
    const char first = text_[at_];
    if (first == 'i') return Integer(value);
    if (first >= '0' && first <= '9') {
      value.kind = Value::Kind::String;
      return String(value.text);
    }
    if (first != 'l' && first != 'd') return false;
    value.kind = first == 'l' ? Value::Kind::List : Value::Kind::Dictionary;
    ++at_;
    while (at_ < text_.size() && text_[at_] != 'e') {
      if (value.kind == Value::Kind::Dictionary) {
        std::string_view key;
        if (!String(key)) return false;
        value.keys.push_back(key);
      }
      value.items.emplace_back();
      if (!Read(value.items.back(), depth + 1)) return false;
    }
    if (at_ >= text_.size()) return false;
    ++at_;  // the 'e'
    return true;
  }

 private:
  bool Integer(Value& value) {
    value.kind = Value::Kind::Integer;
    const size_t end = text_.find('e', at_);
    if (end == std::string_view::npos) return false;
    std::string_view digits = text_.substr(at_ + 1, end - at_ - 1);
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 19) return false;
    for (const char c : digits)
      if (c < '0' || c > '9') return false;
    at_ = end + 1;
    return true;
  }

  // A length in decimal, a colon, then that many bytes: a length past the input's end is refused
  // before anything is taken for it.
  bool String(std::string_view& into) {
    size_t length = 0;
    size_t digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      if (++digits > 19) return false;
      length = length * 10 + static_cast<size_t>(text_[at_++] - '0');
    }
    if (digits == 0 || at_ >= text_.size() || text_[at_] != ':') return false;
    ++at_;
    if (length > text_.size() - at_) return false;
    into = text_.substr(at_, length);
    at_ += length;
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
  size_t values_ = 0;
};

// The value under `key`, else under `key` without its ".utf-8".
const Value* Preferred(const Value& dictionary, std::string_view utf8Key, std::string_view key) {
  const Value* value = dictionary.Find(utf8Key);
  return value ? value : dictionary.Find(key);
}

// A file's path: its list of components joined by '/'; none unless every component is a string.
std::optional<std::string> JoinedPath(const Value& path) {
  if (path.kind != Value::Kind::List) return std::nullopt;
  std::string joined;
  for (const Value& component : path.items) {
    if (component.kind != Value::Kind::String) return std::nullopt;
    if (!joined.empty()) joined += '/';
    joined.append(component.text);
  }
  return joined;
}

}  // namespace

std::optional<TorrentNames> ReadTorrentNames(std::span<const uint8_t> bytes) {
  Reader reader(bytes);
  Value root;
  if (!reader.Read(root, 0) || root.kind != Value::Kind::Dictionary) return std::nullopt;
  const Value* info = root.Find("info");
  if (info == nullptr || info->kind != Value::Kind::Dictionary) return std::nullopt;
  TorrentNames names;
  if (const Value* name = Preferred(*info, "name.utf-8", "name");
      name && name->kind == Value::Kind::String)
    names.name = std::string(name->text);
  const Value* files = info->Find("files");
  if (files == nullptr || files->kind != Value::Kind::List) return names;
  for (const Value& file : files->items) {
    if (file.kind != Value::Kind::Dictionary) continue;
    const Value* path = Preferred(file, "path.utf-8", "path");
    if (path == nullptr) continue;
    if (std::optional<std::string> joined = JoinedPath(*path)) names.files.push_back(*joined);
  }
  return names;
}

}  // namespace quillane
