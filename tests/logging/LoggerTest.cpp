// Levels, the logger's dispatch and the writer appender, without files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "logging/LogError.h"
#include "logging/Logger.h"
#include "logging/SVLogLayout.h"
#include "logging/WriterAppender.h"
#include "platform/Clock.h"

namespace sonvira {
namespace {

TEST(LogLevel, StandardLevelsAndComparison) {
  struct Case {
    const TLevel& level;
    std::int32_t value;
    const char* name;
  };
  // OFF and ALL are the 32-bit extremes, so only a signed comparison orders them correctly.
  const Case cases[] = {
      {TLevel::Off(), 2147483647, "OFF"},       {TLevel::Fatal(), 50000, "FATAL"},
      {TLevel::Error(), 40000, "ERROR"},        {TLevel::Warn(), 30000, "WARN"},
      {TLevel::Info(), 20000, "INFO"},          {TLevel::Debug(), 10000, "DEBUG"},
      {TLevel::All(), -2147483647 - 1, "ALL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.level.Value(), c.value) << c.name;
    EXPECT_EQ(c.level.Name(), c.name);
  }
  // Signed comparison: ALL is below everything, OFF above everything.
  EXPECT_TRUE(TLevel::Off().AtLeast(&TLevel::All()));
  EXPECT_FALSE(TLevel::All().AtLeast(&TLevel::Off()));
  EXPECT_TRUE(TLevel::Debug().AtLeast(&TLevel::Debug()));
  EXPECT_FALSE(TLevel::Debug().AtLeast(&TLevel::Info()));
  EXPECT_TRUE(TLevel::Error().AtLeast(&TLevel::Info()));
}

TEST(LogLevel, AtLeastWithoutLevelFails) {
  try {
    // AtLeast takes a pointer and refuses null with TLogError.
    TLevel::Debug().AtLeast(nullptr);
    FAIL() << "no error";
  } catch (const TLogError& error) {
    EXPECT_STREQ(error.what(), "Level is Nil");
  }
}

// Records "<appender>:<level>:<message>" for each event it is handed.
class TRecordingAppender : public TAppender {
 public:
  // record_ refers to the test's vector, which must outlive the appender.
  TRecordingAppender(std::string name, std::vector<std::string>& record) : record_(record) { SetName(std::move(name)); }
  void WriteEvent(const TLoggingEvent& event) override {
    record_.push_back(Name() + ":" + event.Level().Name() + ":" + event.Message());
  }

 private:
  std::vector<std::string>& record_;
};

TEST(LogDispatch, LoggerLevelAndAppenderThreshold) {
  struct Case {
    const TLevel& loggerLevel;
    const TLevel& eventLevel;
    const TLevel* threshold;
    bool written;
  };
  // An event is written when its level is at least the logger's level and, with a threshold set,
  // at least that threshold as well. A null threshold admits every level, so an ALL event passes
  // only without one, and an OFF logger still lets OFF events through.
  const Case cases[] = {
      {TLevel::All(), TLevel::Debug(), &TLevel::Debug(), true},
      {TLevel::All(), TLevel::All(), &TLevel::Debug(), false},  // below the file appender's threshold
      {TLevel::All(), TLevel::All(), nullptr, true},            // no threshold: everything
      {TLevel::Info(), TLevel::Debug(), nullptr, false},
      {TLevel::Info(), TLevel::Info(), nullptr, true},
      {TLevel::Info(), TLevel::Error(), &TLevel::Debug(), true},
      {TLevel::Off(), TLevel::Fatal(), nullptr, false},
      {TLevel::Off(), TLevel::Off(), nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loggerLevel.Name() + " logger, " + c.eventLevel.Name() + " event");
    std::vector<std::string> record;
    TLogger logger;
    auto appender = std::make_unique<TRecordingAppender>("A", record);
    appender->SetThreshold(c.threshold);
    // The logger takes ownership through the unique_ptr, so the threshold is set before the move.
    logger.AttachAppender(std::move(appender));
    logger.SetLevel(c.loggerLevel);
    logger.LogAt(c.eventLevel, "m");
    EXPECT_EQ(record.size(), c.written ? 1u : 0u);
  }
}

TEST(LogDispatch, AppendersInAttachOrderClosedOnesSkipped) {
  std::vector<std::string> record;
  TLogger logger;
  // A default logger sits at Debug, so the LogDebug call below still reaches the appenders.
  EXPECT_EQ(logger.Name(), "Root Logger");
  EXPECT_EQ(&logger.Level(), &TLevel::Debug());
  for (const char* name : {"first", "closed", "last"}) logger.AttachAppender(std::make_unique<TRecordingAppender>(name, record));
  // Closing the middle appender makes the logger skip it on every event. The other two still
  // receive each event in attach order.
  logger.AppenderAt(1).Close();

  logger.LogError("e");
  logger.LogInfo("i");
  logger.LogDebug("d");
  EXPECT_EQ(record, (std::vector<std::string>{"first:ERROR:e", "last:ERROR:e", "first:INFO:i", "last:INFO:i",
                                              "first:DEBUG:d", "last:DEBUG:d"}));
}

// A layout that prints the events' exceptions, which the plug-in's own layout never does.
class TExceptionLayout : public TSVLogLayout {
 public:
  // Returning false makes the writer appender add an "Exception:" line carrying the stored
  // exception's what() text after the event line.
  bool SkipsExceptions() const override { return false; }
};

class LogWriterAppender : public ::testing::Test {
 protected:
  // The fixed clock pins the time stamp that the expected lines contain.
  void SetUp() override { SetClock(&clock_); }
  void TearDown() override { SetClock(nullptr); }
  TFixedClock clock_{{.Year = 2006, .Month = 12, .Day = 24, .Hour = 18, .Minute = 5, .Second = 9},
                     "dd.MM.yyyy",
                     "HH:mm:ss"};
};

TEST_F(LogWriterAppender, WritesLinesAndExceptionsOnlyWhenTheLayoutAsks) {
  const auto error = std::make_exception_ptr(std::runtime_error("boom"));
  // The same ERROR event with a stored runtime_error goes to both appenders, so only the layout
  // decides whether the exception is printed.
  const TLoggingEvent event(TLevel::Error(), "Failed", error);

  TMemoryStream skipping;
  TWriterAppender plain(std::make_unique<TSVLogLayout>());
  plain.AttachStream(skipping);
  plain.WriteEvent(event);
  EXPECT_EQ(skipping.Bytes(), "24.12.2006 18:05:09:ERROR - Failed\r\n");

  TMemoryStream printing;
  TWriterAppender withExceptions(std::make_unique<TExceptionLayout>());
  withExceptions.AttachStream(printing);
  withExceptions.WriteEvent(event);
  EXPECT_EQ(printing.Bytes(), "24.12.2006 18:05:09:ERROR - Failed\r\nException: boom\r\n");
}

TEST_F(LogWriterAppender, ClosedAppenderComplainsAndWritesNothing) {
  TMemoryStream stream;
  TWriterAppender appender(std::make_unique<TSVLogLayout>());
  std::vector<std::string> complaints;
  // The closed appender reports through this handler and writes nothing to the stream.
  appender.SetErrorHandler([&](const std::string& message) { complaints.push_back(message); });
  appender.AttachStream(stream);
  appender.Close();
  appender.WriteEvent(TLoggingEvent(TLevel::Debug(), "lost"));
  EXPECT_EQ(stream.Bytes(), "");
  EXPECT_EQ(complaints, std::vector<std::string>{"This appender is closed and cannot be written to."});
}

// Takes only the first few bytes, like a full disk.
class TFullStream : public TMemoryStream {
 public:
  std::size_t Write(const void* buffer, std::size_t count) override {
    // Passes on at most 4 bytes, so any longer write comes back short.
    return TMemoryStream::Write(buffer, count < 4 ? count : 4);
  }
};

TEST(LogPrintWriter, WritesExactBytesAndReportsShortWrites) {
  TMemoryStream stream;
  TPrintWriter writer(stream);
  // Embedded null and high bytes are written unchanged. PrintLine adds CRLF, even to an empty
  // line.
  writer.PrintText(std::string("a\0b", 3));
  writer.PrintLine("\xE9\xFF");
  writer.PrintLine("");
  EXPECT_EQ(stream.Bytes(), std::string("a\0b\xE9\xFF\r\n\r\n", 9));

  TFullStream full;
  TPrintWriter fullWriter(full);
  // A short write from the stream surfaces as TLogError instead of a truncated line.
  EXPECT_THROW(fullWriter.PrintLine("longer than four"), TLogError);
}

}  // namespace
}  // namespace sonvira
