// Listing the templates of a folder by their extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TempFolder.h"
#include "ui/dialogs/Tiedostot.h"

namespace sonvira {
namespace {

// Returns a sorted copy, so the comparisons below do not depend on the order in which the folder
// is listed.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Of the six files, only the four whose name ends in the extension are listed, whatever the letter
// case; "notes.txt", "page.html.bak" and the "folder.html" folder are left out.
TEST(Tiedostot, ListsTheFilesOfTheExtensionInAnyLetterCase) {
  test::TTempFolder folder;
  for (const char* name : {"default.html", "Other.html", "index.HTML", "x.html.html", "notes.txt", "page.html.bak"})
    folder.Write(name, "<p>");
  std::filesystem::create_directory(folder.Path() / "folder.html");  // only files are templates
  const std::string dir = test::WindowsName(folder.Path()) + "\\";

  TTiedostot lister;
  lister.SetExt(".html");
  // Nothing has been scanned yet, because the folder has not been set.
  EXPECT_TRUE(lister.Files().empty());
  lister.SetDir(dir);
  EXPECT_EQ(Sorted(lister.Files()),
            (std::vector<std::string>{"=index.HTML", "Other=Other.html", "default=default.html", "x=x.html.html"}));

  // With folders included, the part after "=" is the full path. Sorting by bytes puts
  // "=index.HTML" first, since "=" is 0x3D, and then "Other" ("O" is 0x4F) ahead of the lower-case
  // names, so index 1 is "Other=...".
  lister.SetInclDir(true);
  EXPECT_EQ(Sorted(lister.Files())[1], "Other=" + dir + "Other.html");
  // ValueOf returns the part after the "=", here the full path of the entry that has an empty
  // name.
  EXPECT_EQ(TTiedostot::ValueOf(Sorted(lister.Files())[0]), dir + "index.HTML");
}

TEST(Tiedostot, ScansWhenBothFolderAndExtensionAreSetAgain) {
  test::TTempFolder folder;
  const std::string dir = test::WindowsName(folder.Path()) + "\\";
  TTiedostot lister;
  // Each setter rescans only once both the folder and the extension are known, so "a.html",
  // written after SetDir, is seen only by the scan that SetExt starts.
  lister.SetInclDir(true);  // neither set: no scan
  lister.SetDir(dir);       // no extension yet: no scan
  folder.Write("a.html", "");
  EXPECT_TRUE(lister.Files().empty());
  lister.SetExt(".html");
  EXPECT_EQ(lister.Files(), std::vector<std::string>{"a=" + dir + "a.html"});
  folder.Write("b.html", "");
  // Setting the same folder again rescans, so "b.html" joins the list.
  lister.SetDir(dir);  // the same folder again still rescans
  EXPECT_EQ(lister.Files().size(), 2u);

  // A folder that does not exist gives an empty list.
  lister.SetDir(dir + "missing\\");
  EXPECT_TRUE(lister.Files().empty());
}

}  // namespace
}  // namespace sonvira
