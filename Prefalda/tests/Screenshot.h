#pragma once

#include <platform/ui/testing/WidgetApplication.h>

#include <QTest>
#include <QWidget>

#include <string>

namespace prefalda::testing {

// Lets layouts settle, newly added children show and the frame clock's animations finish before
// the screenshot is taken.
inline void settledScreenshot(QWidget& widget, const std::string& name) {
    QTest::qWait(700);
    platform::ui::testing::saveScreenshot(widget, name);
}

}  // namespace prefalda::testing
