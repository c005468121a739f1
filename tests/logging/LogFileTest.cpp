// The log file as the plug-in writes it, byte for byte, with a pinned clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "logging/LogError.h"
#include "logging/LogLog.h"
#include "logging/Logging.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace sonvira {
namespace {

namespace fs = std::filesystem;

// The time pinned for every test. The fixture's date and time formats turn it into the header's
// prefix below.
const TDateTime kChristmasEve{.Year = 2006, .Month = 12, .Day = 24, .Hour = 18, .Minute = 5, .Second = 9};
// Setting up logging appends this line, ending in CRLF. A time of exactly midnight drops the time
// part, as later cases show.
const std::string kHeader = "24.12.2006 18:05:09: ### Starting logging process ###\r\n";

// Binary mode keeps the CRLF endings as written. A missing file reads as an empty string.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder of its own: other test runs may share the temporary folder.
    std::random_device random;
    fs::path folder;
    // create_directory answers false when the name already exists, so the loop draws another
    // random suffix until it makes a new folder.
    do folder = fs::temp_directory_path() / ("sonvira-log-" + std::to_string(random()));
    while (!fs::create_directory(folder));
    folder_ = folder.string();
    path_ = folder_ + "/sv_plug_in.log";
    // The fixed clock makes time stamps predictable. TearDown removes it again.
    SetClock(&clock_);
  }
  void TearDown() override {
    // InitLogging leaves the root logger with no appenders, so nothing still holds this file when
    // the folder is removed.
    InitLogging();  // later suites must not log into this folder
    SetClock(nullptr);
    fs::remove_all(folder_);
  }

  TFixedClock clock_{kChristmasEve, "dd.MM.yyyy", "HH:mm:ss"};
  std::string folder_, path_;
};

TEST_F(LogFile, MissingFileIsCreatedWithTheHeader) {
  TLogger& root = SetUpLogging(path_);
  EXPECT_EQ(&root, &RootLogger());
  // The root logger lets every level through, while its single file appender has a Debug
  // threshold.
  EXPECT_EQ(&root.Level(), &TLevel::All());
  ASSERT_EQ(root.AppenderCount(), 1u);
  EXPECT_EQ(root.AppenderAt(0).Name(), "TSVFileAppender");
  EXPECT_EQ(root.AppenderAt(0).Threshold(), &TLevel::Debug());
  EXPECT_EQ(ReadFile(path_), kHeader);
}

TEST_F(LogFile, ExistingContentIsKeptAndTheHeaderAppended) {
  const std::string earlier = "23.12.2006 10:00:00:INFO - earlier\r\nno line end";
  WriteFile(path_, earlier);
  clock_.Set({.Year = 2006, .Month = 12, .Day = 24});  // midnight: the date alone
  SetUpLogging(path_);
  // The header follows the old last byte directly, even though that byte ends no line.
  EXPECT_EQ(ReadFile(path_), earlier + "24.12.2006: ### Starting logging process ###\r\n");
}

TEST_F(LogFile, LinesAreTimeStampLevelAndMessage) {
  struct Case {
    TDateTime time;
    void (*log)(const std::string&);
    std::string message, line;
  };
  // Milliseconds do not count: midnight plus 999 ms still prints the date alone, while one second
  // prints the time. The message bytes are copied as they are, and an empty message leaves the
  // trailing "- ".
  const Case cases[] = {
      {kChristmasEve, LogDebug, "Check song...", "24.12.2006 18:05:09:DEBUG - Check song..."},
      {{.Year = 2006, .Month = 12, .Day = 25}, LogInfo, "Midnight", "25.12.2006:INFO - Midnight"},
      {{.Year = 2006, .Month = 12, .Day = 25, .Millisecond = 999}, LogInfo, "ms", "25.12.2006:INFO - ms"},
      {{.Year = 2006, .Month = 12, .Day = 25, .Second = 1}, LogInfo, "s", "25.12.2006 00:00:01:INFO - s"},
      {kChristmasEve, LogError, "", "24.12.2006 18:05:09:ERROR - "},
      {kChristmasEve, LogDebug, "Caf\xE9 \x80\xFF", "24.12.2006 18:05:09:DEBUG - Caf\xE9 \x80\xFF"},
  };
  SetUpLogging(path_);
  std::string expected = kHeader;
  for (const Case& c : cases) {
    clock_.Set(c.time);
    c.log(c.message);
    expected += c.line + "\r\n";
  }
  EXPECT_EQ(ReadFile(path_), expected);
}

