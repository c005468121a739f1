#pragma once
// A logging level: a value to compare and a name to print.
#include <cstdint>
#include <string>

namespace sonvira {

class TLevel {
 public:
  TLevel(std::int32_t value, std::string name) : value_(value), name_(std::move(name)) {}
  TLevel(const TLevel&) = delete;
  TLevel& operator=(const TLevel&) = delete;

  std::int32_t Value() const { return value_; }
  const std::string& Name() const { return name_; }
  // True when this level's value is >= the other's; throws TLogError "Level is Nil" for none.
  bool AtLeast(const TLevel* other) const;

  // The seven standard levels. They are made once, on first use (InitLogging makes them at
  // start-up), and never freed or replaced, so a borrowed level stays valid to the very end.
  static const TLevel& Off();
  static const TLevel& Fatal();
  static const TLevel& Error();
  static const TLevel& Warn();
  static const TLevel& Info();
  static const TLevel& Debug();
  static const TLevel& All();

 private:
  std::int32_t value_;
  std::string name_;
};

}  // namespace sonvira
