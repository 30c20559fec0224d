/*
 * Ties one command in one profile to the binding store, through bindings that read and write the
 * store at each call.
 */
#include <padquillsettings/CommandBindingRow.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

namespace padquillsettings {

// The lambdas copy the store pointer, command and profile instead of capturing this, so the
// binding still works after the row is moved or destroyed. The store itself has to outlive it.
platform::ui::Binding<bool> CommandBindingRow::nativeBehaviour() const {
    return {[store = bindingManager, command = command, profile = appBundleID] { return store->isOriginalActionEnabled(command, profile); },
            [store = bindingManager, command = command, profile = appBundleID](const bool& enabled) {
                store->setOriginalActionEnabled(enabled, command, profile);
            }};
}

platform::ui::Binding<RemoteAction> CommandBindingRow::action() const {
    return {[store = bindingManager, command = command, profile = appBundleID] { return store->storedAction(command, profile); },
            [store = bindingManager, command = command, profile = appBundleID](const RemoteAction& value) {
                store->setAction(value, command, profile);
            }};
}

std::string CommandBindingRow::title() const { return keelbase::title(command); }

double CommandBindingRow::labelOpacity() const { return nativeBehaviour().get() ? 1.0 : 0.5; }

}  // namespace padquillsettings
