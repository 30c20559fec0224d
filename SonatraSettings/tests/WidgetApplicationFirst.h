#pragma once

#include <platform/ui/testing/WidgetApplication.h>

namespace sonatrasettings::testing {

// Declared before a fixture's other members, so the widget application exists before any of
// them (the fake model's harness would otherwise make a plain one).
struct WidgetApplicationFirst {
    WidgetApplicationFirst() { platform::ui::testing::ensureWidgetApplication(); }
};

}  // namespace sonatrasettings::testing