TEST_F(LogFile, DeletedFileFailsEachCallUntilItIsBack) {
  SetUpLogging(path_);
  // The file vanishes while the logger is still set up on it.
  ASSERT_TRUE(fs::remove(path_));
  std::string systemMessage;
  // Opening the path the same way yields the system's wording, which the logger's error must quote
  // exactly.
  ASSERT_FALSE(TFile::Open(path_, FileMode::ReadWrite, FileShare::Read, &systemMessage).IsOpen());
  const std::string openError = "Cannot open file \"" + path_ + "\". " + systemMessage;

  // Debug and Error calls alike throw TLogError carrying that open failure.
  for (auto log : {LogDebug, LogError}) {
    try {
      log("lost");
      ADD_FAILURE() << "no error";
    } catch (const TLogError& error) {
      EXPECT_EQ(error.what(), openError);
    }
  }
  EXPECT_FALSE(fs::exists(path_));  // never re-created after start-up

  // Once an empty file exists again, the next call writes to it without a new header.
  WriteFile(path_, "");
  LogInfo("back");
  EXPECT_EQ(ReadFile(path_), "24.12.2006 18:05:09:INFO - back\r\n");
}

TEST_F(LogFile, SetUpInAMissingFolderFails) {
  const std::string path = folder_ + "/missing/sv_plug_in.log";
  std::string systemMessage;
  ASSERT_FALSE(TFile::Open(path, FileMode::ReadWrite, FileShare::Read, &systemMessage).IsOpen());
  try {
    SetUpLogging(path);
    FAIL() << "no error";
  } catch (const TLogError& error) {
    EXPECT_EQ(error.what(), "Cannot open file \"" + path + "\". " + systemMessage);
  }
  // A failed setup leaves no appender, so the following LogDebug neither writes nor throws.
  EXPECT_EQ(RootLogger().AppenderCount(), 0u);
  LogDebug("goes nowhere");
}

TEST_F(LogFile, SettingUpAgainLogsOnlyToTheNewFile) {
  TLogger& first = SetUpLogging(path_);
  const std::string second = folder_ + "/second.log";
  // The second setup leaves the first file with only its header, and the line goes to the second
  // file.
  EXPECT_EQ(&SetUpLogging(second), &first);  // whoever kept the root logger still holds it
  LogDebug("x");
  EXPECT_EQ(ReadFile(path_), kHeader);
  EXPECT_EQ(ReadFile(second), kHeader + "24.12.2006 18:05:09:DEBUG - x\r\n");

  // Also puts the root level back to Debug, unlike the All that SetUpLogging sets.
  InitLogging();
  EXPECT_EQ(&RootLogger().Level(), &TLevel::Debug());
  EXPECT_EQ(RootLogger().AppenderCount(), 0u);
}

TEST_F(LogFile, LinesFromManyThreadsArriveWhole) {
  constexpr int kThreads = 8, kLines = 200;
  SetUpLogging(path_);
  // The padding makes each line long, so writes that were not kept whole would show up as broken
  // lines.
  const std::string padding(150, '.');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &padding] {
      for (int i = 0; i < kLines; ++i) LogDebug(std::to_string(t) + "/" + std::to_string(i) + padding);
    });
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> expected;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kLines; ++i)
      expected.insert("24.12.2006 18:05:09:DEBUG - " + std::to_string(t) + "/" + std::to_string(i) + padding);

  const std::string content = ReadFile(path_);
  ASSERT_EQ(content.compare(0, kHeader.size(), kHeader), 0);
  std::multiset<std::string> found;
  // Splits everything after the header at CRLF. A final fragment without CRLF fails the test.
  for (std::size_t start = kHeader.size(); start < content.size();) {
    const std::size_t end = content.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "unterminated line at " << start;
    found.insert(content.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(found.size(), expected.size());
  // Both ranges are sorted, so equality means every expected line arrived exactly once and intact.
  EXPECT_TRUE(std::equal(found.begin(), found.end(), expected.begin(), expected.end()));
}

TEST_F(LogFile, InternalDiagnosticsOnlyWhenSwitchedOn) {
  struct Case {
    bool debug, quiet;
    std::string written;
  };
  // Diagnostics reach stderr only with debug on and quiet off. Quiet overrides debug.
  const Case cases[] = {
      {false, false, ""},
      {true, true, ""},
      {true, false,
       "DEBUG: Appender added to Root Logger, named TSVFileAppender\n"},
  };
  for (const Case& c : cases) {
    TLogLog::SetDebugEnabled(c.debug);
    TLogLog::SetQuiet(c.quiet);
    ::testing::internal::CaptureStderr();
    SetUpLogging(path_);
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Both switches go back off before the check, so later cases and suites start clean.
    TLogLog::SetDebugEnabled(false);
    TLogLog::SetQuiet(false);
    EXPECT_EQ(written, c.written) << c.debug << c.quiet;
  }
}

}  // namespace
}  // namespace sonvira
