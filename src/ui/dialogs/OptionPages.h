#pragma once
// The controls of the configuration dialog's three option pages, in the order they sit on the
// page, which is the order their elements are stored in.
#include <vector>

#include "ui/dialogs/ConfigControl.h"

namespace sonvira {

// "errors", "icon", "dialog", "enabled" (check boxes), "updatetime".
const std::vector<TControlSpec>& OptionsPageControls();
// "image_small", "image_medium", "image_large" (radio buttons), "amazon_id".
const std::vector<TControlSpec>& AmazonPageControls();
// "proxy_address", "proxy_username", "proxy_password", "proxy_port"; the password is masked.
const std::vector<TControlSpec>& ProxyPageControls();
// The Options page's "Retry failed deliveries" check box, "retry". It is not one of the page's
// stored controls: the file holds the seconds before the first retry, not a Boolean.
const TControlSpec& RetryControlSpec();
// The seconds a newly checked "Retry failed deliveries" writes.
inline constexpr int kDefaultRetrySeconds = 30;

}  // namespace sonvira
