#include "dashboard/DesktopSystemInput.h"

#include "dashboard/delivery/TextInputInjectionInternal.h"

#include <mirelunefeature/dashboard/JapaneseWordSegmenter.h>
#include <mirelunefeature/dashboard/PhysicalKeyboardSync.h>
#include <mirelunefeature/dashboard/SimulatedTyping.h>

#include <normalith/Cld2LanguageRecognizer.h>
#include <platform/Accessibility.h>
#include <platform/SerialQueue.h>
#include <platform/SyntheticInput.h>
#include <platform/ui/ClipboardPasteboard.h>

namespace mirelunefeature {

namespace {

// Activating a target takes effect within this wait.
constexpr double briefWait = 0.04;

class DesktopSystemInput final : public DashboardSystemInput {
public:
    DesktopSystemInput(std::shared_ptr<platform::Accessibility> accessibility, platform::Workspace& workspace,
                       std::shared_ptr<platform::SyntheticInput> input, platform::Scheduler& scheduler,
                       platform::EventTapFactory makeEventTap)
        : accessibility_(std::move(accessibility)),
          input_(std::move(input)),
          desktop_(*accessibility_, pasteboard_, workspace, *input_, scheduler),
          typist_{*input_, scheduler, typingQueue_->handle(), recognizer_, *segmenter_, {},
                  [this](const std::string& character) { TextInputInjection::pasteTextReplacingSelection(desktop_, character, false); }},
          keyboardSync_(PhysicalKeyboardSync::make(std::move(makeEventTap), scheduler)) {
        desktop_.primarySelection = &primarySelection_;
    }
    ~DesktopSystemInput() override {
        typingQueue_.reset();
        keyboardSync_->stop();
    }

    void startPhysicalKeyboardSync(MireluneDashboardModel& model) override { keyboardSync_->start(model); }
    void stopPhysicalKeyboardSync() override { keyboardSync_->stop(); }
    QCoro::Task<void> simulateKeyboardTyping(std::string text, double speedMultiplier, base::CancellationToken token) override {
        auto simulatingKeyboardTyping = TextInputInjection::simulateKeyboardTyping(typist_, std::move(text), speedMultiplier, std::move(token));
        co_await std::move(simulatingKeyboardTyping);
    }

    std::optional<TextInputInjection::TargetApplication> frontmostTarget() override {
        return TextInputInjection::frontmostTargetApplication(desktop_);
    }
    bool isOwnApplication(const TextInputInjection::TargetApplication& target) override {
        return TextInputInjection::isOwnApplication(desktop_, platform::RunningApplication{target.applicationID, std::nullopt, target.pid});
    }
    std::optional<TextInputInjection::TextTarget> focusedTextTarget() override { return TextInputInjection::focusedTextTarget(desktop_); }
    std::optional<std::string> selectedText(const TextInputInjection::TextTarget& target) override {
        return TextInputInjection::selectedText(desktop_, target);
    }
    std::optional<std::string> focusedFieldText(const TextInputInjection::TextTarget& target) override {
        return TextInputInjection::fieldValue(desktop_, target);
    }
    bool setFocusedFieldText(const TextInputInjection::TextTarget& target, const std::string& text) override {
        return TextInputInjection::replaceFieldValue(desktop_, target, text);
    }
    bool setSelectedText(const TextInputInjection::TextTarget& target, const std::string& text) override {
        return accessibility_->isProcessTrusted() && target.element &&
               accessibility_->setAttributeValue(*target.element, platform::Accessibility::selectedTextAttribute, text);
    }
    bool pasteTextReplacingSelection(const std::string& text, bool keepInClipboard) override {
        return TextInputInjection::pasteTextReplacingSelection(desktop_, text, keepInClipboard);
    }
    void prepareToPasteInto(const TextInputInjection::TargetApplication& target) override {
        TextInputInjection::prepareToPasteInto(desktop_, target);
    }
    void copyToPasteboard(const std::string& text) override { TextInputInjection::copyToPasteboard(desktop_, text); }
    bool restoreTargetApplicationIfNeeded(const std::optional<TextInputInjection::TargetApplication>& target) override {
        return TextInputInjection::restoreTargetApplicationIfNeeded(desktop_, target);
    }
    bool isOwnApplicationFrontmost() override { return TextInputInjection::isOwnApplicationFrontmost(desktop_); }
    bool replaceFocusedFieldValue(const std::string& text) override { return TextInputInjection::replaceFocusedFieldValue(desktop_, text); }
    QCoro::Task<std::optional<TextInputInjection::SelectionWithContext>> selectedTextTargetWithContext() override {
        co_return co_await TextInputInjection::selectedTextTargetWithContext(desktop_);
    }
    QCoro::Task<std::optional<TextInputInjection::TextSelection>> selectedTextTarget() override {
        co_return co_await TextInputInjection::selectedTextTarget(desktop_);
    }
    QCoro::Task<void> waitBriefly() override {
        TextInputInjection::waitBriefly(briefWait);
        co_return;
    }

private:
    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<platform::SyntheticInput> input_;
    platform::ui::ClipboardPasteboard pasteboard_;
    platform::ui::ClipboardPasteboard primarySelection_{platform::ui::ClipboardPasteboard::Selection::primary};
    TextInputInjection::Desktop desktop_;
    // Typing posts from a thread of its own. A run still typing when the port goes ends with the
    // queue, which goes first (see the destructor).
    std::unique_ptr<platform::SerialQueue> typingQueue_ = std::make_unique<platform::SerialQueue>("com.mirelune.typing");
    normalith::Cld2LanguageRecognizer recognizer_;
    std::unique_ptr<JapaneseWordSegmenter> segmenter_ = makeMecabJapaneseWordSegmenter();
    TextInputInjection::Typist typist_;
    std::shared_ptr<PhysicalKeyboardSync> keyboardSync_;
};

}  // namespace

std::unique_ptr<DashboardSystemInput> makeDesktopSystemInput(std::shared_ptr<platform::Accessibility> accessibility,
                                                             platform::Workspace& workspace,
                                                             std::shared_ptr<platform::SyntheticInput> input,
                                                             platform::Scheduler& scheduler,
                                                             platform::EventTapFactory makeEventTap) {
    return std::make_unique<DesktopSystemInput>(std::move(accessibility), workspace, std::move(input), scheduler,
                                                std::move(makeEventTap));
}

}  // namespace mirelunefeature
