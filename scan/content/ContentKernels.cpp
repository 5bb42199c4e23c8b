// Compiled once per processor level, with -march and QUILLANE_KERNELS_FOR naming the level's
// table, and Eigen's namespace renamed per level so that no template instance of one level can
// stand in for the other's at link time. Helpers have internal linkage for the same reason.

#include "ContentKernels.h"

#include <Eigen/Core>

#ifndef QUILLANE_KERNELS_FOR
#error "QUILLANE_KERNELS_FOR names the table this build of the kernels defines"
#endif

namespace quillane {
namespace {

using RowMajorMatrix = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstMatrixMap = Eigen::Map<const RowMajorMatrix>;
using MatrixMap = Eigen::Map<RowMajorMatrix>;

// With bounds 0 and 6, -2 gives 0, 4 stays and 7 gives 6.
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

// A 1×1 convolution is a matrix product: output plane r is the sum of the input planes weighted by
// row r of w. noalias lets Eigen write straight into out, so out must not overlap in or w.
void Pointwise(const float* in, int inChannels, int area, const float* w, const float* bias,
               int outChannels, Clamp clamp, float* out) {
  MatrixMap(out, outChannels, area).noalias() =
      ConstMatrixMap(w, outChannels, inChannels) * ConstMatrixMap(in, inChannels, area);
  FinishRows(bias, outChannels, area, clamp, out);
}

// Turns the convolution into one matrix product. Each input channel and kernel tap gets a row in
// scratch, holding the input value that tap sees at every output position; scratch therefore needs
// inChannels × kernel² × area floats. With 3 channels and a 3×3 kernel that is 27 rows.
void Convolution(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                 Clamp clamp, float* scratch, float* out) {
  const int area = s.outHeight * s.outWidth;
  float* column = scratch;
  for (int c = 0; c < s.inChannels; ++c) {
    const float* plane = in + static_cast<size_t>(c) * s.inHeight * s.inWidth;
    for (int ky = 0; ky < s.kernel; ++ky) {
      for (int kx = 0; kx < s.kernel; ++kx, column += area) {
        for (int oy = 0; oy < s.outHeight; ++oy) {
          const int iy = oy * s.stride - s.padTop + ky;
          float* row = column + static_cast<size_t>(oy) * s.outWidth;
          // Padding has to be written as zeros, not skipped: scratch may still hold values from an
          // earlier step.
          if (iy < 0 || iy >= s.inHeight) {
            for (int ox = 0; ox < s.outWidth; ++ox) row[ox] = 0.0f;
            continue;
          }
          const float* source = plane + static_cast<size_t>(iy) * s.inWidth;
          for (int ox = 0; ox < s.outWidth; ++ox) {
            const int ix = ox * s.stride - s.padLeft + kx;
            row[ox] = ix >= 0 && ix < s.inWidth ? source[ix] : 0.0f;
          }
        }
      }
    }
  }
  const int depth = s.inChannels * s.kernel * s.kernel;
  // The rows were filled by channel, then ky, then kx, so the weights of each output channel must
  // lie in that same order.
  MatrixMap(out, s.outChannels, area).noalias() =
      ConstMatrixMap(w, s.outChannels, depth) * ConstMatrixMap(scratch, depth, area);
  FinishRows(bias, s.outChannels, area, clamp, out);
}

// One output row of one channel: the three kernel rows over the valid input rows, each tap
// over the output columns whose input column lies inside the picture (the rest is padding).
template <int Stride>
void DepthwiseRow(const ConvolutionShape& s, const float* plane, const float* k, int oy,
                  float* row) {
  for (int ky = 0; ky < 3; ++ky) {
    const int iy = oy * Stride - s.padTop + ky;
    // A kernel row in the padding would add only zeros, so it can be left out.
    if (iy < 0 || iy >= s.inHeight) continue;
    const float* source = plane + static_cast<size_t>(iy) * s.inWidth;
    for (int kx = 0; kx < 3; ++kx) {
      const float weight = k[ky * 3 + kx];
      const int shift = kx - s.padLeft;  // ix = ox·Stride + shift
      // The first column with ix >= 0, that is -shift / Stride rounded up. With stride 2, padLeft
      // 1 and kx 0, shift is -1 and first is 1, which reads source[1].
      const int first = shift >= 0 ? 0 : (-shift + Stride - 1) / Stride;
      const int last = s.inWidth - 1 - shift;
      // One past the last column whose ix is inside the row. With inWidth 8, stride 2 and shift
      // -1, last is 8 and end is 5: column 4 reads source[7]. A negative last needs its own case,
      // since -1 / 2 truncates to 0 and would let in a column beyond the row.
      int end = last < 0 ? 0 : last / Stride + 1;
      if (end > s.outWidth) end = s.outWidth;
      for (int ox = first; ox < end; ++ox) row[ox] += weight * source[ox * Stride + shift];
    }
  }
}

// Filters each channel on its own with its nine weights, so there are as many output planes as
// input planes. Stride is a template argument so that the innermost loop is compiled for a fixed
// step.
template <int Stride>
void DepthwiseWithStride(const ConvolutionShape& s, const float* in, const float* w,
                         const float* bias, Clamp clamp, float* out) {
  const size_t inArea = static_cast<size_t>(s.inHeight) * s.inWidth;
  const size_t outArea = static_cast<size_t>(s.outHeight) * s.outWidth;
  for (int c = 0; c < s.inChannels; ++c) {
    const float* plane = in + c * inArea;
    const float* k = w + c * 9;
    for (int oy = 0; oy < s.outHeight; ++oy) {
      float* row = out + c * outArea + static_cast<size_t>(oy) * s.outWidth;
      // DepthwiseRow only adds to the row, so the bias must be in place first, and clamping has to
      // wait until all nine taps are in.
      for (int ox = 0; ox < s.outWidth; ++ox) row[ox] = bias[c];
      DepthwiseRow<Stride>(s, plane, k, oy, row);
      for (int ox = 0; ox < s.outWidth; ++ox) row[ox] = Clamped(row[ox], clamp);
    }
  }
}

void Depthwise3x3(const ConvolutionShape& s, const float* in, const float* w, const float* bias,
                  Clamp clamp, float* out) {
  // Any stride but 1 is run as 2, so a shape must have one of these two.
  if (s.stride == 1) {
    DepthwiseWithStride<1>(s, in, w, bias, clamp, out);
  } else {
    DepthwiseWithStride<2>(s, in, w, bias, clamp, out);
  }
}

void Add(const float* a, const float* b, size_t count, float* out) {
  for (size_t i = 0; i < count; ++i) out[i] = a[i] + b[i];
}

// Reduces each plane to its mean, one value per channel. The area must not be zero, or the
// division gives no number.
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
  // Each output is a row of one value here, so the area is 1.
  FinishRows(bias, outputs, 1, clamp, out);
}

constexpr ContentKernels kKernels = {Pointwise, Convolution, Depthwise3x3, Add, AverageAll, Dense};

}  // namespace

// The macro is replaced by this level's function name, so each build defines a symbol of its own.
// The table is a constant with static storage, so the reference stays valid for the whole run.
const ContentKernels& QUILLANE_KERNELS_FOR() { return kKernels; }

}  // namespace quillane
