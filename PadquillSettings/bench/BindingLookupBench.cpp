#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedWorkspace.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using keelbase::RemoteCommand;

// Twenty application profiles of thirteen buttons each, half of them inherited, and a speed each.
struct TwentyProfiles {
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ScriptedWorkspace workspace;
    padquillsettings::SiriRemoteKeyBindingManager bindings{*defaults, workspace};

    TwentyProfiles() {
        for (int profile = 0; profile < 20; ++profile) {
            const std::string id = "org.example.App" + std::to_string(profile);
            bindings.addProfile(id);
            bindings.setCursorSpeed(1 + profile / 10.0, id);
            for (auto command : {RemoteCommand::select, RemoteCommand::up, RemoteCommand::playPause})
                bindings.setAction(padquillsettings::RemoteAction::toggleTappelin(), command, id);
        }
        bindings.setAction(padquillsettings::RemoteAction::transcription("p"), RemoteCommand::mute, "global");
    }
};

// Every button press: the frontmost profile's entry, or the global one it inherits.
void BM_ActionForFrontmostProfile(benchmark::State& state) {
    TwentyProfiles store;
    const std::optional<std::string> profile = "org.example.App13";
    const RemoteCommand command = state.range(0) ? RemoteCommand::mute : RemoteCommand::select;
    for (auto _ : state) benchmark::DoNotOptimize(store.bindings.action(command, profile));
}
BENCHMARK(BM_ActionForFrontmostProfile)->Arg(0)->Arg(1)->ArgNames({"inherited"});

// Every touch frame asks for the cursor speed.
void BM_CursorSpeed(benchmark::State& state) {
    TwentyProfiles store;
    const std::string profile = "org.example.App13";
    for (auto _ : state) benchmark::DoNotOptimize(store.bindings.cursorSpeed(profile));
}
BENCHMARK(BM_CursorSpeed);

}  // namespace
