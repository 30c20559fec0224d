#pragma once

#include <platform/ui/Appearance.h>

#include <optional>

class QApplication;
class QPalette;
class QWidget;

namespace platform::ui {

// The look of the settings window: the palettes its controls are drawn for.
namespace FormwellStyle {

// Gives the application the style its controls are drawn in; once, right after it is made.
void install(QApplication& application);

void configureMainWindow(QWidget& window);

// The palette of one appearance; every text colour keeps 4.5:1 against its background.
QPalette palette(ColorScheme scheme);
// Gives the window the scheme's palette, or the application's (the system's) for none.
void applyColorScheme(QWidget& window, std::optional<ColorScheme> scheme);

}  // namespace FormwellStyle

}  // namespace platform::ui
