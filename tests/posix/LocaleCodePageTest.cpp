#include <gtest/gtest.h>

#include "platform/posix/LocaleCodePage.h"

namespace sonvira {
namespace {

// The code pages Wine gives programs for the languages of these locales.
TEST(LocaleCodePage, TheWindowsCodePageOfTheLanguage) {
  const struct {
    const char* locale;
    const char* codePage;
  } cases[] = {
      {"", "CP1252"},           {"C", "CP1252"},           {"C.UTF-8", "CP1252"},      {"POSIX", "CP1252"},
      {"en_US.UTF-8", "CP1252"}, {"de_DE@euro", "CP1252"},  {"fr", "CP1252"},           {"ca_ES.UTF-8", "CP1252"},
      {"ru_RU.UTF-8", "CP1251"}, {"uk_UA", "CP1251"},       {"sah_RU", "CP1251"},       {"pl_PL.UTF-8", "CP1250"},
      {"cs_CZ", "CP1250"},       {"sq_AL", "CP1250"},       {"el_GR.UTF-8", "CP1253"},  {"tr_TR.UTF-8", "CP1254"},
      {"he_IL.UTF-8", "CP1255"}, {"ar_EG.UTF-8", "CP1256"}, {"fa_IR", "CP1256"},        {"lt_LT.UTF-8", "CP1257"},
      {"et_EE", "CP1257"},       {"vi_VN.UTF-8", "CP1258"}, {"th_TH.UTF-8", "CP874"},   {"ja_JP.UTF-8", "CP932"},
      {"ko_KR.UTF-8", "CP949"},  {"zh_CN.UTF-8", "CP936"},  {"zh_SG", "CP936"},         {"zh", "CP936"},
      {"zh_TW.UTF-8", "CP950"},  {"zh_HK.UTF-8", "CP950"},  {"zh_MO", "CP950"},
      // Languages written in more than one script: the modifier names it, as in glibc's locales.
      {"sr_RS@latin", "CP1250"}, {"sr_RS", "CP1251"},       {"bs_BA@cyrillic", "CP1251"}, {"bs_BA", "CP1250"},
      {"uz_UZ", "CP1254"},       {"uz_UZ@cyrillic", "CP1251"},
      // Languages Windows writes in Unicode only.
      {"hi_IN.UTF-8", "UTF-8"},  {"ka_GE.UTF-8", "UTF-8"},  {"hy_AM", "UTF-8"},         {"kok_IN", "UTF-8"},
      // A code inside another language's code is not that language.
      {"ts_ZA", "UTF-8"},        {"s_XX", "CP1252"},        {"zz_ZZ.UTF-8", "CP1252"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsCodePageOfLocale(c.locale), c.codePage) << c.locale;
}

}  // namespace
}  // namespace sonvira
