#include "lib/jpeg/JpegDecompressor.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace sonvira {

namespace {

struct TErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TErrorManager*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

void SilentMessage(j_common_ptr) {}

// Only trivially destructible objects live between setjmp and longjmp here.
bool ReadHeaderInto(const std::string& bytes, TJpegHeader& header, TErrorManager& error) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ErrorExit;
  error.manager.output_message = SilentMessage;
  error.message[0] = '\0';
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

}  // namespace

TJpegHeader ReadJpegHeader(const std::string& bytes) {
  TJpegHeader header;
  TErrorManager error{};
  if (bytes.empty()) throw TJpegError("JPEG error: Empty input file");
  if (!ReadHeaderInto(bytes, header, error)) throw TJpegError(std::string("JPEG error: ") + error.message);
  return header;
}

}  // namespace sonvira
