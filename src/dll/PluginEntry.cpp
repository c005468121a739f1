// The library's only export and the plug-in record it returns.
#include <cstddef>

#include "dll/PluginRecord.h"

namespace sonvira {

namespace {

int Init() { return 0; }
void Config() {}
void Quit() {}

// Writable and static: the player stores its handles into it.
TPluginRecord pluginRecord = {
    kPluginRecordVersion, "Sonvira plug-in v2.1.2", Init, Config, Quit, nullptr, nullptr,
};

}  // namespace

// The player reads the fields by these offsets.
static_assert(sizeof(void*) != 4 || sizeof(TPluginRecord) == 28);
static_assert(sizeof(void*) != 4 || offsetof(TPluginRecord, hDllInstance) == 24);

}  // namespace sonvira

extern "C" __declspec(dllexport) sonvira::TPluginRecord* winampGetGeneralPurposePlugin() {
  return &sonvira::pluginRecord;
}
