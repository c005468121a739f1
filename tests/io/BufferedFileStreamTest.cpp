#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "io/BufferedFileStream.h"
#include "io/MemoryStream.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using test::TTempFolder;

// Whatever the blocks hold, the stream answers every seek and read as the bytes in memory do:
// reads inside a block, across its edges, at the end of the file, past it and larger than a block.
TEST(BufferedFileStream, ReadsWhatTheFileHoldsWhereverTheReadsFall) {
  TTempFolder folder;
  std::mt19937 random(20240611);
  const std::int64_t block = TBufferedFileStream::kBlockSize;
  for (const std::int64_t size : {std::int64_t{0}, std::int64_t{100}, block, block + 1, 5 * block + 123}) {
    SCOPED_TRACE(size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    folder.Write("file.bin", bytes);
    TBufferedFileStream stream(TFile::Open(folder.File("file.bin"), FileMode::Read, FileShare::ReadWrite));
    TMemoryStream expected(bytes);
    EXPECT_EQ(stream.Size(), size);

    const std::size_t counts[] = {0, 1, 10, 128, 143, 3458, static_cast<std::size_t>(block),
                                  static_cast<std::size_t>(block) + 1, 16384, 65536};
    for (int step = 0; step < 3000; ++step) {
      const auto near = [&](std::int64_t at) { return at + static_cast<std::int64_t>(random() % 41) - 20; };
      std::int64_t offset = 0;
      SeekOrigin origin = SeekOrigin::Begin;
      switch (random() % 4) {
        case 0: offset = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(size + 1)); break;
        case 1: offset = near(size - static_cast<std::int64_t>(random() % 300)); break;
        case 2: origin = SeekOrigin::End; offset = near(-static_cast<std::int64_t>(random() % 300)); break;
        default: origin = SeekOrigin::Current; offset = near(0); break;
      }
      const std::int64_t position = expected.Seek(offset, origin);
      ASSERT_EQ(stream.Seek(offset, origin), position) << "step " << step;
      if (position < 0) continue;
      const std::size_t count = random() % 3 ? counts[random() % std::size(counts)] : random() % 6000;
      std::string want(count, '\0');
      std::string got(count, '\1');
      want.resize(expected.Read(want.data(), count));
      got.resize(stream.Read(got.data(), count));
      ASSERT_EQ(got, want) << "step " << step << ": " << count << " bytes at " << position;
      ASSERT_EQ(stream.Position(), expected.Position());
    }
  }
}

// A read larger than a block takes what the blocks already hold from them, so that a search
// through the whole file reads its first and last block once: bytes changed on disk after
// they were read into a block still show their old value.
TEST(BufferedFileStream, LargeReadsTakeFromTheBlocksWhatTheyHold) {
  TTempFolder folder;
  const std::size_t block = TBufferedFileStream::kBlockSize;
  const std::size_t size = 5 * block + 123;
  folder.Write("file.bin", std::string(size, 'a'));
  TBufferedFileStream stream(TFile::Open(folder.File("file.bin"), FileMode::Read, FileShare::ReadWrite));
  char small[128];
  ASSERT_EQ(stream.Read(small, 10), 10u);  // the first block
  ASSERT_EQ(stream.Seek(-128, SeekOrigin::End), static_cast<std::int64_t>(size - 128));
  ASSERT_EQ(stream.Read(small, 128), 128u);  // the last block, which ends with the file
  folder.Write("file.bin", std::string(size, 'b'));

  ASSERT_EQ(stream.Seek(100, SeekOrigin::Begin), 100);
  std::string all(size, '\0');
  all.resize(stream.Read(all.data(), size));
  const std::size_t last = TBufferedFileStream::kTailSize;
  EXPECT_EQ(all, std::string(block - 100, 'a') + std::string(size - block - last, 'b') + std::string(last, 'a'));
  // A large read inside the last block reads nothing from the file at all.
  ASSERT_EQ(stream.Seek(-200, SeekOrigin::End), static_cast<std::int64_t>(size - 200));
  std::string tail(2 * block, '\0');
  tail.resize(stream.Read(tail.data(), tail.size()));
  EXPECT_EQ(tail, std::string(200, 'a'));
}

TEST(BufferedFileStream, ReadsNothingWithoutAFileAndWritesNothing) {
  TBufferedFileStream closed{TFile()};
  char byte = 0;
  EXPECT_EQ(closed.Seek(0, SeekOrigin::Begin), -1);
  EXPECT_EQ(closed.Read(&byte, 1), 0u);
  EXPECT_EQ(closed.Size(), -1);

  TTempFolder folder;
  folder.Write("file.bin", "abc");
  TBufferedFileStream stream(TFile::Open(folder.File("file.bin"), FileMode::ReadWrite, FileShare::ReadWrite));
  EXPECT_EQ(stream.Write("x", 1), 0u);
  EXPECT_EQ(folder.Read("file.bin"), "abc");
}

}  // namespace
}  // namespace sonvira
