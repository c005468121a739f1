/*
 * Builds the benchmark's audio files once, lists them in a manifest, and reads that manifest back
 * on later calls. MakeBases makes untagged bodies: it pipes pink noise from ffmpeg into lame,
 * oggenc and ffmpeg encoders, and writes Musepack and Monkey's Audio headers over random bytes.
 * Generate then copies each body many times, adding ID3v2, ID3v1 or APEv2 tags built here, or
 * rewriting "####" marks in texts the encoders wrote. One mt19937 with a fixed seed feeds every
 * random choice, so the draws repeat from run to run. LoadCorpora builds the corpus in a ".new"
 * sibling folder and swaps it in, and ReadManifest turns each manifest line back into a file of a
 * corpus.
 */
#include "Corpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

namespace fs = std::filesystem;

// Raised when the corpus changes, so that an older cached one is made again.
constexpr const char* kManifestHeader = "sonvira-bench corpus 2";

// Wraps text in single quotes for the shell; each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the command through the shell with std::system; any nonzero status, including the last
// stage of a failing pipeline, throws with the command text.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

// Reads the whole file as raw bytes; a file that cannot be opened throws.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed open also leaves the stream failed, so both a bad open and a bad write reach the throw.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The texts below are UTF-8 with characters of Latin-1 only.
std::u16string Utf16Of(const std::string& utf8) {
  // Decodes only one- and two-byte sequences: a lead byte of 0xC0 or more joins the next byte, so
  // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. A lead byte at the very end, and any other byte, passes
  // through as one unit.
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xC0 && i + 1 < utf8.size()) {
      units.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
    } else {
      units.push_back(c);
    }
  }
  return units;
}

// Keeps the low byte of each UTF-16 unit, which for these Latin-1 texts is the Latin-1 code; é (C3
// A9) becomes the single byte E9.
std::string Latin1Of(const std::string& utf8) {
  std::string text;
  for (char16_t unit : Utf16Of(utf8)) text.push_back(static_cast<char>(unit));
  return text;
}

// Low byte first, then the next byte; bits above 16 are dropped.
std::string Le16(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
// Two little-endian halves, low half first: 0x12345678 gives 78 56 34 12.
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }
// Most significant byte first, as Id3v2Tag writes version 3 frame sizes.
std::string Be32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 8 & 0xFF),
          static_cast<char>(value & 0xFF)};
}
// Four bytes of seven bits each, high group first, so no byte has its top bit set: 300 gives 00 00
// 02 2C. Bits above the 28th are dropped.
std::string SyncSafe(std::uint32_t value) {
  std::string bytes;
  for (int shift = 21; shift >= 0; shift -= 7) bytes += static_cast<char>((value >> shift) & 0x7F);
  return bytes;
}

// Each unit becomes two little-endian bytes with no byte-order mark; callers add the mark
// themselves.
std::string Utf16LeBytes(const std::u16string& units) {
  std::string bytes;
  for (char16_t unit : units) bytes += Le16(unit);
  return bytes;
}

// The texts of one song, held as UTF-8; each tag builder encodes them itself.
struct TTexts {
  std::string Title, Artist, Album, Year, Genre, Comment;
  int Track = 1;
};

// Several entries hold accented letters, which pass through Utf16Of and Latin1Of when tags are
// built.
constexpr const char* kArtists[] = {
    "Nina Simone", "Björk",        "Sigur Rós", "Motörhead",   "Daft Punk",  "Françoise Hardy",
    "Miles Davis", "Café Tacvba",  "Radiohead", "Édith Piaf",  "Kraftwerk",  "Mötley Crüe",
    "Portishead",  "Jóhann Jóhannsson", "Massive Attack", "The Velvet Underground & Nico"};
constexpr const char* kWords[] = {"Blue", "Night", "River", "Glass", "Paper", "Summer", "Ghost", "Garden",
                                  "Électrique", "Ocean", "Light", "Señorita", "Winter", "Fire", "Höhenrausch",
                                  "Station", "Dreams", "Müde", "Silver", "Road"};
constexpr const char* kGenres[] = {"Rock", "Jazz", "Electronic", "Classical", "Pop", "Ambient", "Hip-Hop", "Folk"};

