#include <csetjmp>
#include <cstddef>
#include <cstdio>

// After the standard headers: jpeglib.h uses size_t and FILE without declaring them.
#include <jerror.h>
#include <jpeglib.h>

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

// Only trivially destructible objects live here: libjpeg's errors jump back to the setjmp.
// The picture's rows and the CMYK row buffer belong to the caller.
DecodeOutcome ReadJpeg(jpeg_decompress_struct& info, ErrorHandler& errors,
                       std::span<const uint8_t> bytes, RgbPicture& picture,
                       std::vector<uint8_t>& cmykRow) {
  if (setjmp(errors.jump)) return DecodeOutcome::Undecodable;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return DecodeOutcome::Undecodable;
  if (const DecodeOutcome size = PictureSizeOutcome(info.image_width, info.image_height);
      size != DecodeOutcome::Decoded) {
    return size;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // Full size, with libjpeg's defaults (the accurate integer transform, smooth chroma
  // upsampling), as browsers and the model's own pipeline decode.
  jpeg_start_decompress(&info);

  picture.width = info.output_width;
  picture.height = info.output_height;
  const size_t stride = size_t{picture.width} * 3;
  if (cmyk) cmykRow.resize(size_t{picture.width} * 4);
  // Rows are added as they are decoded, so a file that breaks off early never costs the
  // memory of the size its header claims.
  while (info.output_scanline < info.output_height && !errors.dataEnded) {
    const size_t y = info.output_scanline;
    picture.rgb.resize((y + 1) * stride);
    JSAMPROW row = cmyk ? cmykRow.data() : picture.rgb.data() + y * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return DecodeOutcome::Undecodable;
    if (cmyk)
      CmykRowToRgb(cmykRow.data(), picture.rgb.data() + y * stride, picture.width,
                   info.saw_Adobe_marker);
  }
  if (errors.dataEnded) return DecodeOutcome::Undecodable;
  jpeg_finish_decompress(&info);
  return errors.dataEnded ? DecodeOutcome::Undecodable : DecodeOutcome::Decoded;
}

}  // namespace

DecodeOutcome DecodeJpeg(std::span<const uint8_t> bytes, RgbPicture& picture) {
  jpeg_decompress_struct info{};
  ErrorHandler errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = StopOnError;
  errors.manager.emit_message = NoteWarning;
  std::vector<uint8_t> cmykRow;
  const DecodeOutcome outcome = ReadJpeg(info, errors, bytes, picture, cmykRow);
  jpeg_destroy_decompress(&info);
  return outcome;
}

}  // namespace quillane
