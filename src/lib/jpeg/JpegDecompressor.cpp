/*
 * Reads a JPEG's header or decodes it to BGRX pixels with libjpeg, from bytes held in memory.
 * libjpeg's fatal errors call ErrorExit, which formats the message into TErrorManager and longjmps
 * back to the setjmp in ReadHeaderInto or DecodeInto. Those destroy the decompressor and return
 * false, and the public functions turn that into a TJpegError carrying the message.
 */
#include "lib/jpeg/JpegDecompressor.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace sonvira {

namespace {

struct TErrorManager {
  // Must stay the first member: ErrorExit casts libjpeg's pointer to it back to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TErrorManager*>(info->err);
  (*info->err->format_message)(info, error->message);
  // Never returns into libjpeg: control resumes at the setjmp, which then yields 1.
  std::longjmp(error->jump, 1);
}

void SilentMessage(j_common_ptr) {}

// Errors jump back to the caller's setjmp point with libjpeg's message; warnings stay quiet.
void UseErrorManager(jpeg_decompress_struct& info, TErrorManager& error) {
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ErrorExit;
  // Warnings would otherwise reach libjpeg's default output; here they are dropped.
  error.manager.output_message = SilentMessage;
  error.message[0] = '\0';
}

// Only trivially destructible objects live between setjmp and longjmp here.
bool ReadHeaderInto(const std::string& bytes, TJpegHeader& header, TErrorManager& error) {
  jpeg_decompress_struct info;
  UseErrorManager(info, error);
  // Nonzero only when ErrorExit jumped here from one of the libjpeg calls below.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  header.Width = static_cast<int>(info.image_width);
  header.Height = static_cast<int>(info.image_height);
  header.Components = info.num_components;
  jpeg_destroy_decompress(&info);
  return true;
}

constexpr std::uint64_t kMaximumPixels = 4096 * 4096;

// The largest reduction libjpeg offers that keeps both sides at least `minimumSide`.
unsigned ScaleDenominator(const jpeg_decompress_struct& info, int minimumSide) {
  // A minimumSide below 1 counts as 1.
  const auto side = static_cast<JDIMENSION>(minimumSide < 1 ? 1 : minimumSide);
  unsigned denominator = 1;
  // Example: 1200x800 with a minimum of 300. 600 and 400 both reach 300, so the denominator
  // becomes 2; then 1200/4 is 300 but 800/4 is 200, so the loop stops at 2 and the output is
  // 600x400.
  while (denominator < 8 && info.image_width / (denominator * 2) >= side && info.image_height / (denominator * 2) >= side)
    denominator *= 2;
  return denominator;
}

// Only trivially destructible objects live between setjmp and longjmp here: the pixels are
// sized before the jump point can be reached again.
bool DecodeInto(const std::string& bytes, int minimumSide, TJpegPixels& pixels, TErrorManager& error) {
  jpeg_decompress_struct info;
  UseErrorManager(info, error);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Four bytes per pixel with the fourth unused, which is why the stride below is width times 4.
  info.out_color_space = JCS_EXT_BGRX;
  info.scale_num = 1;
  info.scale_denom = ScaleDenominator(info, minimumSide);
  // Fixes output_width and output_height for the chosen scale before anything is allocated.
  jpeg_calc_output_dimensions(&info);
  // A cover is shown small: a header that claims a giant picture is refused, not allocated.
  if (static_cast<std::uint64_t>(info.output_width) * info.output_height > kMaximumPixels) {
    std::snprintf(error.message, sizeof error.message, "Picture too large (%ux%u)", info.output_width,
                  info.output_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  pixels.Width = static_cast<int>(info.output_width);
  pixels.Height = static_cast<int>(info.output_height);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  // A failed allocation throws a C++ exception, not a longjmp, so the decompressor is destroyed
  // here before the exception leaves.
  try {
    pixels.Bgrx.assign(stride * info.output_height, 0);
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  // One scanline per call, each written straight into its row of the output.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.Bgrx.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

TJpegHeader ReadJpegHeader(const std::string& bytes) {
  TJpegHeader header;
  TErrorManager error{};
  // Empty input is refused before libjpeg is given it.
  if (bytes.empty()) throw TJpegError("JPEG error: Empty input file");
  if (!ReadHeaderInto(bytes, header, error)) throw TJpegError(std::string("JPEG error: ") + error.message);
  return header;
}

TJpegPixels DecodeJpeg(const std::string& bytes, int minimumSide) {
  TJpegPixels pixels;
  TErrorManager error{};
  if (bytes.empty()) throw TJpegError("JPEG error: Empty input file");
  if (!DecodeInto(bytes, minimumSide, pixels, error)) throw TJpegError(std::string("JPEG error: ") + error.message);
  return pixels;
}

}  // namespace sonvira