// Draws every field from `random` in a fixed series of calls, so the same generator state gives
// the same texts. Title ends in `number`, Year lies in 1960 to 2023 and Track in 1 to 20. Comment
// is set on about one call in three and is empty otherwise.
TTexts MakeTexts(std::mt19937& random, int number) {
  // Each pick uses one draw, taken modulo the list length.
  const auto pick = [&](const auto& list) {
    return std::string(list[random() % std::size(list)]);
  };
  TTexts texts;
  texts.Title = pick(kWords) + " " + pick(kWords) + " " + std::to_string(number);
  texts.Artist = pick(kArtists);
  texts.Album = pick(kWords) + " of " + pick(kWords);
  texts.Year = std::to_string(1960 + random() % 64);
  texts.Genre = pick(kGenres);
  texts.Comment = (random() % 3 == 0) ? "Ripped from the original " + pick(kWords) + " pressing" : "";
  texts.Track = 1 + static_cast<int>(random() % 20);
  return texts;
}

// ID3v2.3 or 2.4 with the usual text frames, a comment, an optional picture and padding.
std::string Id3v2Tag(const TTexts& texts, int version, bool utf16, const std::string& picture,
                     std::size_t padding) {
  // Frames are appended to `frames` in call order. Each is the four-letter id, a size (syncsafe
  // for version 4, plain big-endian for 3), two zero flag bytes and the content. The size counts
  // only the content, not the ten bytes before it.
  std::string frames;
  const auto frame = [&](const char* id, const std::string& content) {
    frames += id;
    const auto size = static_cast<std::uint32_t>(content.size());
    frames += version == 4 ? SyncSafe(size) : Be32(size);
    frames += std::string(2, '\0');
    frames += content;
  };
  // A text frame starts with its encoding byte: 1 followed by a little-endian byte-order mark and
  // UTF-16 units, or 0 followed by Latin-1 bytes. No terminator follows the text.
  const auto encoded = [&](const std::string& text) {
    return utf16 ? "\x01\xFF\xFE" + Utf16LeBytes(Utf16Of(text)) : std::string(1, '\0') + Latin1Of(text);
  };
  frame("TIT2", encoded(texts.Title));
  frame("TPE1", encoded(texts.Artist));
  frame("TALB", encoded(texts.Album));
  frame("TRCK", encoded(std::to_string(texts.Track) + "/20"));
  // Version 4 takes the year as TDRC, version 3 as TYER.
  frame(version == 4 ? "TDRC" : "TYER", encoded(texts.Year));
  frame("TCON", encoded(texts.Genre));
  frame("TENC", encoded("LAME 3.100"));
  // The comment frame holds the encoding byte, the language "eng", an empty description closed by
  // its terminator, then the text. The terminator is a byte-order mark plus two zero bytes in
  // UTF-16, or one zero byte in Latin-1.
  if (!texts.Comment.empty()) {
    const std::string terminator = utf16 ? std::string("\xFF\xFE\0\0", 4) : std::string(1, '\0');
    frame("COMM", std::string(1, utf16 ? '\x01' : '\0') + "eng" + terminator +
                      (utf16 ? "\xFF\xFE" + Utf16LeBytes(Utf16Of(texts.Comment)) : Latin1Of(texts.Comment)));
  }
  // The 19 bytes are the encoding byte, the MIME type with its zero, the byte 0x03, and "Cover"
  // with its zero. The literal is split so that \x03 does not take the C as a hex digit, and the
  // explicit length keeps the embedded zeros.
  if (!picture.empty()) frame("APIC", std::string("\0image/jpeg\0\x03" "Cover\0", 19) + picture);
  // The tag size excludes the ten header bytes but includes the zero padding after the frames.
  const auto body = static_cast<std::uint32_t>(frames.size() + padding);
  // The header is "ID3", the major version, revision 0 and flags 0, then the syncsafe size.
  return "ID3" + std::string{static_cast<char>(version), '\0', '\0'} + SyncSafe(body) + frames +
         std::string(padding, '\0');
}

// Builds the 128-byte trailer: "TAG", then 30 bytes each of title, artist and album, 4 of year, 28
// of comment, a zero byte, then the track and genre bytes, so 3 + 94 + 28 + 3 = 128.
std::string Id3v1Tag(const TTexts& texts, std::uint8_t genre) {
  // Latin-1 bytes cut to `size` and filled out with zeros; a longer text loses its tail.
  const auto field = [](const std::string& utf8, std::size_t size) {
    std::string bytes = Latin1Of(utf8).substr(0, size);
    bytes.resize(size, '\0');
    return bytes;
  };
  return "TAG" + field(texts.Title, 30) + field(texts.Artist, 30) + field(texts.Album, 30) + field(texts.Year, 4) +
         field(texts.Comment, 28) + '\0' + static_cast<char>(texts.Track) + static_cast<char>(genre);
}

