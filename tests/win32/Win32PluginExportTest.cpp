// The plug-in as the player sees it: a library with one export returning the record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace sonvira {
namespace {

// The build puts the plug-in in src/ beside the tests/ folder of this program.
std::string PluginPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.erase(folder.find_last_of('\\'));
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "src\\gen_Sonvira.dll";
}

TEST(Win32PluginExport, ReturnsTheSameRecordEveryTime) {
  const std::string path = PluginPath();
  const HMODULE plugin = LoadLibraryA(path.c_str());
  ASSERT_NE(plugin, nullptr) << path << ": error " << GetLastError();
  using Export = void* (*)();
  const auto get = reinterpret_cast<Export>(
      reinterpret_cast<void*>(GetProcAddress(plugin, "winampGetGeneralPurposePlugin")));
  ASSERT_NE(get, nullptr);

  // Read by offsets, as the player does: seven 32-bit fields.
  auto* record = static_cast<std::uint32_t*>(get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(get(), record);
  EXPECT_EQ(record[0], 16u);
  EXPECT_STREQ(reinterpret_cast<const char*>(record[1]), "Sonvira plug-in v2.1.2");
  for (int routine = 2; routine <= 4; ++routine) EXPECT_NE(record[routine], 0u) << routine;
  EXPECT_EQ(record[5], 0u);
  EXPECT_EQ(record[6], 0u);

  // What the player writes stays in the one record.
  record[5] = 0x1234;
  record[6] = reinterpret_cast<std::uintptr_t>(plugin);
  auto* again = static_cast<std::uint32_t*>(get());
  EXPECT_EQ(again[5], 0x1234u);
  EXPECT_EQ(again[6], reinterpret_cast<std::uintptr_t>(plugin));
  record[5] = record[6] = 0;
  FreeLibrary(plugin);
}

}  // namespace
}  // namespace sonvira
