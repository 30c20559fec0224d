#pragma once

#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <platform/ui/Appearance.h>

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace padquill {

// The drawn controls of the remote, placed in the shell's coordinates (top-left origin, 102 × 394).
enum class RemoteElement {
    settingsButton,
    indicatorLight,
    powerButton,
    clickpad,
    backButton,
    playPauseButton,
    muteButton,
    homeButton,
    volumeRocker,
    microphoneButton,  // sticks out of the shell's right edge
};

// What a held command lights.
enum class RemoteLight {
    upDot,
    downDot,
    leftDot,
    rightDot,
    clickpadCentre,
    backButton,
    playPauseButton,
    muteButton,
    homeButton,
    volumeUpperHalf,
    volumeLowerHalf,
    powerButton,
    microphoneStrip,
};

// The parts that glow and shrink while lit; the rocker does so once for either of its halves.
enum class PressHighlight { clickpadCentre, backButton, playPauseButton, muteButton, homeButton, volumeRocker, powerButton };

// The picture of the remote as its host sees it now: the five inputs and everything that follows
// from them. The picture always takes 150 × 430 points.
struct SiriRemoteView {
    bool isConnected = false;
    std::unordered_set<keelbase::RemoteCommand> activeButtons;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches;
    bool showStatusTag = false;
    bool showsSettingsButton = false;

    static constexpr double width = 150;
    static constexpr double height = 430;
    static constexpr double shellWidth = 102;
    static constexpr double shellHeight = 394;
    static constexpr double clickpadSide = 90;

    static QRectF elementRect(RemoteElement element);
    static RemoteLight light(keelbase::RemoteCommand command);
    // A finger's dot centre in the clickpad's square: y = 0 is the surface's bottom edge. Not
    // clamped, so a touch off the surface is drawn off the pad.
    static QPointF touchDotCentre(const keelbase::SiriRemoteTouchPoint& touch);
    static QColor glowColor(PressHighlight highlight);

    bool isLit(RemoteLight light) const;
    bool isHighlighted(PressHighlight highlight) const;
    bool showsListeningGlow() const { return activeButtons.contains(keelbase::RemoteCommand::microphoneHold); }
    // The shell's opacity, which also dims the microphone button; `connectedLook` runs from 0
    // (disconnected) to 1 (connected) while the look changes.
    double shellOpacity() const { return shellOpacity(isConnected ? 1 : 0); }
    static double shellOpacity(double connectedLook) { return 0.8 + 0.2 * connectedLook; }

    // The status tag: its text in capitals, colours on the host's appearance, and frame in the
    // picture (none without the tag).
    std::string statusText() const;
    QColor statusColor(platform::ui::ColorScheme scheme) const;
    QColor statusFill(platform::ui::ColorScheme scheme) const;
    QColor statusOutline(platform::ui::ColorScheme scheme) const;
    std::optional<QRectF> statusTagFrame() const;
    // The shell's top-left corner in the picture.
    QPointF shellOrigin() const;

    friend bool operator==(const SiriRemoteView&, const SiriRemoteView&) = default;
};

}  // namespace padquill
