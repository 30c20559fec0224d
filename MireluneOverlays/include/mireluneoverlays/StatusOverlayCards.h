#pragma once

#include <mireluneoverlays/console/AutomationConsoleCapsuleButtonModel.h>

#include <platform/Geometry.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Pasteboard;
}

namespace mireluneoverlays {

class SonatraStatusOverlayContent;

// The numbers of the status content's cards, pure over the content's view model; the card widgets
// draw them. Main thread.
namespace StatusOverlayCards {

// The result card: its frame (the island look hangs below the notch; the standard look is as wide
// as this, height free) and the body's line limit.
struct StatusCardLayout {
    platform::Size frame;  // height 0: free
    int bodyLineLimit = 0;
    double topPadding = 0;
    friend bool operator==(const StatusCardLayout&, const StatusCardLayout&) = default;
};
StatusCardLayout statusCard(bool isDynamicIsland, bool hasBody, double notchHeight);

// Which lines the confirmation card shows, and at what sizes, in one of its looks.
struct ConfirmationCardLayout {
    double titleSize = 0;
    double shieldSize = 0;
    double detailSize = 0;
    double actionSize = 0;
    bool showsMethod = false;
    bool showsModelProvider = false;
    bool showsWarning = false;
    bool showsBody = false;
    // The remote's button hints in the standard look, the short button texts on the island.
    std::string confirmText;
    std::string cancelText;
    platform::Size frame;  // height 0: free
    friend bool operator==(const ConfirmationCardLayout&, const ConfirmationCardLayout&) = default;
};
ConfirmationCardLayout confirmationCard(const SonatraStatusOverlayContent& content);

// The console card's buttons, left to right.
enum class ConsoleButton { details, copyResult, done, cancel };
struct ConsoleButtonSpec {
    ConsoleButton button;
    AutomationConsoleCapsuleButtonModel look;
    friend bool operator==(const ConsoleButtonSpec&, const ConsoleButtonSpec&) = default;
};
struct ConsoleCardLayout {
    bool showsSuccessOnly = false;
    bool isCompleted = false;
    bool showsDetailsPane = false;
    bool showsTerminal = false;
    bool showsCountdown = false;
    double titleFontSize = 0;
    double terminalFontSize = 0;
    std::vector<ConsoleButtonSpec> buttons;
};
ConsoleCardLayout consoleCard(const SonatraStatusOverlayContent& content);
// Copy Result: puts the terminal's text, untrimmed, on the pasteboard unless it is blank; whether
// the pasteboard took it.
bool copyTerminalResult(const SonatraStatusOverlayContent& content, platform::Pasteboard& pasteboard);

}  // namespace StatusOverlayCards

}  // namespace mireluneoverlays
