// The stored bindings may come from any version, or from an edited defaults file.
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ScriptedWorkspace.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;  // the decode failures it prints
    (void)quiet;
    const auto& keys = mirelunestorage::StorageKeys;
    auto defaults = platform::testing::inMemoryDefaults();
    const base::Bytes stored(data, data + size);
    defaults->setData(std::string(keys.profileBindings.name()), stored);
    defaults->setData(std::string(keys.profileOriginalActionsEnabled.name()), stored);
    defaults->setData(std::string(keys.legacyKeyBindings.name()), stored);
    platform::testing::ScriptedWorkspace workspace;
    padquillsettings::SiriRemoteKeyBindingManager bindings(*defaults, workspace);
    for (auto command : base::allCases<keelbase::RemoteCommand>()) {
        (void)bindings.action(command, std::string("org.gnome.TextEditor"));
        (void)bindings.isOriginalActionEnabled(command, std::nullopt);
    }
    // A save writes what was kept back; reading that again must give the same bindings.
    bindings.setCursorSpeed(2, "global");
    padquillsettings::SiriRemoteKeyBindingManager reloaded(*defaults, workspace);
    for (auto command : base::allCases<keelbase::RemoteCommand>())
        if (reloaded.action(command, std::string("org.gnome.TextEditor")) != bindings.action(command, std::string("org.gnome.TextEditor")))
            __builtin_trap();
    return 0;
}
