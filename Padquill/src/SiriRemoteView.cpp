/*
 * Works out where each part of the drawn remote lies, which parts the active commands light, and
 * how the status tag reads and looks. Rectangles are built in the shell's own coordinates from a
 * few constants; shellOrigin then places the shell in the view and leaves room for the tag when
 * statusTagFrame returns one. An active command is turned into a lamp by light, isLit searches the
 * active commands for a lamp, and isHighlighted maps press highlights onto isLit. The methods only
 * read the view, so their results follow its current fields and the measured text.
 */
#include <padquill/SiriRemoteView.h>

#include "RemoteColors.h"

#include <platform/ui/TextMeasurer.h>

#include <base/Localizer.h>
#include <base/Text.h>

namespace padquill {

namespace {

using keelbase::RemoteCommand;

// The shell's stack, top to bottom.
constexpr double topRowTop = 14;
constexpr double topRowHeight = 15;
constexpr double sideInset = 10;
constexpr double clickpadGap = 9;
constexpr double buttonsGap = 14;
constexpr double buttonSpacing = 10;
constexpr double buttonSide = 36;
// Two buttons and the spacing between them, 36 + 10 + 36, so the rocker ends level with the mute
// button beside it, at 270.
constexpr double rockerHeight = 82;
constexpr double smallButtonSide = 15;
constexpr QSizeF indicatorSize{8, 2.5};
// Starts at x 102, the shell's right edge, and so sticks out beyond the shell. This is why the
// remote is centred by its own width and not by the shell's.
constexpr QRectF microphoneButton{102, 64, 2, 38};
// The remote with its microphone button is 105 wide; the shell sits 1.5 in from its left.
constexpr double remoteWidth = 105;
constexpr double shellInset = 1.5;
constexpr double tagGap = 12;
constexpr QSizeF tagPadding{10, 4};

const platform::ui::FontSpec& tagFont() {
    static const platform::ui::FontSpec font = platform::ui::FontSpec::system(10, platform::ui::boldWeight);
    return font;
}

// For column 1, row 1 the top is 14 + 15 + 9 + 90 + 14 = 142 plus one step of 46, which is 188,
// and the left is 10 + 46 = 56. A larger height grows downwards and leaves the top where it is.
QRectF buttonAt(int column, int row, double height = buttonSide) {
    const double top = topRowTop + topRowHeight + clickpadGap + SiriRemoteView::clickpadSide + buttonsGap;
    return {sideInset + column * (buttonSide + buttonSpacing), top + row * (buttonSide + buttonSpacing), buttonSide, height};
}

}  // namespace

QRectF SiriRemoteView::elementRect(RemoteElement element) {
    switch (element) {
    case RemoteElement::settingsButton:
        return {sideInset, topRowTop, smallButtonSide, smallButtonSide};
    case RemoteElement::indicatorLight:
        return {(shellWidth - indicatorSize.width()) / 2, topRowTop + (topRowHeight - indicatorSize.height()) / 2,
                indicatorSize.width(), indicatorSize.height()};
    case RemoteElement::powerButton:
        return {shellWidth - sideInset - smallButtonSide, topRowTop, smallButtonSide, smallButtonSide};
    case RemoteElement::clickpad:
        return {(shellWidth - clickpadSide) / 2, topRowTop + topRowHeight + clickpadGap, clickpadSide, clickpadSide};
    case RemoteElement::backButton: return buttonAt(0, 0);
    case RemoteElement::playPauseButton: return buttonAt(0, 1);
    case RemoteElement::muteButton: return buttonAt(0, 2);
    case RemoteElement::homeButton: return buttonAt(1, 0);
    case RemoteElement::volumeRocker: return buttonAt(1, 1, rockerHeight);
    case RemoteElement::microphoneButton: return microphoneButton;
    }
    // Reached by a value that has no case above. A null rectangle contains no point, so a hit test
    // on it fails.
    return {};
}

RemoteLight SiriRemoteView::light(RemoteCommand command) {
    switch (command) {
    case RemoteCommand::up: return RemoteLight::upDot;
    case RemoteCommand::down: return RemoteLight::downDot;
    case RemoteCommand::left: return RemoteLight::leftDot;
    case RemoteCommand::right: return RemoteLight::rightDot;
    case RemoteCommand::select: return RemoteLight::clickpadCentre;
    case RemoteCommand::back: return RemoteLight::backButton;
    case RemoteCommand::home: return RemoteLight::homeButton;
    case RemoteCommand::playPause: return RemoteLight::playPauseButton;
    case RemoteCommand::volumeUp: return RemoteLight::volumeUpperHalf;
    case RemoteCommand::volumeDown: return RemoteLight::volumeLowerHalf;
    case RemoteCommand::microphoneHold: return RemoteLight::microphoneStrip;
    case RemoteCommand::mute: return RemoteLight::muteButton;
    case RemoteCommand::power: return RemoteLight::powerButton;
    }
    return RemoteLight::powerButton;
}

// The surface's y grows upwards and the view's downwards, hence 1 - y: a touch at (0, 0) lands at
// (0, 90), the pad's bottom left. Nothing is clamped, so an x of 1.2 gives 108, outside the
// 90-wide pad.
QPointF SiriRemoteView::touchDotCentre(const keelbase::SiriRemoteTouchPoint& touch) {
    return {double(touch.x) * clickpadSide, (1.0 - double(touch.y)) * clickpadSide};
}

QColor SiriRemoteView::glowColor(PressHighlight highlight) {
    return highlight == PressHighlight::powerButton ? platform::ui::Paint::red() : remotecolors::cyan();
}

// Several commands can be active at once, so one match among them is enough. With no active
// command, every light is off.
bool SiriRemoteView::isLit(RemoteLight wanted) const {
    for (RemoteCommand command : activeButtons)
        if (light(command) == wanted) return true;
    return false;
}

bool SiriRemoteView::isHighlighted(PressHighlight highlight) const {
    switch (highlight) {
    case PressHighlight::clickpadCentre: return isLit(RemoteLight::clickpadCentre);
    case PressHighlight::backButton: return isLit(RemoteLight::backButton);
    case PressHighlight::playPauseButton: return isLit(RemoteLight::playPauseButton);
    case PressHighlight::muteButton: return isLit(RemoteLight::muteButton);
    case PressHighlight::homeButton: return isLit(RemoteLight::homeButton);
    // The rocker has one press highlight for two commands, so either half counts.
    case PressHighlight::volumeRocker: return isLit(RemoteLight::volumeUpperHalf) || isLit(RemoteLight::volumeLowerHalf);
    case PressHighlight::powerButton: return isLit(RemoteLight::powerButton);
    }
    return false;
}

// Both strings are looked up together on the first call and kept for the life of the process;
// later calls only choose between them and uppercase the choice.
std::string SiriRemoteView::statusText() const {
    static const std::string connected = base::Localizer::string("Padquill", "RemoteView.ConnectedStatus");
    static const std::string disconnected = base::Localizer::string("Padquill", "RemoteView.DisconnectedStatus");
    return base::uppercased(isConnected ? connected : disconnected);
}

QColor SiriRemoteView::statusColor(platform::ui::ColorScheme scheme) const {
    return isConnected ? remotecolors::statusGreen(scheme) : remotecolors::secondary(scheme);
}

QColor SiriRemoteView::statusFill(platform::ui::ColorScheme scheme) const {
    return remotecolors::withOpacity(statusColor(scheme), isConnected ? 0.12 : 0.08);
}

QColor SiriRemoteView::statusOutline(platform::ui::ColorScheme scheme) const {
    return remotecolors::withOpacity(statusColor(scheme), isConnected ? 0.3 : 0.15);
}

std::optional<QRectF> SiriRemoteView::statusTagFrame() const {
    if (!showStatusTag) return std::nullopt;
    const auto& measurer = platform::ui::TextMeasurer::shared();
    const QSizeF size{measurer.width(statusText(), tagFont()) + 2 * tagPadding.width(),
                      measurer.lineHeight(tagFont()) + 2 * tagPadding.height()};
    // Tag, gap and shell are centred as one block. With a 20-high tag in a view 36 taller than the
    // shell, the top is (36 - 20 - 12) / 2 = 2. The tag's height comes from the font alone, so a
    // change of connection alters its width but does not move the shell.
    const double top = (height - (size.height() + tagGap + shellHeight)) / 2;
    return QRectF{(width - size.width()) / 2, top, size.width(), size.height()};
}

QPointF SiriRemoteView::shellOrigin() const {
    const double left = (width - remoteWidth) / 2 + shellInset;
    // QRectF's bottom is top plus height, without the minus one of QRect, so the gap comes out
    // exact.
    if (const auto tag = statusTagFrame()) return {left, tag->bottom() + tagGap};
    return {left, (height - shellHeight) / 2};
}

}  // namespace padquill
