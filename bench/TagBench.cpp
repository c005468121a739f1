// sonvira-bench: reads every file of a generated corpus with the file part of Sonvira's tag
// chain and with TagLib, and prints files per second and bytes read per file for both.
//
//   sonvira-bench [--corpus DIR] [--repeat N] [--regenerate] [--only sonvira|taglib] [--list]
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <time.h>

#include "Corpus.h"
#include "platform/CodePage.h"
#include "songinfo/SongInfo.h"
#include "songinfo/TagChain.h"

namespace {

using bench::TCorpus;
using bench::TCorpusFile;

// Keeps what the readers return alive, so that no reading is optimised away.
volatile std::uint64_t sink = 0;

// Bytes this process has read through read() and pread() so far, whatever the library.
std::int64_t BytesRead() {
  // Each line of /proc/self/io is a name ending in a colon followed by a number, so the stream
  // reads them as pairs; rchar counts the bytes passed through read-type system calls, and reading
  // this file adds to it too.
  std::ifstream io("/proc/self/io");
  std::string name;
  std::int64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  // Reached when the file cannot be opened or holds no rchar line; the exception ends main with
  // status 1.
  throw std::runtime_error("no rchar in /proc/self/io");
}

// Returns whether the tag chain took the song, which the "taken" column counts; the text fields
// are left as filled, whatever their encoding.
bool ReadWithSonvira(const std::string& path) {
  sonvira::TSongInfo song;
  song.SetFileName(path);
  const bool taken = sonvira::FillFromFileTags(song);
  // Every size and number is summed into the volatile sink, so each field has to be read and the
  // filling cannot be dropped.
  sink = sink + song.Title.size() + song.Artist.size() + song.Album.size() + song.Year.size() + song.Track.size() +
         song.Genre.size() + song.Comment.size() + static_cast<std::uint64_t>(song.Bitrate) +
         static_cast<std::uint64_t>(song.ImageCount());
  return taken;
}

bool ReadWithTagLib(const std::string& path) {
  // Audio properties are read at Average accuracy; a file TagLib cannot open, or one without any
  // tag, counts as not taken.
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  if (file.isNull() || !file.tag()) return false;
  const TagLib::Tag* tag = file.tag();
  sink = sink + tag->title().size() + tag->artist().size() + tag->album().size() + tag->comment().size() +
         tag->genre().size() + tag->year() + tag->track();
  // Properties can be absent even when a tag is present; then only the tag's values reach the
  // sink.
  if (const TagLib::AudioProperties* properties = file.audioProperties())
    sink = sink + static_cast<std::uint64_t>(properties->bitrate() + properties->length());
  return true;
}

// TagLib reports oddities of files on standard error; they are no news here.
class TQuietListener : public TagLib::DebugListener {
 public:
  // Swallows every message, so the tables on standard output are not interleaved with TagLib's
  // notes.
  void printMessage(const TagLib::String&) override {}
};

// The outcome of one reader over one list of files: CPU seconds, the bytes read less the cost of
// measuring them, and how many files the reader took.
struct TPass {
  double Seconds = 0;
  std::int64_t Bytes = 0;
  int Taken = 0;
};

// The CPU time of this thread, system time included: what the reading costs, whatever else
// keeps the machine busy meanwhile (wall time on a shared machine varies threefold).
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Two readings back to back: their difference is what reading /proc/self/io once adds to rchar,
// which every pass pays once for its closing reading.
std::int64_t ProcReadCost() {
  const std::int64_t first = BytesRead();
  return BytesRead() - first;
}

TPass RunPass(const std::vector<const TCorpusFile*>& files, bool (*read)(const std::string&)) {
  // Static, so it is measured on the first pass and reused by every later one.
  static const std::int64_t procCost = ProcReadCost();
  TPass pass;
  const std::int64_t bytesBefore = BytesRead();
  const double start = CpuSeconds();
  for (const TCorpusFile* file : files) pass.Taken += read(file->Path) ? 1 : 0;
  pass.Seconds = CpuSeconds() - start;
  // Removing procCost leaves only the bytes the reader read, not those of the closing BytesRead
  // call.
  pass.Bytes = BytesRead() - bytesBefore - procCost;
  return pass;
}

// Index 0 is Sonvira and 1 is TagLib, the same numbers main stores in `only` and Measure uses for
// TRow::Best.
struct TReader {
  const char* Name;
  bool (*Read)(const std::string&);
};

constexpr TReader kReaders[] = {{"Sonvira", ReadWithSonvira}, {"TagLib", ReadWithTagLib}};

// One line of the table: the files of one kind (or all of them) and the best pass of each reader,
// indexed as kReaders.
struct TRow {
  std::string Label;
  std::vector<const TCorpusFile*> Files;
  TPass Best[2];
};

// Rounds to a whole number and puts a comma before every third digit from the right: 1234567 gives
// "1234567", a comma goes in at 4, then at 1, giving "1,234,567".
std::string Thousands(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", value);
  std::string text = digits;
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), ",");
  return text;
}

