#include "logging/Level.h"

#include <limits>

#include "logging/LogError.h"

namespace sonvira {

namespace {

struct TStandardLevels {
  TLevel off{std::numeric_limits<std::int32_t>::max(), "OFF"};
  TLevel fatal{50000, "FATAL"};
  TLevel error{40000, "ERROR"};
  TLevel warn{30000, "WARN"};
  TLevel info{20000, "INFO"};
  TLevel debug{10000, "DEBUG"};
  TLevel all{std::numeric_limits<std::int32_t>::min(), "ALL"};
};

// Deliberately never destroyed: threads may still log while static objects are torn down.
const TStandardLevels& StandardLevels() {
  static const TStandardLevels* levels = new TStandardLevels;
  return *levels;
}

}  // namespace

bool TLevel::AtLeast(const TLevel* other) const {
  if (other == nullptr) throw TLogError("Level is Nil");
  return value_ >= other->value_;
}

const TLevel& TLevel::Off() { return StandardLevels().off; }
const TLevel& TLevel::Fatal() { return StandardLevels().fatal; }
const TLevel& TLevel::Error() { return StandardLevels().error; }
const TLevel& TLevel::Warn() { return StandardLevels().warn; }
const TLevel& TLevel::Info() { return StandardLevels().info; }
const TLevel& TLevel::Debug() { return StandardLevels().debug; }
const TLevel& TLevel::All() { return StandardLevels().all; }

}  // namespace sonvira
