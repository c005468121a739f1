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

}  // namespace sonvira