void Measure(const TCorpus& corpus, int repeat, int only) {
  std::map<std::string, std::vector<const TCorpusFile*>> byKind;
  // A std::map keeps the rows sorted by kind name.
  for (const TCorpusFile& file : corpus.Files) byKind[file.Kind].push_back(&file);
  std::vector<TRow> rows;
  for (auto& [kind, files] : byKind) rows.push_back({kind, std::move(files), {}});
  TRow all{"all", {}, {}};
  for (const TCorpusFile& file : corpus.Files) all.Files.push_back(&file);
  // With a single kind, its row already holds every file, so it is relabelled instead of being
  // repeated as a second row. The `all` list still serves the warm-up passes.
  if (rows.size() > 1) rows.push_back(all);
  else rows.front().Label = "all";

  // One pass each to warm the page cache and the libraries, then the best of `repeat`,
  // the two readers taking turns so that a disturbance hits both alike.
  for (int r = 0; r < 2; ++r)
    if (only < 0 || only == r) RunPass(all.Files, kReaders[r].Read);
  for (TRow& row : rows) {
    for (int i = 0; i < repeat; ++i) {
      for (int r = 0; r < 2; ++r) {
        if (only >= 0 && only != r) continue;
        const TPass pass = RunPass(row.Files, kReaders[r].Read);
        // The first repetition seeds Best, so the zero in a fresh TPass never wins; after that,
        // the whole pass with the least CPU time is kept, bytes and taken count included.
        if (i == 0 || pass.Seconds < row.Best[r].Seconds) row.Best[r] = pass;
      }
    }
  }

  std::printf("\nCorpus \"%s\": %zu files, %.1f MB; best of %d passes with the page cache warm, per CPU second\n",
              corpus.Name.c_str(), corpus.Files.size(), static_cast<double>(corpus.Bytes) / 1e6, repeat);
  // The last column's header, the Sonvira-to-TagLib ratio, is split over the two header lines.
  std::printf("  %-16s %5s | %-30s | %-30s | %s/\n", "", "", kReaders[0].Name, kReaders[1].Name, kReaders[0].Name);
  std::printf("  %-16s %5s | %9s %12s %7s | %9s %12s %7s | %s\n", "kind", "files", "files/s", "bytes/file", "taken",
              "files/s", "bytes/file", "taken", kReaders[1].Name);
  for (const TRow& row : rows) {
    const double n = static_cast<double>(row.Files.size());
    std::printf("  %-16s %5zu |", row.Label.c_str(), row.Files.size());
    double rate[2] = {0, 0};
    for (int r = 0; r < 2; ++r) {
      const TPass& best = row.Best[r];
      // A reader left out by --only prints dashes and keeps a rate of 0; the ratio is printed only
      // when both readers ran.
      if (only >= 0 && only != r) {
        std::printf(" %9s %12s %7s |", "-", "-", "-");
        continue;
      }
      rate[r] = n / best.Seconds;
      std::printf(" %9s %12s %7d |", Thousands(rate[r]).c_str(), Thousands(static_cast<double>(best.Bytes) / n).c_str(),
                  best.Taken);
    }
    // Above 1 means Sonvira read more files per CPU second: 20,000 against 5,000 files/s prints
    // 4.00x.
    if (only < 0) std::printf(" %6.2fx", rate[0] / rate[1]);
    std::printf("\n");
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: sonvira-bench [--corpus DIR] [--repeat N] [--regenerate] [--only sonvira|taglib] [--list]\n"
               "Reads a generated corpus with Sonvira's tag chain and with TagLib and compares them.\n"
               "  --corpus DIR   where the corpus is kept (made when missing); default %s\n"
               "  --repeat N     passes per reader, the best counts; default 5\n"
               "  --regenerate   makes the corpus again\n"
               "  --only NAME    runs one reader only (for profiling)\n"
               "  --list         prints the corpus's files, one a line, and measures nothing\n",
               SONVIRA_BENCH_CORPUS);
  // Returned by main as the exit status for a bad command line.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = SONVIRA_BENCH_CORPUS;
  int repeat = 5;
  bool regenerate = false;
  int only = -1;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option that takes a value is recognised only when another argument follows it; otherwise
    // it falls through to Usage.
    const bool hasValue = i + 1 < argc;
    if (argument == "--corpus" && hasValue) folder = argv[++i];
    else if (argument == "--repeat" && hasValue) repeat = std::max(1, std::atoi(argv[++i]));
    else if (argument == "--regenerate") regenerate = true;
    else if (argument == "--list") list = true;
    else if (argument == "--only" && hasValue) {
      const std::string name = argv[++i];
      if (name == "sonvira") only = 0;
      else if (name == "taglib") only = 1;
      else return Usage();
    } else {
      return Usage();
    }
  }

  // TagLib keeps the listener by pointer, so it lives in main for as long as any file is read.
  TQuietListener quiet;
  TagLib::setDebugListener(&quiet);
  // The texts come out as a Western Windows gives them to the plug-in.
  sonvira::SetAnsiCodePage("windows-1252");

  try {
    const auto start = std::chrono::steady_clock::now();
    // The time printed covers this call, which, as the usage text says, makes the corpus when it
    // is missing or when --regenerate asks for it.
    const std::vector<TCorpus> corpora = bench::LoadCorpora(folder, regenerate);
    // --list prints the paths and ends before anything is measured.
    if (list) {
      for (const TCorpus& corpus : corpora)
        for (const auto& file : corpus.Files) std::printf("%s\n", file.Path.c_str());
      return 0;
    }
    std::printf("Corpus ready in %.1f s: %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), folder.c_str());
    std::printf("\"taken\": files the reader recognised (Sonvira: a creator of the chain took the song;\n"
                "TagLib: FileRef found a tag). bytes/file: the rchar growth of /proc/self/io.\n");
    // Each corpus gets its own table.
    for (const TCorpus& corpus : corpora) Measure(corpus, repeat, only);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sonvira-bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
