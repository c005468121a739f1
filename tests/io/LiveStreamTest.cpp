/*
 * Checks that TLiveStream hands writes and reads to the callbacks and contexts given to its
 * constructor and returns whatever count those callbacks answer. With no callbacks, writes and
 * reads report the full count and leave the buffer untouched, while Seek and Size answer zero.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "io/LiveStream.h"

namespace sonvira {
namespace {

TEST(LiveStream, HandsReadsAndWritesToItsCallbacks) {
  std::string collected;
  auto collect = [](void* context, const void* buffer, std::size_t count) -> std::size_t {
    static_cast<std::string*>(context)->append(static_cast<const char*>(buffer), count);
    return count > 3 ? 3 : count;  // the callback's answer passes through
  };
  auto fill = [](void*, void* buffer, std::size_t count) -> std::size_t {
    std::memset(buffer, 'r', count);
    return count / 2;
  };
  // The arguments are the write callback and its context, then the read callback and its context.
  // The read context is null here because fill ignores it.
  TLiveStream stream(collect, &collected, fill, nullptr);
  EXPECT_EQ(stream.Write("abcdef", 6), 3u);
  EXPECT_EQ(collected, "abcdef");
  char buffer[4] = {};
  // fill sets all 4 bytes to 'r' but answers 4 / 2 = 2, and Read returns that 2 unchanged.
  EXPECT_EQ(stream.Read(buffer, 4), 2u);
  EXPECT_EQ(buffer[0], 'r');
}

TEST(LiveStream, WithoutCallbacksEverythingCountsAndSeekAnswersZero) {
  TLiveStream stream(nullptr, nullptr, nullptr, nullptr);
  char buffer[8] = {'x'};
  EXPECT_EQ(stream.Write("12345678", 8), 8u);
  EXPECT_EQ(stream.Read(buffer, 8), 8u);
  EXPECT_EQ(buffer[0], 'x');  // untouched
  EXPECT_EQ(stream.Seek(100, SeekOrigin::End), 0);
  EXPECT_EQ(stream.Seek(5, SeekOrigin::Begin), 0);
  EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
}  // namespace sonvira