// APEv2 with header and footer; values are UTF-8.
std::string ApeTag(const TTexts& texts) {
  // Only Comment can be empty here, and empty values are skipped, so count is 6 or 7.
  const std::pair<const char*, std::string> items[] = {
      {"Title", texts.Title}, {"Artist", texts.Artist}, {"Album", texts.Album}, {"Year", texts.Year},
      {"Track", std::to_string(texts.Track)}, {"Genre", texts.Genre}, {"Comment", texts.Comment}};
  std::string body;
  std::uint32_t count = 0;
  for (const auto& [key, value] : items) {
    if (value.empty()) continue;
    // Each item is its value length in bytes, zero flags, the key with a zero terminator, and the
    // unterminated UTF-8 value.
    body += Le32(static_cast<std::uint32_t>(value.size())) + Le32(0) + key + '\0' + value;
    ++count;
  }
  // The size field counts the items plus the 32-byte footer but not the header.
  const auto size = static_cast<std::uint32_t>(body.size() + 32);
  // Header and footer are 32 bytes each: the preamble, version 2000, size, item count, flags and
  // eight reserved zeros. The header's flags have one more bit set than the footer's.
  const auto frame = [&](std::uint32_t flags) {
    return "APETAGEX" + Le32(2000) + Le32(size) + Le32(count) + Le32(flags) + std::string(8, '\0');
  };
  return frame(0xA0000000u) + body + frame(0x80000000u);
}

// Each byte is the low eight bits of its own draw.
std::string RandomBytes(std::mt19937& random, std::size_t count) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Musepack stream version 7: 28 header bytes, then the (here random) frames.
std::string MusepackBase(std::mt19937& random, double seconds, std::size_t bytes) {
  // Dividing by 1152, 3 seconds gives 132300 / 1152, truncated to 114.
  const auto frames = static_cast<std::uint32_t>(seconds * 44100 / 1152);
  std::string header = "MP+\x07" + Le32(frames) + Le32(0x000A0017u /* 44.1 kHz, profile, bands */) +
                       std::string(12, '\0') + Le32(0x73000000u);
  return header + RandomBytes(random, bytes);
}

// Monkey's Audio 3.99: descriptor and header as version 3980 on writes them, random frames.
std::string MonkeyBase(std::mt19937& random, std::uint32_t totalFrames, std::size_t bytes) {
  // The descriptor is 52 bytes and the header 24, matching the two lengths written after the
  // version; `bytes` is also written into the descriptor, and that many random bytes follow.
  const std::string descriptor = "MAC " + Le16(3990) + Le16(0) + Le32(52) + Le32(24) + Le32(4 * totalFrames) +
                                 Le32(44) + Le32(static_cast<std::uint32_t>(bytes)) + Le32(0) + Le32(0) +
                                 std::string(16, '\x5A');
  const std::string header = Le16(2000) + Le16(0) + Le32(73728) + Le32(20000) + Le32(totalFrames) + Le16(16) +
                             Le16(2) + Le32(44100);
  return descriptor + header + RandomBytes(random, bytes);
}

// Pink noise of `seconds`, as WAV on standard output; the same for the same `seed`.
std::string NoiseWav(double seconds, int rate, int channels, int seed) {
  // What comes back is command text for the first stage of a pipe, with the filter quoted for the
  // shell; -map_metadata -1 drops the input's metadata and the duration is formatted with two
  // decimals.
  char filter[160];
  std::snprintf(filter, sizeof filter, "anoisesrc=d=%.2f:c=pink:r=%d:a=0.3:seed=%d", seconds, rate, seed);
  return "ffmpeg -nostdin -v error -f lavfi -i " + ShellQuote(filter) + " -ac " + std::to_string(channels) +
         " -bitexact -map_metadata -1 -f wav -";
}

