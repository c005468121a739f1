#pragma once
// A small real JPEG picture, made with libjpeg, for tests that need a readable cover: one grey,
// one colour, or (with a seed) of noise, which hardly compresses (224x224 comes to about 30 KB).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace sonvira::test {

// Rows filled by `fill(row)`, three bytes (red, green, blue) a pixel.
template <class Fill>
std::string MakeJpegWith(int width, int height, Fill fill) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 0x80);
  while (info.next_scanline < info.image_height) {
    fill(row);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

inline std::string MakeJpeg(int width = 8, int height = 8, unsigned noiseSeed = 0) {
  std::mt19937 random(noiseSeed);
  return MakeJpegWith(width, height, [&](std::vector<unsigned char>& row) {
    if (noiseSeed != 0)
      for (unsigned char& byte : row) byte = static_cast<unsigned char>(random());
  });
}

// One colour all over.
inline std::string MakeSolidJpeg(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
  return MakeJpegWith(width, height, [&](std::vector<unsigned char>& row) {
    for (std::size_t i = 0; i + 2 < row.size(); i += 3) {
      row[i] = red;
      row[i + 1] = green;
      row[i + 2] = blue;
    }
  });
}

}  // namespace sonvira::test
