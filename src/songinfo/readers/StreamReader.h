#pragma once
// What every reader of song files offers, in the same way:
//  - Read(stream) reads the stream from its start. Every Read starts afresh: reading again
//    (or a new reader) is the only reset.
//  - Read's result is false only when the stream fails, or ends before the bytes the reader
//    must look at. A stream of another format reads fine: true, and not valid.
//  - IsValid() says whether what was read holds what the reader is for: its tag, or a file
//    of its format.
#include <concepts>

#include "io/Stream.h"

namespace sonvira {

template <class T>
concept StreamReader = std::default_initializable<T> && std::copyable<T> &&
                       requires(T reader, const T& read, TStream& stream) {
                         { reader.Read(stream) } -> std::same_as<bool>;
                         { read.IsValid() } -> std::same_as<bool>;
                       };

}  // namespace sonvira
