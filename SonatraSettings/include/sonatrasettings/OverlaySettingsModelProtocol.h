#pragma once

#include <string>

namespace platform::ui {
class Notifier;
}

namespace sonatrasettings {

// The nine appearance values of the voice overlay. Every assignment is stored at once under
// its key of mirelunestorage::StorageKeys, where the overlays read it; a conformer calls
// changes().notify() after each. Main thread.
class OverlaySettingsModelProtocol {
public:
    virtual ~OverlaySettingsModelProtocol() = default;

    virtual platform::ui::Notifier& changes() = 0;

    // "siri", "dynamicIsland", "top" or "bottom".
    virtual std::string overlayStyle() const = 0;
    virtual void setOverlayStyle(const std::string& style) = 0;
    // A change lays the overlay panels out again.
    virtual bool overlayOnAllScreens() const = 0;
    virtual void setOverlayOnAllScreens(bool onAllScreens) = 0;
    virtual bool overlaySoundEffectsEnabled() const = 0;
    virtual void setOverlaySoundEffectsEnabled(bool enabled) = 0;
    virtual bool showOverlayPromptName() const = 0;
    virtual void setShowOverlayPromptName(bool show) = 0;
    virtual bool showOverlayMicrophoneName() const = 0;
    virtual void setShowOverlayMicrophoneName(bool show) = 0;
    virtual double transcriptionFontSize() const = 0;
    virtual void setTranscriptionFontSize(double size) = 0;
    virtual double panelFontSize() const = 0;
    virtual void setPanelFontSize(double size) = 0;
    virtual std::string overlayFontName() const = 0;
    virtual void setOverlayFontName(const std::string& name) = 0;
    virtual bool overlayLiquidGradientEnabled() const = 0;
    virtual void setOverlayLiquidGradientEnabled(bool enabled) = 0;
};

}  // namespace sonatrasettings
