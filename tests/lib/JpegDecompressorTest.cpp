// Covers decoded for the song window: the pixels in Windows bitmap order, scaled down by libjpeg
// as far as the shown size allows, and refusals as TJpegError.
#include <gtest/gtest.h>

#include "lib/jpeg/JpegDecompressor.h"
#include "support/Jpeg.h"

namespace sonvira {
namespace {

TEST(JpegDecompressor, DecodesIntoBgrxScaledNoSmallerThanAsked) {
  struct TCase {
    int width, height, minimumSide, decodedWidth, decodedHeight;
  };
  const TCase cases[] = {
      {8, 8, 146, 8, 8},          // smaller than asked: as it is
      {640, 480, 146, 320, 240},  // 1/4 would make 120 rows
      {1200, 1200, 146, 150, 150},  // 1/8, the most libjpeg offers
      {3000, 300, 146, 1500, 150},  // the short side decides
      {300, 300, 0, 38, 38},        // no minimum: 1/8, rounded up
  };
  for (const TCase& c : cases) {
    const TJpegPixels pixels = DecodeJpeg(test::MakeJpeg(c.width, c.height), c.minimumSide);
    EXPECT_EQ(pixels.Width, c.decodedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(pixels.Height, c.decodedHeight) << c.width << "x" << c.height;
    ASSERT_EQ(pixels.Bgrx.size(), static_cast<std::size_t>(pixels.Width) * pixels.Height * 4);
  }
  // MakeJpeg paints every channel 0x80.
  const TJpegPixels grey = DecodeJpeg(test::MakeJpeg(16, 16), 16);
  for (std::size_t channel = 0; channel < 3; ++channel) EXPECT_NEAR(grey.Bgrx[channel], 0x80, 2) << channel;
}

TEST(JpegDecompressor, RefusesWhatItCannotShow) {
  const std::string good = test::MakeJpeg(16, 16);
  // The frame header's height and width (after FF C0, length and precision) made 60000 each.
  std::string giant = good;
  const std::size_t frame = giant.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  giant.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
  for (const std::string& bytes : {std::string(), good.substr(0, 40), std::string("not a picture"), giant})
    EXPECT_THROW(DecodeJpeg(bytes, 146), TJpegError) << bytes.size();
}

}  // namespace
}  // namespace sonvira
