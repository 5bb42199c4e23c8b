#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

// After the standard headers: jpeglib.h uses size_t and FILE without declaring them.
#include <jerror.h>
#include <jpeglib.h>

#include "ExifOrientation.h"
#include "PictureDecoders.h"

namespace quillane {

namespace {

struct ErrorHandler {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool dataEnded = false;
};

[[noreturn]] void StopOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorHandler*>(info->err)->jump, 1);
}

// Warnings are not printed. Running out of data is one of them (libjpeg fills the rest with
// grey): a cut-off file counts as undecodable, whether the file ends (JWRN_JPEG_EOF) or a
// marker comes where the scan's data was still needed (JWRN_HIT_MARKER: a cut file with an end
// marker after the cut).
void NoteWarning(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    reinterpret_cast<ErrorHandler*>(info->err)->dataEnded = true;
  }
}

// Adobe's CMYK JPEGs store the inks inverted; others store them as they are.
void CmykRowToRgb(const uint8_t* cmyk, uint8_t* rgb, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255 - cmyk[c];
      rgb[c] = static_cast<uint8_t>((ink * k + 127) / 255);
    }
  }
}

// The orientation of the first APP1 segment that holds Exif, among those libjpeg kept.
Orientation OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const std::span<const uint8_t> exif = ExifOfApp1({marker->data, marker->data_length});
    if (!exif.empty()) return OrientationFromExif(exif);
  }
  return Orientation::TopLeft;
}

// Only trivially destructible objects live here: libjpeg's errors jump back to the setjmp.
// The row buffers belong to the caller.
DecodeOutcome ReadJpeg(jpeg_decompress_struct& info, ErrorHandler& errors,
                       std::span<const uint8_t> bytes, PictureReceiver& receiver,
                       std::vector<uint8_t>& row, std::vector<uint8_t>& cmykRow) {
  if (setjmp(errors.jump)) return DecodeOutcome::Undecodable;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return DecodeOutcome::Undecodable;
  if (const DecodeOutcome size = PictureSizeOutcome(info.image_width, info.image_height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // Full size, the accurate integer transform and smooth chroma upsampling: libjpeg's defaults,
  // set here all the same, as browsers and the model's own pipeline decode.
  info.scale_num = 1;
  info.scale_denom = 1;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&info);
  if (errors.dataEnded) return DecodeOutcome::Undecodable;

  receiver.Begin(info.output_width, info.output_height, OrientationOf(info));
  row.resize(size_t{info.output_width} * 3);
  if (cmyk) cmykRow.resize(size_t{info.output_width} * 4);
  // Each row is handed over once it is known to hold data of the file: after a cut libjpeg
  // goes on with grey rows, which must not reach the receiver as if they were the picture.
  while (info.output_scanline < info.output_height) {
    JSAMPROW into = cmyk ? cmykRow.data() : row.data();
    if (jpeg_read_scanlines(&info, &into, 1) != 1 || errors.dataEnded)
      return DecodeOutcome::Undecodable;
    if (cmyk) CmykRowToRgb(cmykRow.data(), row.data(), info.output_width, info.saw_Adobe_marker);
    receiver.Row(row.data());
  }
  jpeg_finish_decompress(&info);
  if (errors.dataEnded) return DecodeOutcome::Undecodable;
  receiver.End(FramePosition{});
  return DecodeOutcome::Decoded;
}

}  // namespace

DecodeOutcome DecodeJpeg(std::span<const uint8_t> bytes, PictureReceiver& receiver) {
  jpeg_decompress_struct info{};
  ErrorHandler errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = StopOnError;
  errors.manager.emit_message = NoteWarning;
  std::vector<uint8_t> row, cmykRow;
  const DecodeOutcome outcome = ReadJpeg(info, errors, bytes, receiver, row, cmykRow);
  jpeg_destroy_decompress(&info);
  return outcome;
}

}  // namespace quillane
