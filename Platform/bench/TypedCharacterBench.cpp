// The cost of one typed character as simulated typing posts it (both events checked, then both
// posted), on a private X server: through XTest, and through the remote-desktop backend whose
// keys are looked up in the X server's layout, as on XWayland, with a session that takes every
// event at once so that only this program's share is measured.
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateXServer.h>

#include "linux/wayland/RemoteDesktopSession.h"
#include "linux/wayland/RemoteDesktopSyntheticInput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

class TakingSession final : public platform::linux_backend::RemoteDesktopSession {
public:
    bool keycode(std::uint32_t, bool) override { return true; }
    bool button(std::int32_t, bool) override { return true; }
    bool motionRelative(double, double) override { return true; }
    bool motionAbsolute(double, double) override { return true; }
    bool axisDiscrete(std::uint32_t, std::int32_t) override { return true; }
    std::string lastError() const override { return {}; }
    std::uint64_t sessionNumber() const override { return 1; }
    bool isOpen() const override { return true; }
};

void typeCharacters(benchmark::State& state, platform::SyntheticInput& input) {
    const platform::KeyEventDetails down{std::string("a")};
    const platform::KeyEventDetails up{std::string()};
    for (auto _ : state) {
        if (!input.canMakeKeyEvent(0, true, 0, down) || !input.canMakeKeyEvent(0, false, 0, up) || !input.postKeyEvent(0, true, 0, down) ||
            !input.postKeyEvent(0, false, 0, up))
            throw std::runtime_error("the character could not be typed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TypedCharacterThroughXTest(benchmark::State& state) {
    const platform::testing::PrivateXServer server;
    const auto input = platform::makeX11SyntheticInput();
    typeCharacters(state, *input);
}
BENCHMARK(BM_TypedCharacterThroughXTest)->Unit(benchmark::kMicrosecond);

void BM_TypedCharacterThroughRemoteDesktop(benchmark::State& state) {
    const platform::testing::PrivateXServer server;
    const auto input = platform::linux_backend::makeRemoteDesktopSyntheticInput(std::make_shared<TakingSession>());
    typeCharacters(state, *input);
}
BENCHMARK(BM_TypedCharacterThroughRemoteDesktop)->Unit(benchmark::kMicrosecond);

}  // namespace
