/*
 * Checks ReadWholeFile and TryReadWholeFile against files in a temporary folder. Arbitrary bytes
 * come back unchanged, and an empty file gives empty bytes with an empty Problem. Failures arrive
 * either as a Problem text that quotes the path, or as an exception of the type chosen by the
 * caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "io/WholeFile.h"
#include "support/TempFolder.h"

namespace sonvira {
namespace {

using namespace std::string_literals;

TEST(WholeFile, ReadsEveryByteOrSaysWhyNot) {
  test::TTempFolder folder;
  const std::string bytes = "\xFF\xD8\0\r\n\x1A end"s;
  folder.Write("a.bin", bytes);
  folder.Write("empty", "");

  EXPECT_EQ(ReadWholeFile<std::runtime_error>(folder.File("a.bin"), FileShare::Read), bytes);
  EXPECT_EQ(TryReadWholeFile(folder.File("empty"), FileShare::ReadWrite).Bytes, "");
  EXPECT_EQ(TryReadWholeFile(folder.File("empty"), FileShare::ReadWrite).Problem, "");

  const TWholeFile missing = TryReadWholeFile(folder.File("none"), FileShare::ReadWrite);
  // rfind at position 0 matches only at the start, so the message must begin with the quoted path.
  // The next check requires some system reason after it.
  EXPECT_EQ(missing.Problem.rfind("Cannot open file \"" + folder.File("none") + "\". ", 0), 0u) << missing.Problem;
  EXPECT_GT(missing.Problem.size(), ("Cannot open file \"" + folder.File("none") + "\". ").size()) << "the reason";
  // The file holds 10 bytes, more than the 8 passed as the third argument, so the read is refused.
  EXPECT_EQ(TryReadWholeFile(folder.File("a.bin"), FileShare::ReadWrite, 8).Problem,
            "Cannot read file \"" + folder.File("a.bin") + "\". It is too large.");

  // Each caller reports through its own error type.
  class TOwnError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  EXPECT_THROW(ReadWholeFile<TOwnError>(folder.File("none"), FileShare::Read), TOwnError);
}

}  // namespace
}  // namespace sonvira
