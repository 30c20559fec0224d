#pragma once

class QWidget;

namespace mireluneoverlays {

// Where the console gets its live terminal view; the dashboard implements it.
class VoiceCaptureOverlayTerminalViewProvider {
public:
    virtual ~VoiceCaptureOverlayTerminalViewProvider() = default;
    // A new view at the font size (points); the caller owns it.
    virtual QWidget* makeTerminalView(double fontSize) = 0;
};

}  // namespace mireluneoverlays
