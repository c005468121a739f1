// sonvira-process-bench: the figure a user sees. Runs sonvira-tags and its TagLib peer
// (taglib-tags) as whole processes over the benchmark corpus, one process per kind of file
// with every file of that kind as an argument and the JSON sent to /dev/null, and prints
// files per CPU second (user and system time of the process) for both.
//
//   sonvira-process-bench [--sonvira-tags PATH] [--taglib-tags PATH] [--corpus DIR] [--repeat N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Corpus.h"

extern char** environ;

namespace {

using bench::TCorpus;
using bench::TCorpusFile;

struct TTool {
  std::string Name;
  std::vector<std::string> Arguments;  // the program and its options; the files follow
};

// Runs the tool over `files` with its output sent to `output`; the CPU seconds it took.
double Run(const TTool& tool, const std::vector<const TCorpusFile*>& files, const char* output) {
  std::vector<std::string> arguments = tool.Arguments;
  for (const TCorpusFile* file : files) arguments.push_back(file->Path);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + tool.Arguments[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
    throw std::runtime_error(tool.Name + " did not end normally");
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Both programs must have printed one line per file, or they did not do the same work.
void CheckLines(const TTool& tool, const std::string& output, std::size_t files) {
  std::FILE* in = std::fopen(output.c_str(), "r");
  if (!in) throw std::runtime_error("cannot read " + output);
  std::size_t lines = 0;
  for (int c = 0; (c = std::fgetc(in)) != EOF;) lines += c == '\n' ? 1 : 0;
  std::fclose(in);
  if (lines != files)
    throw std::runtime_error(tool.Name + " printed " + std::to_string(lines) + " lines for " + std::to_string(files) +
                             " files");
}

std::string Thousands(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", value);
  std::string text = digits;
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), ",");
  return text;
}

void Measure(const TCorpus& corpus, const TTool (&tools)[2], int repeat, const std::string& scratch) {
  std::map<std::string, std::vector<const TCorpusFile*>> byKind;
  std::vector<const TCorpusFile*> all;
  for (const TCorpusFile& file : corpus.Files) {
    byKind[file.Kind].push_back(&file);
    all.push_back(&file);
  }
  std::vector<std::pair<std::string, std::vector<const TCorpusFile*>>> rows(byKind.begin(), byKind.end());
  if (rows.size() > 1) rows.emplace_back("all", all);
  else rows.front().first = "all";

  std::printf("\nCorpus \"%s\": %zu files; one process per row, best of %d runs, per CPU second\n",
              corpus.Name.c_str(), corpus.Files.size(), repeat);
  std::printf("  %-16s %5s | %14s | %14s | %s/\n", "", "", tools[0].Name.c_str(), tools[1].Name.c_str(),
              tools[0].Name.c_str());
  std::printf("  %-16s %5s | %14s | %14s | %s\n", "kind", "files", "files/s", "files/s", tools[1].Name.c_str());
  for (const auto& [label, files] : rows) {
    double best[2] = {0, 0};
    // A first run each warms the page cache and shows that both read every file.
    for (int t = 0; t < 2; ++t) {
      Run(tools[t], files, scratch.c_str());
      CheckLines(tools[t], scratch, files.size());
    }
    for (int i = 0; i < repeat; ++i) {
      for (int t = 0; t < 2; ++t) {
        const double seconds = Run(tools[t], files, "/dev/null");
        if (i == 0 || seconds < best[t]) best[t] = seconds;
      }
    }
    const double n = static_cast<double>(files.size());
    // A run too short for the clock's resolution counts as one tick.
    const double rate[2] = {n / std::max(best[0], 1e-3), n / std::max(best[1], 1e-3)};
    std::printf("  %-16s %5zu | %14s | %14s | %6.2fx\n", label.c_str(), files.size(), Thousands(rate[0]).c_str(),
                Thousands(rate[1]).c_str(), rate[0] / rate[1]);
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: sonvira-process-bench [--sonvira-tags PATH] [--taglib-tags PATH] [--corpus DIR] [--repeat N]\n"
               "Times sonvira-tags and taglib-tags as whole processes over the benchmark corpus.\n"
               "  --sonvira-tags PATH, --taglib-tags PATH  the programs; default: those of this build\n"
               "  --corpus DIR   where the corpus is kept (made when missing); default %s\n"
               "  --repeat N     runs per program and row, the best counts; default 5\n",
               SONVIRA_BENCH_CORPUS);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = SONVIRA_BENCH_CORPUS;
  std::string sonviraTags = SONVIRA_TAGS;
  std::string taglibTags = TAGLIB_TAGS;
  int repeat = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--corpus" && hasValue) folder = argv[++i];
    else if (argument == "--sonvira-tags" && hasValue) sonviraTags = argv[++i];
    else if (argument == "--taglib-tags" && hasValue) taglibTags = argv[++i];
    else if (argument == "--repeat" && hasValue) repeat = std::max(1, std::atoi(argv[++i]));
    else return Usage();
  }

  // The texts come out as a Western Windows gives them to the plug-in.
  const TTool tools[2] = {{"sonvira-tags", {sonviraTags, "--code-page", "windows-1252"}},
                          {"taglib-tags", {taglibTags}}};
  const std::string scratch = folder + "/process-bench-output.json";
  try {
    for (const TCorpus& corpus : bench::LoadCorpora(folder, false)) Measure(corpus, tools, repeat, scratch);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sonvira-process-bench: %s\n", error.what());
    return 1;
  }
  std::remove(scratch.c_str());
  return 0;
}