// Replaces every copy of `mark` with the same number of digits of `number`.
std::string WithNumber(std::string bytes, const std::string& mark, int number, std::size_t step) {
  // The number is taken modulo 10000 and zero-padded to four digits: 12345 writes 2345, and 37
  // writes 0037.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", number % 10000);
  // Searching resumes after each copy, so copies never overlap. Digits go to offsets 0, step,
  // 2*step and 3*step: step 1 suits Ogg's plain "####", and step 2 suits WMA's UTF-16LE marks,
  // whose zero high bytes stay.
  for (std::size_t at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + mark.size())) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i * step] = digits[i];
  }
  return bytes;
}

// Untagged or encoder-tagged bodies that Generate copies; each vector is indexed by copy number
// modulo its size.
struct TBases {
  std::vector<std::string> Mp3, Ogg, Wma, Aac, Musepack, Monkey;
  std::vector<std::string> Pictures;
};

// Encoders write into `folder`, each output is read back into memory, and the encoded files stay
// on disk. MakeTexts, MusepackBase and MonkeyBase consume draws from `random` here, so changing
// their calls or order changes everything Generate draws later.
TBases MakeBases(const fs::path& folder, std::mt19937& random) {
  fs::create_directories(folder);
  TBases bases;
  // Appends the quoted output path as the command's last argument, runs it and returns that file's
  // bytes.
  const auto encode = [&](const std::string& command, const std::string& name) {
    const fs::path out = folder / name;
    Run(command + " " + ShellQuote(out.string()));
    return ReadFile(out);
  };

  // One lame encode per entry, giving sample rate, channels, lame options and length; the entry
  // index seeds the noise.
  struct TMp3 { int rate, channels; const char* options; double seconds; };
  const TMp3 mp3s[] = {{44100, 2, "-b 128", 3}, {44100, 2, "-b 192", 4}, {44100, 2, "-V 2", 3},
                       {44100, 1, "-b 64", 5},  {48000, 2, "-b 160", 3}, {32000, 2, "-b 96", 4},
                       {22050, 1, "-b 32", 5},  {44100, 2, "-V 5", 2.5}, {44100, 2, "-b 320", 2},
                       {48000, 2, "-V 0", 3},   {24000, 2, "-b 64", 4},  {44100, 2, "-b 256", 3}};
  for (std::size_t i = 0; i < std::size(mp3s); ++i) {
    const TMp3& m = mp3s[i];
    bases.Mp3.push_back(encode(NoiseWav(m.seconds, m.rate, m.channels, static_cast<int>(i)) +
                                   " | lame --silent --noreplaygain " + m.options + " - ",
                               "base" + std::to_string(i) + ".mp3"));
  }

  // Ogg and WMA carry their texts in encoder-written headers; "####" in them is replaced per copy.
  for (int i = 0; i < 8; ++i) {
    const TTexts t = MakeTexts(random, i);
    // Indices 3 and 7 use 22050 Hz, and even indices are stereo; length cycles through 2, 3 and 4
    // seconds and quality through 0 to 5.
    const int rate = i % 4 == 3 ? 22050 : 44100;
    bases.Ogg.push_back(encode(NoiseWav(2 + i % 3, rate, i % 2 == 0 ? 2 : 1, 100 + i) + " | oggenc -Q -s " +
                                   std::to_string(1000 + i) + " -q " + std::to_string(i % 6) + " -t " +
                                   ShellQuote(t.Title + " ####") + " -a " +
                                   ShellQuote(t.Artist) + " -l " + ShellQuote(t.Album + " ####") + " -d " +
                                   t.Year + " -N " + std::to_string(t.Track) + " -G " + ShellQuote(t.Genre) +
                                   " -c " + ShellQuote("COMMENT=Copy ####") + " - -o",
                               "base" + std::to_string(i) + ".ogg"));
  }
  for (int i = 0; i < 8; ++i) {
    // MakeTexts still consumes draws here, as in the Ogg loop.
    const TTexts t = MakeTexts(random, i);
    const int rates[] = {44100, 48000, 32000, 22050};
    const char* bitRates[] = {"128k", "64k", "96k", "160k"};
    // Generate looks for the mark in these files in its UTF-16LE form.
    bases.Wma.push_back(encode(NoiseWav(2 + i % 3, rates[i % 4], 2, 200 + i) +
                                   " | ffmpeg -nostdin -v error -y -f wav -i - -c:a wmav2 -b:a " + bitRates[i % 4] +
                                   " -metadata title=" + ShellQuote(t.Title + " ####") +
                                   " -metadata artist=" + ShellQuote(t.Artist) + " -metadata album=" +
                                   ShellQuote(t.Album + " ####") + " -metadata genre=" + ShellQuote(t.Genre) +
                                   " -metadata date=" + t.Year + " -metadata track=" + std::to_string(t.Track) +
                                   " -metadata comment=" + ShellQuote("Copy ####") + " -f asf",
                               "base" + std::to_string(i) + ".wma"));
  }
  // AAC streams carry no texts; Generate adds an APE tag to odd-numbered copies.
  for (int i = 0; i < 8; ++i) {
    const int rates[] = {44100, 48000, 32000, 44100};
    const char* bitRates[] = {"128k", "96k", "64k", "192k"};
    bases.Aac.push_back(encode(NoiseWav(2 + i % 3, rates[i % 4], 1 + i % 2, 300 + i) +
                                   " | ffmpeg -nostdin -v error -y -f wav -i - -c:a aac -b:a " + bitRates[i % 4] +
                                   " -f adts",
                               "base" + std::to_string(i) + ".aac"));
  }
  // Length cycles through 2, 3 and 4 seconds; for 3 seconds, the Musepack body gets 63000 random
  // bytes and the Monkey body 180000, with one frame.
  for (int i = 0; i < 6; ++i) {
    const double seconds = 2 + i % 3;
    bases.Musepack.push_back(MusepackBase(random, seconds, static_cast<std::size_t>(seconds * 21000)));
    bases.Monkey.push_back(MonkeyBase(random, 1, static_cast<std::size_t>(seconds * 60000)));
  }
  // Two test-pattern JPEGs, used as covers.
  for (const char* size : {"300x300", "500x500"}) {
    bases.Pictures.push_back(encode(std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=") + size +
                                        ":rate=1 -frames:v 1 -q:v 3 -f mjpeg",
                                    std::string("cover") + size + ".jpg"));
  }
  return bases;
}

