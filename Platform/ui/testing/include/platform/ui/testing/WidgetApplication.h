#pragma once

#include <filesystem>
#include <string>

class QImage;
class QWidget;

namespace platform::ui::testing {

// Makes the QApplication for the rest of the test process. Linking it in makes
// platform::testing::ensureApplication make a QApplication too, so the test that runs first in
// a whole run decides nothing.
void ensureWidgetApplication();

// Saves `widget.grab()` as <build>/screenshots/<suite>/<name>.png for people to look at, the
// suite being the running test's; the path written.
std::filesystem::path saveScreenshot(QWidget& widget, const std::string& name);
// The same for an image, such as a grab of the screen.
std::filesystem::path saveScreenshot(const QImage& image, const std::string& name);

}  // namespace platform::ui::testing
