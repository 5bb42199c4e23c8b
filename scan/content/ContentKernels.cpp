// Compiled once per processor level, with -march and QUILLANE_KERNELS_FOR naming the level's
// table, and Eigen's namespace renamed per level so that no template instance of one level can
// stand in for the other's at link time. Helpers have internal linkage for the same reason.

#include "ContentKernels.h"

#include <Eigen/Core>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#ifndef QUILLANE_KERNELS_FOR
#error "QUILLANE_KERNELS_FOR names the table this build of the kernels defines"
#endif

namespace quillane {
namespace {

using RowMajorMatrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstMatrixMap = Eigen::Map<const RowMajorMatrix>;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

inline float Clamped(float value, Clamp clamp) {
  value = value < clamp.low ? clamp.low : value;
  return value > clamp.high ? clamp.high : value;
}

// Adds each row's bias and clamps: the product leaves rows of `area` values.
void FinishRows(const float* bias, int rows, int area, Clamp clamp, float* out) {
  for (int r = 0; r < rows; ++r) {
    float* row = out + static_cast<size_t>(r) * area;
    const float b = bias[r];
    for (int p = 0; p < area; ++p) row[p] = Clamped(row[p] + b, clamp);
  }
}

// The products' own micro-kernel: a tile of kTileRows output channels by up to two vectors of
// positions held in registers over the whole depth, each step one row of the input (loaded
// as it lies, channels first) times one broadcast weight per channel; the bias goes in first
// and the clamp last, so each output value is written once.
#if defined(__AVX2__)
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;
#endif
using Vector = float __attribute__((vector_size(kLanes * sizeof(float))));
constexpr int kTileRows = 6;
// The panel, and without AVX2 the spread weights with room to align them.
#if defined(__AVX2__)
static_assert(kLanes <= kProductScratchPerInput);
#else
static_assert(kLanes + (kTileRows + 1) * kLanes <= kProductScratchPerInput);
#endif

// Unaligned: a map's rows start anywhere.
inline Vector Load(const float* p) {
  Vector v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(float* p, Vector v) { std::memcpy(p, &v, sizeof v); }

// Where a tile reads its weights. With AVX2 a broadcast from memory is one load, so the
// weights are read where they lie, w[r·depth + k]. SSE has no such broadcast: each block's
// weights are spread into whole vectors first, so that a multiply reads its operand from
// memory instead of spending a shuffle per weight and depth step.
struct RowWeights {
  const float* w;
  size_t depth;
  float At(int r, int k) const { return w[r * depth + k]; }
};
template <int Rows>
struct SpreadWeights {
  const Vector* w;
  Vector At(int r, int k) const { return w[static_cast<size_t>(k) * Rows + r]; }
};

// `x` is the tile's first column of the input, rows `xStride` apart; `out` its first output.
template <int Rows, int Vectors, typename Weights>
void ProductTile(const Weights& weights, int depth, const float* x, size_t xStride,
                 const float* bias, Clamp clamp, bool clamps, float* out, size_t outStride) {
  Vector sum[Rows][Vectors];
  for (int r = 0; r < Rows; ++r)
    for (int v = 0; v < Vectors; ++v) sum[r][v] = Vector{} + bias[r];
  for (int k = 0; k < depth; ++k, x += xStride) {
    Vector input[Vectors];
    for (int v = 0; v < Vectors; ++v) input[v] = Load(x + v * kLanes);
    for (int r = 0; r < Rows; ++r) {
      const auto weight = weights.At(r, k);
      for (int v = 0; v < Vectors; ++v) sum[r][v] += weight * input[v];
    }
  }
  const Vector low = Vector{} + clamp.low, high = Vector{} + clamp.high;
  for (int r = 0; r < Rows; ++r)
    for (int v = 0; v < Vectors; ++v) {
      Vector value = sum[r][v];
      if (clamps) {
        value = value < low ? low : value;
        value = value > high ? high : value;
      }
      Store(out + static_cast<size_t>(r) * outStride + v * kLanes, value);
    }
}

// What a product reads besides its operands: the input's last columns, fewer than a vector,
// copied to `panel` with zeros after them; the weights spread for SSE.
struct ProductScratch {
  const float* panel;
  float* spread;
};

// Rows output channels over every column, two vectors at a time, then one, then the panel.
template <int Rows>
void ProductBlock(const float* w, int depth, const float* in, int area, const float* bias,
                  Clamp clamp, bool clamps, const ProductScratch& scratch, float* out) {
#if defined(__AVX2__)
  const RowWeights weights{w, static_cast<size_t>(depth)};
#else
  Vector* spread = reinterpret_cast<Vector*>(scratch.spread);
  for (int k = 0; k < depth; ++k)
    for (int r = 0; r < Rows; ++r)
      spread[static_cast<size_t>(k) * Rows + r] = Vector{} + w[static_cast<size_t>(r) * depth + k];
  const SpreadWeights<Rows> weights{spread};
#endif
  const int pairs = area / (2 * kLanes) * (2 * kLanes);
  const int whole = area / kLanes * kLanes;
  for (int p = 0; p < pairs; p += 2 * kLanes)
    ProductTile<Rows, 2>(weights, depth, in + p, area, bias, clamp, clamps, out + p, area);
  if (whole > pairs)
    ProductTile<Rows, 1>(weights, depth, in + pairs, area, bias, clamp, clamps, out + pairs, area);
  if (whole == area) return;
  float partial[Rows * kLanes];
  ProductTile<Rows, 1>(weights, depth, scratch.panel, kLanes, bias, clamp, clamps, partial, kLanes);
  for (int r = 0; r < Rows; ++r)
    std::copy_n(partial + r * kLanes, area - whole, out + static_cast<size_t>(r) * area + whole);
}

// out[o][p] = clamp(bias[o] + Σi w[o][i]·in[i][p]), `area` positions to a row, in blocks of
// kTileRows output channels; `scratch` holds depth·kProductScratchPerInput floats.
void Product(const float* w, int rows, int depth, const float* in, int area, const float* bias,
             Clamp clamp, float* scratch, float* out) {
  const bool clamps = !(clamp.low == -kNoLimit && clamp.high == kNoLimit);
  const int whole = area / kLanes * kLanes;
  const int left = area - whole;
  float* panel = scratch;
  if (left > 0)
    for (int k = 0; k < depth; ++k) {
      float* row = panel + static_cast<size_t>(k) * kLanes;
      std::copy_n(in + static_cast<size_t>(k) * area + whole, left, row);
      std::fill(row + left, row + kLanes, 0.0f);
    }
  // Vectors read as operands must be aligned.
  const uintptr_t after = reinterpret_cast<uintptr_t>(panel + static_cast<size_t>(depth) * kLanes);
  const ProductScratch parts{panel, reinterpret_cast<float*>((after + sizeof(Vector) - 1) /
                                                             sizeof(Vector) * sizeof(Vector))};
  int r = 0;
  const auto block = [&](auto count) {
    ProductBlock<decltype(count)::value>(w + static_cast<size_t>(r) * depth, depth, in, area,
                                         bias + r, clamp, clamps, parts,
                                         out + static_cast<size_t>(r) * area);
  };
  for (; r + kTileRows <= rows; r += kTileRows) block(std::integral_constant<int, kTileRows>{});
  switch (rows - r) {
    case 5:
      block(std::integral_constant<int, 5>{});
      break;
    case 4:
      block(std::integral_constant<int, 4>{});
      break;
    case 3:
      block(std::integral_constant<int, 3>{});
      break;
    case 2:
      block(std::integral_constant<int, 2>{});
      break;
    case 1:
      block(std::integral_constant<int, 1>{});
      break;
    default:
      break;
  }
}

void Pointwise(const float* in, int inChannels, int area, const float* w, const float* bias,
               int outChannels, Clamp clamp, float* scratch, float* out) {
  Product(w, outChannels, inChannels, in, area, bias, clamp, scratch, out);
}

// Row `row` of the im2col matrix: input columns ox·Stride + shift over [first, end), zero
// elsewhere.
template <int Stride>
void GatherColumns(const float* source, int shift, int first, int end, int width, float* row) {
  std::fill(row, row + first, 0.0f);
  for (int ox = first; ox < end; ++ox) row[ox] = source[ox * Stride + shift];
  std::fill(row + end, row + width, 0.0f);
}

void Convolution(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                 Clamp clamp, float* scratch, float* out) {
  const int area = s.outHeight * s.outWidth;
  float* column = scratch;
  for (int c = 0; c < s.inChannels; ++c) {
    const float* plane = in + static_cast<size_t>(c) * s.inHeight * s.inWidth;
    for (int ky = 0; ky < s.kernel; ++ky) {
      for (int kx = 0; kx < s.kernel; ++kx, column += area) {
        // The output columns whose input column lies inside the picture.
        const int shift = kx - s.padLeft;
        const int last = s.inWidth - 1 - shift;
        const int end = last < 0 ? 0 : std::min(s.outWidth, last / s.stride + 1);
        const int first = std::min(end, shift >= 0 ? 0 : (-shift + s.stride - 1) / s.stride);
        for (int oy = 0; oy < s.outHeight; ++oy) {
          const int iy = oy * s.stride - s.padTop + ky;
          float* row = column + static_cast<size_t>(oy) * s.outWidth;
          if (iy < 0 || iy >= s.inHeight) {
            std::fill(row, row + s.outWidth, 0.0f);
            continue;
          }
          const float* source = plane + static_cast<size_t>(iy) * s.inWidth;
          if (s.stride == 1) {
            GatherColumns<1>(source, shift, first, end, s.outWidth, row);
          } else {
            GatherColumns<2>(source, shift, first, end, s.outWidth, row);
          }
        }
      }
    }
  }
  const int depth = s.inChannels * s.kernel * s.kernel;
  Product(w, s.outChannels, depth, scratch, area, bias, clamp,
          scratch + static_cast<size_t>(depth) * area, out);
}

// Depthwise planes are worked on whole, as one long run of positions, so that the loops
// vectorise even on 7×7 maps: each channel is copied into a zero-bordered plane, every tap
// is then a fixed offset into it, and the few positions that fall in the border columns are
// computed and dropped.

// Zero-bordered input row r (padded coordinates) of `width` floats.
void PaddedRow(const ConvolutionShape& s, const float* plane, int r, int width, float* row) {
  const int iy = r - s.padTop;
  const int first = std::min(s.padLeft, width);
  const int end = std::min(width, s.inWidth + s.padLeft);
  if (iy < 0 || iy >= s.inHeight || end <= first) {
    std::fill(row, row + width, 0.0f);
    return;
  }
  std::fill(row, row + first, 0.0f);
  std::copy_n(plane + static_cast<size_t>(iy) * s.inWidth, end - first, row + first);
  std::fill(row + end, row + width, 0.0f);
}

// Writes `rows` rows of `width` values each from a run of pitch `pitch`.
void StoreRows(const float* run, int rows, int width, int pitch, float* out) {
  for (int y = 0; y < rows; ++y)
    std::copy_n(run + static_cast<size_t>(y) * pitch, width, out + static_cast<size_t>(y) * width);
}

// out[t] = clamp(bias + Σ k[j]·source[j][t]) over a run of `count` positions.
inline void NineTaps(const float* const* source, const float* k, float bias, Clamp clamp, int count,
                     float* __restrict run) {
  const float* __restrict s0 = source[0];
  const float* __restrict s1 = source[1];
  const float* __restrict s2 = source[2];
  const float* __restrict s3 = source[3];
  const float* __restrict s4 = source[4];
  const float* __restrict s5 = source[5];
  const float* __restrict s6 = source[6];
  const float* __restrict s7 = source[7];
  const float* __restrict s8 = source[8];
  const float k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3], k4 = k[4], k5 = k[5], k6 = k[6],
              k7 = k[7], k8 = k[8];
  for (int t = 0; t < count; ++t) {
    float sum = bias + k0 * s0[t] + k1 * s1[t] + k2 * s2[t];
    sum += k3 * s3[t] + k4 * s4[t] + k5 * s5[t];
    sum += k6 * s6[t] + k7 * s7[t] + k8 * s8[t];
    run[t] = Clamped(sum, clamp);
  }
}

// Stride 1: one padded plane of pitch outWidth + 2; tap (ky, kx) is offset ky·pitch + kx.
void DepthwiseStride1(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                      Clamp clamp, float* scratch, float* out) {
  const int pitch = s.outWidth + 2;
  const int rows = s.outHeight + 2;
  float* padded = scratch;
  float* run = padded + static_cast<size_t>(rows) * pitch;
  const int count = (s.outHeight - 1) * pitch + s.outWidth;
  const size_t inArea = static_cast<size_t>(s.inHeight) * s.inWidth;
  const size_t outArea = static_cast<size_t>(s.outHeight) * s.outWidth;
  for (int c = 0; c < s.inChannels; ++c) {
    for (int r = 0; r < rows; ++r)
      PaddedRow(s, in + c * inArea, r, pitch, padded + static_cast<size_t>(r) * pitch);
    const float* source[9];
    for (int ky = 0; ky < 3; ++ky)
      for (int kx = 0; kx < 3; ++kx) source[ky * 3 + kx] = padded + ky * pitch + kx;
    NineTaps(source, w + c * 9, bias[c], clamp, count, run);
    StoreRows(run, s.outHeight, s.outWidth, pitch, out + c * outArea);
  }
}

// Stride 2: the padded plane split by row and column parity into four planes of pitch
// outWidth + 1, where tap (ky, kx) is again a fixed offset: even rows serve ky 0 and 2 (one
// row lower), odd rows ky 1; even columns kx 0 and 2, odd columns kx 1.
void DepthwiseStride2(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                      Clamp clamp, float* scratch, float* out) {
  const int pitch = s.outWidth + 1;
  const int rows = s.outHeight + 1;
  const size_t quarter = static_cast<size_t>(rows) * pitch;
  float* parts[2][2] = {{scratch, scratch + quarter},
                        {scratch + 2 * quarter, scratch + 3 * quarter}};
  float* run = scratch + 4 * quarter;
  float* row = run + static_cast<size_t>(s.outHeight) * pitch;  // 2·pitch floats
  const int count = (s.outHeight - 1) * pitch + s.outWidth;
  const size_t inArea = static_cast<size_t>(s.inHeight) * s.inWidth;
  const size_t outArea = static_cast<size_t>(s.outHeight) * s.outWidth;
  for (int c = 0; c < s.inChannels; ++c) {
    for (int r = 0; r < 2 * rows; ++r) {
      PaddedRow(s, in + c * inArea, r, 2 * pitch, row);
      float* even = parts[r & 1][0] + static_cast<size_t>(r >> 1) * pitch;
      float* odd = parts[r & 1][1] + static_cast<size_t>(r >> 1) * pitch;
      for (int m = 0; m < pitch; ++m) {
        even[m] = row[2 * m];
        odd[m] = row[2 * m + 1];
      }
    }
    const float* source[9] = {parts[0][0],         parts[0][1],         parts[0][0] + 1,
                              parts[1][0],         parts[1][1],         parts[1][0] + 1,
                              parts[0][0] + pitch, parts[0][1] + pitch, parts[0][0] + pitch + 1};
    NineTaps(source, w + c * 9, bias[c], clamp, count, run);
    StoreRows(run, s.outHeight, s.outWidth, pitch, out + c * outArea);
  }
}

void Depthwise3x3(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                  Clamp clamp, float* scratch, float* out) {
  if (s.stride == 1) {
    DepthwiseStride1(s, in, w, bias, clamp, scratch, out);
  } else {
    DepthwiseStride2(s, in, w, bias, clamp, scratch, out);
  }
}

void ExpandedDepthwise3x3(const ConvolutionShape& e, const float* in, const float* we,
                          const float* be, Clamp ce, const ConvolutionShape& d, const float* w,
                          const float* bias, Clamp clamp, float* scratch, float* out) {
  const int area = e.inHeight * e.inWidth;
  const int group = ExpansionGroup(e.outChannels, area);
  float* maps = scratch;
  float* productScratch = maps + static_cast<size_t>(group) * area;
  float* depthwiseScratch =
      productScratch + static_cast<size_t>(e.inChannels) * kProductScratchPerInput;
  const size_t outArea = static_cast<size_t>(d.outHeight) * d.outWidth;
  for (int first = 0; first < e.outChannels; first += group) {
    const int count = std::min(group, e.outChannels - first);
    Product(we + static_cast<size_t>(first) * e.inChannels, count, e.inChannels, in, area,
            be + first, ce, productScratch, maps);
    ConvolutionShape part = d;
    part.inChannels = part.outChannels = count;
    Depthwise3x3(part, maps, w + static_cast<size_t>(first) * 9, bias + first, clamp,
                 depthwiseScratch, out + first * outArea);
  }
}

void Add(const float* a, const float* b, size_t count, float* out) {
  for (size_t i = 0; i < count; ++i) out[i] = a[i] + b[i];
}

void AverageAll(const float* in, int channels, int area, float* out) {
  for (int c = 0; c < channels; ++c) {
    const float* plane = in + static_cast<size_t>(c) * area;
    double sum = 0.0;  // as TensorFlow.js sums
    for (int p = 0; p < area; ++p) sum += plane[p];
    out[c] = static_cast<float>(sum / area);
  }
}

void Dense(const float* in, int inputs, const float* w, const float* bias, int outputs, Clamp clamp,
           float* out) {
  Eigen::Map<Eigen::VectorXf>(out, outputs).noalias() =
      ConstMatrixMap(w, outputs, inputs) * Eigen::Map<const Eigen::VectorXf>(in, inputs);
  FinishRows(bias, outputs, 1, clamp, out);
}

constexpr ContentKernels kKernels = {Pointwise, Convolution, Depthwise3x3, ExpandedDepthwise3x3,
                                     Add,       AverageAll,  Dense};

}  // namespace

const ContentKernels& QUILLANE_KERNELS_FOR() { return kKernels; }

}  // namespace quillane
