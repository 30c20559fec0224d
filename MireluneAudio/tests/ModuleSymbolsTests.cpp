#include "AlsaTestSupport.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace mireluneaudio {
namespace {

// Other programs load the module: nothing of ours may leak into their symbol space, and ALSA
// finds the PCM by its entry point and that entry point's version symbol.
TEST(ModuleSymbolsIntegrationTest, OnlyTheEntryPointAndItsVersionAreExported) {
    const auto listing = platform::testing::runCommand("nm -D --defined-only '" + testing::pluginPath().string() + "'");
    ASSERT_EQ(listing.exitStatus, 0) << listing.output;
    std::set<std::string> exported;
    std::istringstream lines(listing.output);
    for (std::string address, type, name; lines >> address >> type >> name;) exported.insert(name);
    EXPECT_EQ(exported, (std::set<std::string>{"_snd_pcm_mirelune_open", "__snd_pcm_mirelune_open_dlsym_pcm_001"}));
}

}  // namespace
}  // namespace mireluneaudio
