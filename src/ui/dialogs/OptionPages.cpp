#include "ui/dialogs/OptionPages.h"

namespace sonvira {

const std::vector<TControlSpec>& OptionsPageControls() {
  static const std::vector<TControlSpec> controls = {{TControlKind::CheckBox, "errors"},
                                                     {TControlKind::CheckBox, "icon"},
                                                     {TControlKind::CheckBox, "dialog"},
                                                     {TControlKind::CheckBox, "enabled"},
                                                     {TControlKind::Edit, "updatetime"}};
  return controls;
}

const std::vector<TControlSpec>& AmazonPageControls() {
  static const std::vector<TControlSpec> controls = {{TControlKind::RadioButton, "image_small"},
                                                     {TControlKind::RadioButton, "image_medium"},
                                                     {TControlKind::RadioButton, "image_large"},
                                                     {TControlKind::Edit, "amazon_id"}};
  return controls;
}

const std::vector<TControlSpec>& ProxyPageControls() {
  static const std::vector<TControlSpec> controls = {{TControlKind::Edit, "proxy_address"},
                                                     {TControlKind::Edit, "proxy_username"},
                                                     {TControlKind::Edit, "proxy_password", true},
                                                     {TControlKind::Edit, "proxy_port"}};
  return controls;
}

const TControlSpec& RetryControlSpec() {
  static const TControlSpec spec{TControlKind::CheckBox, "retry"};
  return spec;
}

}  // namespace sonvira
