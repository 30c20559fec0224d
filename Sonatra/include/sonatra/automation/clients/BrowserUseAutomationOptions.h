#pragma once

#include <base/Fields.h>

namespace sonatra {

// How a browser-use run treats its tabs.
struct BrowserUseAutomationOptions {
    bool activatesNewTabs = true;     // bring a tab that "open_tab" created to the front
    bool closesTabsOnFinish = false;  // "finalize_tabs" with an empty keep list at the end, else "turn_ended"

    // New tabs activated, tabs left open: the members' defaults.
    static BrowserUseAutomationOptions defaultOptions() { return {}; }

    friend bool operator==(const BrowserUseAutomationOptions&, const BrowserUseAutomationOptions&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::BrowserUseAutomationOptions> {
    using R = sonatra::BrowserUseAutomationOptions;
    static constexpr std::tuple list{
        Field{"activatesNewTabs", &R::activatesNewTabs},
        Field{"closesTabsOnFinish", &R::closesTabsOnFinish},
    };
};
