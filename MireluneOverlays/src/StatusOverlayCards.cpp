#include <mireluneoverlays/StatusOverlayCards.h>

#include <mireluneoverlays/SonatraStatusOverlayContent.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>

#include <base/Text.h>

#include <platform/Pasteboard.h>
#include <platform/ui/Paint.h>

#include <algorithm>

namespace mireluneoverlays::StatusOverlayCards {

namespace {

namespace confirmationFonts = AutomationConfirmationFontMetrics;

std::string copyableText(const VoiceCaptureOverlayModel& model) {
    const auto& terminal = model.terminalContent();
    return terminal ? terminal->copyableText : std::string();
}

AutomationConsoleCapsuleButtonModel consoleCapsule(std::string title, std::string symbol) {
    AutomationConsoleCapsuleButtonModel look;
    look.title = std::move(title);
    look.systemImage = std::move(symbol);
    return look;
}

}  // namespace

StatusCardLayout statusCard(bool isDynamicIsland, bool hasBody, double notchHeight) {
    if (isDynamicIsland) return {hasBody ? platform::Size{340, 190} : platform::Size{280, 120}, 4, notchHeight + 8};
    return {{hasBody ? 300.0 : 240.0, 0}, 7, 14};
}

ConfirmationCardLayout confirmationCard(const SonatraStatusOverlayContent& content) {
    const VoiceCaptureOverlayModel& model = content.model();
    const double p = model.panelFontSize();
    const auto& summary = model.pendingAutomationSummary();
    const bool hasMethod = summary && summary->methodDisplaySummary;
    const bool hasWarning = summary && summary->lowConfidenceWarning;
    const auto& strings = model.strings();
    if (content.isDynamicIslandStyle()) {
        const double title = confirmationFonts::compactTitle(p);
        return {title, title, confirmationFonts::detail(p, true), confirmationFonts::action(p), hasMethod, false, hasWarning, false, strings.confirmButton,
                strings.cancelButton, {content.dynamicIslandConfirmationWidth(), content.dynamicIslandConfirmationHeight()}};
    }
    const double title = confirmationFonts::title(p);
    return {title,
            title + 3,
            confirmationFonts::detail(p, false),
            confirmationFonts::action(p),
            hasMethod,
            summary && summary->selectedModelProviderSummary,
            hasWarning,
            true,
            strings.confirmCenterButtonHint,
            strings.cancelBackButtonHint,
            {content.standardConfirmationCardWidth(), 0}};
}

ConsoleCardLayout consoleCard(const SonatraStatusOverlayContent& content) {
    const VoiceCaptureOverlayModel& model = content.model();
    ConsoleCardLayout layout;
    layout.isCompleted = content.inputs().stage.is<keelbase::VoiceCaptureStage::AutomationCompleted>();
    layout.showsSuccessOnly = model.automationSuccessMessage().has_value();
    layout.showsDetailsPane = !layout.showsSuccessOnly && model.isAutomationConsoleContentExpanded();
    layout.showsTerminal = layout.showsDetailsPane && model.terminalContent() && model.terminalViewProvider();
    layout.titleFontSize = std::max(model.panelFontSize() + 1, 12.0);
    layout.terminalFontSize = std::max(model.panelFontSize() - 2, 9.0);
    if (layout.showsSuccessOnly) return layout;
    if (!model.terminalContent())
        layout.buttons.push_back(
            {ConsoleButton::details, consoleCapsule(model.isAutomationConsoleDetailsExpanded() ? "Hide Details" : "Details", "ellipsis.bubbles")});
    if (!layout.isCompleted) {
        layout.buttons.push_back({ConsoleButton::cancel, consoleCapsule("Cancel", "xmark.circle")});
        return layout;
    }
    const bool copied = content.didCopyTerminalResult();
    auto copy = consoleCapsule(copied ? "Copied" : "Copy Result", copied ? "checkmark.circle.fill" : "doc.on.doc");
    if (copied) copy.systemImageColor = platform::ui::Paint::green();
    copy.reservedTitle = "Copy Result";
    copy.isDisabled = base::trimmed(copyableText(model)).empty();
    layout.buttons.push_back({ConsoleButton::copyResult, copy});
    layout.buttons.push_back({ConsoleButton::done, consoleCapsule("Done", "checkmark")});
    layout.showsCountdown = true;
    return layout;
}

bool copyTerminalResult(const SonatraStatusOverlayContent& content, platform::Pasteboard& pasteboard) {
    const std::string text = copyableText(content.model());
    if (base::trimmed(text).empty()) return false;
    pasteboard.clearContents();
    return pasteboard.setString(text);
}

}  // namespace mireluneoverlays::StatusOverlayCards
