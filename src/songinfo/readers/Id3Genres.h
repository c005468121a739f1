#pragma once
// The ID3v1 genre list with the Winamp extensions: names for the numbers 0 to 147.
#include <cstddef>

namespace sonvira {

constexpr std::size_t kId3GenreCount = 148;

// The name for `number`, or nullptr when the list has none.
const char* Id3GenreName(unsigned number);

}  // namespace sonvira
