#pragma once

class QPalette;
class QWidget;

namespace platform::ui {

// The look of the settings window: the dark palette its controls are drawn for, and the light
// one for views that follow a light scheme.
namespace FormwellStyle {

QPalette darkPalette();
QPalette lightPalette();
void configureMainWindow(QWidget& window);

}  // namespace FormwellStyle

}  // namespace platform::ui
