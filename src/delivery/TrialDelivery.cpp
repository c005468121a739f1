/*
 * Makes one delivery on a throw-away connection built from the editor's settings, and turns what
 * happened into a sentence for the user. TryDelivery loads the trial connection, works out the
 * target with DeliveryTarget and then delivers. Any exception from loading or delivering becomes a
 * failed outcome instead of leaving the function.
 */
#include "delivery/TrialDelivery.h"

#include <exception>

#include "delivery/Connection.h"
#include "delivery/ConnectionSettings.h"
#include "logging/PasswordMask.h"

namespace sonvira {

namespace {

TSongInfo SampleSong() {
  TSongInfo song;
  song.Title = "Sonvira test";
  song.Artist = "Sonvira";
  song.FileName = "Sonvira test.mp3";
  return song;
}

}  // namespace

std::string DeliveryTarget(const xmlDoc* settings) {
  // A missing setting reads as the empty text, so the description is always built.
  const auto text = [&](const char* name) { return SettingText(settings, name).value_or(""); };
  const std::string method = text("method");
  if (method == "HTTP Post") return MaskAddressPassword(text("url"));
  if (method == "FTP") {
    const std::string user = text("username");
    const std::string folder = text("folder");
    return "ftp://" + (user.empty() ? "" : user + "@") + text("host") + ":" + text("port") + "/" +
           (folder.empty() ? "" : folder + "/") + text("filename");
  }
  if (method == "Local Save") {
    const std::string path = text("path");
    // "C:\out" with "now.txt" gives "C:\out\now.txt"; a path that already ends in a backslash gets
    // no second one.
    return path + (path.empty() || path.back() == '\\' ? "" : "\\") + text("filename");
  }
  // An unknown method is shown quoted, in place of an address.
  return "\"" + method + "\"";
}

TTrialOutcome TryDelivery(const xmlNode* connection, TConnectionParts parts) {
  TConnection trial(std::move(parts));
  std::string target;
  try {
    trial.LoadForTrial(connection, SampleSong());
    // The target is set only after loading succeeds, so the catch can tell a loading failure ("The
    // test failed:") from a delivery failure.
    target = DeliveryTarget(trial.ConfigDocument());
    const TDeliveryResult result = trial.BuildAndDeliver();
    switch (result.State) {
      case TDeliveryResult::TState::Delivered:
        return {true, "Delivered to " + target + "."};
      case TDeliveryResult::TState::NothingSent:
        return {false, "Nothing was delivered: the connection has nowhere to deliver to."};
      case TDeliveryResult::TState::Failed:
        return {false, "The delivery to " + target + " failed: " + result.Reason};
    }
  } catch (const std::exception& error) {
    // An empty target means the failure came before or while the target was worked out.
    return {false, (target.empty() ? std::string("The test failed: ") : "The delivery to " + target + " failed: ") +
                       error.what()};
  }
  return {false, "The test failed."};
}

}  // namespace sonvira
