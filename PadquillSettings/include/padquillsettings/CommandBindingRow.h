#pragma once

#include <padquillsettings/RemoteAction.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/remote/RemoteCommand.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <string>
#include <vector>

namespace padquillsettings {

class SiriRemoteKeyBindingManager;

// One line of the bindings page: whether the button's own behaviour still runs, the button's
// symbol and title, and its action field, over the selected profile of the store. It keeps no
// state: hovering is the page's, bindings are the store's. Main thread.
struct CommandBindingRow {
    static constexpr const char* nativeBehaviourTooltip =
        "Allow the remote button's native system gesture to trigger in addition to the custom action";
    static constexpr double verticalInset = 5;
    static constexpr double horizontalInset = 10;
    static constexpr double cornerRadius = 8;
    static constexpr double labelSpacing = 8;
    static constexpr double symbolSize = 12;
    static constexpr double symbolFrameWidth = 18;
    static constexpr double titleSize = 12;

    keelbase::RemoteCommand command = keelbase::RemoteCommand::up;
    std::string appBundleID;
    std::string iconName;
    SiriRemoteKeyBindingManager* bindingManager = nullptr;
    bool isHovered = false;
    std::function<void(bool)> onHover;
    std::vector<keelbase::TranscriptionPrompt> prompts;

    // The resolved flag of the profile, written into the profile itself.
    platform::ui::Binding<bool> nativeBehaviour() const;
    // The profile's own entry (an application profile's unset button reads `inherited`), written
    // into the profile.
    platform::ui::Binding<RemoteAction> action() const;

    std::string title() const;
    double labelOpacity() const;
    // The card's white (the text colour on a light page) at these opacities.
    double fillOpacity() const { return isHovered ? 0.08 : 0.02; }
    double strokeOpacity() const { return isHovered ? 0.15 : 0.04; }
};

}  // namespace padquillsettings
