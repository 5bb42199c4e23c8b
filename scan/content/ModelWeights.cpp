/*
 * Turns the weights manifest of a model into named float tensors. ReadWeights takes the groups in
 * order, joins the files of a group into one run of bytes and walks its weight entries with a
 * running offset. For each entry ValueCount checks the shape, EncodingOf finds the stored width
 * and scaling, and Decode makes the floats. The entries carry no offsets, so their order in the
 * manifest decides which bytes each gets. A fault is thrown as ModelError, and no partial result
 * is returned.
 */
#include "ModelWeights.h"

#include <cstring>

#include "ModelError.h"

namespace quillane {
namespace {

using nlohmann::json;

// Far above any tensor of the network, low enough that sizes never overflow.
constexpr int64_t kLargestTensorValues = int64_t{1} << 26;

// An empty shape is a scalar and counts 1; a zero side makes the count 0.
int64_t ValueCount(const json& shape, const std::string& where) {
  if (!shape.is_array()) throw ModelError(where + " has no shape");
  int64_t count = 1;
  for (const json& side : shape) {
    if (!side.is_number_integer() || side.get<int64_t>() < 0 ||
        side.get<int64_t>() > kLargestTensorValues)
      throw ModelError(where + " has a shape that is not a list of sizes");
    count *= side.get<int64_t>();
    // Checked after each side, not once at the end: count and side are both at most 2^26 before
    // the product, so it stays within 2^52 and cannot overflow int64_t.
    if (count > kLargestTensorValues) throw ModelError(where + " is too large");
  }
  return count;
}

// Bytes per stored value and the decoding of one, as TensorFlow.js decodes them: uint8 and
// uint16 values scaled in double precision, then rounded to float.
struct Encoding {
  int width = 4;
  double scale = 1, min = 0;
};

// The entry's own dtype is the type after decoding, so a quantised weight must say float32 too;
// the dtype inside quantization is the stored one and sets the width.
Encoding EncodingOf(const json& entry, const std::string& where) {
  if (!entry.contains("dtype") || entry["dtype"] != "float32")
    throw ModelError(where + " is not float32");
  Encoding encoding;
  if (!entry.contains("quantization")) return encoding;
  const json& q = entry["quantization"];
  if (!q.is_object() || !q.contains("dtype") || !q.contains("scale") || !q.contains("min") ||
      !q["scale"].is_number() || !q["min"].is_number())
    throw ModelError(where + " has a quantization without dtype, scale and min");
  if (q["dtype"] == "uint8") {
    encoding.width = 1;
  } else if (q["dtype"] == "uint16") {
    encoding.width = 2;
  } else {
    throw ModelError(where + " is quantised in a form this engine does not read");
  }
  encoding.scale = q["scale"].get<double>();
  encoding.min = q["min"].get<double>();
  return encoding;
}

// Reads count × width bytes without a bounds check, so the caller must have checked that they are
// there. With scale 0.5 and min -10, a stored uint8 of 128 becomes 128 × 0.5 - 10 = 54.
std::vector<float> Decode(const uint8_t* bytes, int64_t count, const Encoding& encoding) {
  std::vector<float> values(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    if (encoding.width == 4) {
      // Little-endian IEEE floats, as the browser writes them.
      const uint8_t* b = bytes + 4 * i;
      // The top byte is widened to uint32_t first, because shifting a value of 128 or more by 24
      // as an int would reach the sign bit.
      const uint32_t bits = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
      std::memcpy(&values[i], &bits, sizeof bits);
    } else {
      const uint32_t q = encoding.width == 1 ? bytes[i] : bytes[2 * i] | bytes[2 * i + 1] << 8;
      values[i] = static_cast<float>(q * encoding.scale + encoding.min);
    }
  }
  return values;
}

}  // namespace

// The colon is refused along with the separators because on Windows it can introduce a drive, as
// in C:name.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

std::string BesideModel(const std::string& modelPath, const std::string& fileName) {
  const size_t slash = modelPath.find_last_of("/\\");
  return slash == std::string::npos ? fileName : modelPath.substr(0, slash + 1) + fileName;
}

WeightTensors ReadWeights(const json& manifest, const std::string& modelPath,
                          const WeightsReader& read) {
  if (!manifest.is_array() || manifest.empty())
    throw ModelError(modelPath + ": no weights manifest");
  WeightTensors tensors;
  for (const json& group : manifest) {
    if (!group.is_object() || !group.contains("paths") || !group.contains("weights") ||
        !group["paths"].is_array() || !group["weights"].is_array() || group["paths"].empty())
      throw ModelError(modelPath + ": a weights group lacks its paths or weights");
    // A group's files are one run of bytes, split only for download.
    std::vector<uint8_t> bytes;
    std::string groupName;
    for (const json& path : group["paths"]) {
      if (!path.is_string() || !IsPlainFileName(path.get<std::string>()))
        throw ModelError(modelPath + ": a weights file is not named as a file beside it");
      std::vector<uint8_t> part;
      std::string error;
      if (!read(path.get<std::string>(), part, error)) throw ModelError(error);
      // Joining the parts before decoding lets a tensor begin in one file and end in the next.
      bytes.insert(bytes.end(), part.begin(), part.end());
      groupName += (groupName.empty() ? "" : ", ") + BesideModel(modelPath, path);
    }
    size_t offset = 0;
    for (const json& entry : group["weights"]) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        throw ModelError(modelPath + ": a weight has no name");
      const std::string name = entry["name"].get<std::string>();
      const std::string where = modelPath + ": weight '" + name + "'";
      // A missing shape is passed as null, which ValueCount refuses, so the loop that copies the
      // shape below can rely on a list of integers.
      const int64_t count = ValueCount(entry.contains("shape") ? entry["shape"] : json(), where);
      const Encoding encoding = EncodingOf(entry, where);
      const size_t size = static_cast<size_t>(count) * encoding.width;
      // The offset never passes the end of bytes, so this subtraction cannot wrap around.
      if (size > bytes.size() - offset)
        throw ModelError(groupName + ": holds " + std::to_string(bytes.size()) +
                         " bytes, too few for the weights " + modelPath + " lists");
      WeightTensor tensor;
      for (const json& side : entry["shape"]) tensor.shape.push_back(side.get<int64_t>());
      tensor.values = Decode(bytes.data() + offset, count, encoding);
      offset += size;
      // The map spans all groups, so a name repeated in a later group is refused as well.
      if (!tensors.emplace(name, std::move(tensor)).second)
        throw ModelError(where + " is listed twice");
    }
    // Left-over bytes mean that files and manifest disagree: a uint8 weight of shape [3, 3] takes
    // 9 bytes, so a group of 10 is refused.
    if (offset != bytes.size())
      throw ModelError(groupName + ": holds " + std::to_string(bytes.size()) + " bytes where " +
                       modelPath + " lists weights of " + std::to_string(offset));
  }
  return tensors;
}

}  // namespace quillane