// One entry of a corpus mix: `kind` picks the branch in Generate, `extension` names the file, and
// `count` is the number of copies.
struct TMix {
  const char* kind;
  const char* extension;
  int count;
};

// Writes the bases, one subfolder per corpus and manifest.txt under `folder`; the manifest starts
// with the header line.
void Generate(const fs::path& folder) {
  // The fixed seed makes texts, genres, shuffles and random frames repeat on every regeneration.
  std::mt19937 random(20240611);
  const TBases bases = MakeBases(folder / "base", random);
  std::ofstream manifest(folder / "manifest.txt");
  manifest << kManifestHeader << '\n';

  // `order` holds `count` pointers per entry, shuffled so that kinds interleave. `number` restarts
  // at 1 for each corpus, names the file and selects every per-copy variation.
  const auto build = [&](const std::string& corpus, const std::vector<TMix>& mix) {
    std::vector<const TMix*> order;
    for (const TMix& m : mix) order.insert(order.end(), static_cast<std::size_t>(m.count), &m);
    std::shuffle(order.begin(), order.end(), random);
    fs::create_directories(folder / corpus);
    int number = 0;
    for (const TMix* m : order) {
      ++number;
      const std::string kind = m->kind;
      const TTexts t = MakeTexts(random, number);
      // About a third of copies get genre 255 and the rest 0 to 147; the second draw is taken only
      // in the second case.
      const auto genre = static_cast<std::uint8_t>(random() % 3 == 0 ? 255 : random() % 148);
      // Every fourth copy gets a cover, alternating between the two: number 4 uses Pictures[1],
      // and 8 uses Pictures[0].
      const std::string& picture = number % 4 == 0 ? bases.Pictures[number / 4 % 2] : std::string();
      // Padding cycles through 256, 512, 1024 and 2048 bytes; number 5 gets 512.
      const std::size_t padding = 256u << (number % 4);
      const auto& mp3 = bases.Mp3[number % bases.Mp3.size()];
      std::string bytes;
      // Even numbers get ID3v2.3 and odd numbers 2.4, with UTF-16 text when the number divides by
      // 3; number 6 gets v2.3 in UTF-16.
      if (kind == "mp3 ID3v2+ID3v1")
        bytes = Id3v2Tag(t, 3 + number % 2, number % 3 == 0, picture, padding) + mp3 + Id3v1Tag(t, genre);
      else if (kind == "mp3 ID3v2")
        bytes = Id3v2Tag(t, 3 + number % 2, number % 3 == 0, picture, padding) + mp3;
      else if (kind == "mp3 ID3v1")
        bytes = mp3 + Id3v1Tag(t, genre);
      else if (kind == "mp3 APE")
        bytes = mp3 + ApeTag(t);
      else if (kind == "ogg")
        bytes = WithNumber(bases.Ogg[number % bases.Ogg.size()], "####", number, 1);
      else if (kind == "wma")
        bytes = WithNumber(bases.Wma[number % bases.Wma.size()], std::string("#\0#\0#\0#\0", 8), number, 2);
      else if (kind == "aac")
        bytes = bases.Aac[number % bases.Aac.size()] + (number % 2 ? ApeTag(t) : std::string());
      else if (kind == "mpc")
        bytes = bases.Musepack[number % bases.Musepack.size()] + ApeTag(t);
      else if (kind == "ape")
        bytes = bases.Monkey[number % bases.Monkey.size()] + ApeTag(t);
      else
        throw std::logic_error("unknown kind " + kind);

      char name[64];
      // Five-digit names such as 00037.mp3.
      std::snprintf(name, sizeof name, "%05d.%s", number, m->extension);
      WriteFile(folder / corpus / name, bytes);
      // All lines of one corpus are written together, which ReadManifest relies on when it groups
      // files by consecutive corpus names.
      manifest << corpus << '\t' << kind << '\t' << corpus << '/' << name << '\n';
    }
  };

  // A music folder as people have them: mostly MP3 with ID3v2, then the rest.
  build("mixed", {{"mp3 ID3v2+ID3v1", "mp3", 360},
                  {"mp3 ID3v1", "mp3", 120},
                  {"mp3 APE", "mp3", 120},
                  {"ogg", "ogg", 150},
                  {"wma", "wma", 150},
                  {"aac", "aac", 120},
                  {"mpc", "mpc", 90},
                  {"ape", "ape", 90}});
  // The second corpus holds 1000 copies of one kind; the mixed corpus above holds 1200.
  build("mp3-id3v2", {{"mp3 ID3v2", "mp3", 1000}});
  // The flush result also reflects any earlier failed write to the manifest.
  if (!manifest.flush()) throw std::runtime_error("cannot write the manifest");
}

