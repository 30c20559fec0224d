#pragma once

#include <filesystem>
#include <string>

class QImage;
class QWidget;

namespace platform::ui::testing {

// Makes the QApplication for the rest of the test process, before anything makes a plain
// QCoreApplication (ctest runs each test in a process of its own).
void ensureWidgetApplication();

// Saves `widget.grab()` as <build>/screenshots/<suite>/<name>.png for people to look at, the
// suite being the running test's; the path written.
std::filesystem::path saveScreenshot(QWidget& widget, const std::string& name);
// The same for an image, such as a grab of the screen.
std::filesystem::path saveScreenshot(const QImage& image, const std::string& name);

}  // namespace platform::ui::testing
