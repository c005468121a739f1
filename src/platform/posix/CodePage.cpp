// iconv under the 8-bit code page Windows uses for the user's language, or the one pinned
// by name.
#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/CodePage.h"
#include "platform/posix/LocaleCodePage.h"

namespace sonvira {

namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = "UTF-16LE";

std::mutex settingLock;
std::string pinned;  // iconv name; empty: the one of the user's language

// Chosen once: the environment does not change under a running program.
const std::string& LocaleCodePage() {
  static const std::string codePage = WindowsCodePageOfLocale(UserLocaleName());
  return codePage;
}

std::string AnsiName() {
  std::lock_guard lock(settingLock);
  return pinned.empty() ? LocaleCodePage() : pinned;
}

// "windows-1252", "cp1252" and "1252" all name iconv's "CP1252"; Windows calls UTF-8 65001.
std::string IconvName(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string digits;
  if (lower.rfind("windows-", 0) == 0) digits = lower.substr(8);
  else if (lower.rfind("cp", 0) == 0) digits = lower.substr(2);
  else digits = lower;
  const bool numeric = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
  if (digits == "65001") return kUtf8;
  return numeric ? "CP" + digits : name;
}

// Opening a converter costs more than converting a tag's texts, so each thread keeps the
// ones it opened.
class TConverters {
 public:
  TConverters() = default;
  TConverters(const TConverters&) = delete;
  TConverters& operator=(const TConverters&) = delete;
  ~TConverters() { CloseAll(); }

  // A converter in its initial state; (iconv_t)-1 when iconv knows no such pair.
  iconv_t Get(const std::string& from, const std::string& to) {
    for (const TOpen& open : open_) {
      if (open.from == from && open.to == to) {
        iconv(open.cd, nullptr, nullptr, nullptr, nullptr);
        return open.cd;
      }
    }
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
    // A few pairs are in use at a time; pinning one code page after another must not pile
    // them up.
    if (open_.size() >= 8) CloseAll();
    open_.push_back({from, to, cd});
    return cd;
  }

 private:
  struct TOpen {
    std::string from, to;
    iconv_t cd;
  };
  void CloseAll() {
    for (const TOpen& open : open_) iconv_close(open.cd);
    open_.clear();
  }
  std::vector<TOpen> open_;
};

thread_local TConverters converters;

// The bytes of one character at the start of the input, so that it becomes one "?".
std::size_t CharacterLength(const char* in, std::size_t left, std::size_t unit) {
  if (unit == 2) {
    const unsigned first = static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(left > 1 ? in[1] : 0) << 8;
    return first >= 0xD800 && first < 0xDC00 && left >= 4 ? 4 : std::min<std::size_t>(2, left);
  }
  std::size_t n = 1;
  while (unit == 0 && n < left && n < 4 && (static_cast<unsigned char>(in[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Unconvertible input becomes "?" in the target; `unit` is the input's code unit in bytes
// (0 for UTF-8, whose characters are skipped whole).
std::string Convert(const std::string& from, const std::string& to, const char* data, std::size_t size,
                    std::size_t unit) {
  std::string out;
  if (size == 0) return out;
  iconv_t cd = converters.Get(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(data, size);
  const std::string question = to == kUtf16 ? std::string("?\0", 2) : std::string("?");
  char* in = const_cast<char*>(data);
  std::size_t inLeft = size;
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: skip one unit of input.
      out += question;
      const std::size_t skip = CharacterLength(in, inLeft, unit);
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, sizeof buffer - outLeft);
  return out;
}

// Every 8-bit code page agrees with UTF-8 and UTF-16 on ASCII, so most texts (names, tags)
// need no converter at all: opening one costs more than the rest of reading a tag.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

std::u16string Widened(std::string_view text) { return std::u16string(text.begin(), text.end()); }
std::string Narrowed(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::u16string ToU16(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
  return IsAscii(text) ? std::string(text) : Convert(AnsiName(), kUtf8, text.data(), text.size(), 1);
}

std::string Utf8ToAnsi(std::string_view text) {
  return IsAscii(text) ? std::string(text) : Convert(kUtf8, AnsiName(), text.data(), text.size(), 0);
}

std::u16string AnsiToUtf16(std::string_view text) {
  return IsAscii(text) ? Widened(text) : ToU16(Convert(AnsiName(), kUtf16, text.data(), text.size(), 1));
}

std::string Utf16ToAnsi(std::u16string_view text) {
  return IsAscii(text) ? Narrowed(text)
                       : Convert(kUtf16, AnsiName(), reinterpret_cast<const char*>(text.data()), text.size() * 2, 2);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return IsAscii(text) ? Widened(text) : ToU16(Convert(kUtf8, kUtf16, text.data(), text.size(), 0));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return IsAscii(text) ? Narrowed(text)
                       : Convert(kUtf16, kUtf8, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2);
}

bool SetAnsiCodePage(const std::string& name) {
  const std::string iconvName = name.empty() ? std::string() : IconvName(name);
  if (!iconvName.empty()) {
    iconv_t cd = iconv_open(kUtf8, iconvName.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
  }
  std::lock_guard lock(settingLock);
  pinned = iconvName;
  return true;
}

std::string AnsiCodePageName() { return AnsiName(); }

}  // namespace sonvira
