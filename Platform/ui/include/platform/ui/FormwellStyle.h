#pragma once

class QWidget;

namespace platform::ui {

// The look of the settings window: the dark palette its controls are drawn for.
namespace FormwellStyle {

void configureMainWindow(QWidget& window);

}  // namespace FormwellStyle

}  // namespace platform::ui