// Returns an empty list, which LoadCorpora treats as having no corpus, when the header differs, a
// line lacks its three tab-separated fields, or a listed file's size can't be read.
std::vector<TCorpus> ReadManifest(const fs::path& folder) {
  std::ifstream in(folder / "manifest.txt");
  std::string line;
  if (!std::getline(in, line) || line != kManifestHeader) return {};
  std::vector<TCorpus> corpora;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string corpus, kind, path;
    if (!std::getline(fields, corpus, '\t') || !std::getline(fields, kind, '\t') || !std::getline(fields, path))
      return {};
    // A new corpus starts whenever the name differs from the previous line's.
    if (corpora.empty() || corpora.back().Name != corpus) corpora.push_back({corpus, {}, 0});
    const fs::path file = folder / path;
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) return {};
    // Paths are joined to `folder`, so they are absolute when LoadCorpora passes its absolute
    // folder.
    corpora.back().Files.push_back({file.string(), kind});
    corpora.back().Bytes += static_cast<std::int64_t>(size);
  }
  return corpora;
}

}  // namespace

// Makes the folder absolute and normalized, which the file paths from the manifest inherit.
std::vector<TCorpus> LoadCorpora(const std::string& folderName, bool regenerate) {
  const fs::path folder = fs::absolute(folderName).lexically_normal();
  if (!regenerate) {
    auto corpora = ReadManifest(folder);
    if (!corpora.empty()) return corpora;
  }
  std::fprintf(stderr, "Making the corpus in %s ...\n", folder.string().c_str());
  // Made aside and moved in place, so that an interrupted run leaves no half corpus.
  const fs::path fresh = folder.string() + ".new";
  // Clears what an interrupted generation left before building afresh.
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  Generate(fresh);
  // The old folder is removed only once the new one is complete.
  fs::remove_all(folder);
  fs::rename(fresh, folder);
  // Reads the fresh manifest back, which gives the file sizes and checks the result.
  auto corpora = ReadManifest(folder);
  if (corpora.empty()) throw std::runtime_error("the new corpus has no readable manifest");
  return corpora;
}

}  // namespace bench
