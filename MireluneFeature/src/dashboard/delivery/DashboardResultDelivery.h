#pragma once

#include <mirelunefeature/dashboard/DashboardResultDeliveryMembers.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>
#include <mirelunefeature/settings/ProviderCredentials.h>

#include <platform/Clock.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {
class VoiceCaptureOverlayModel;
}
namespace platform {
class Accessibility;
class Scheduler;
class UserDefaults;
}  // namespace platform
namespace sonatra {
class SonatraHTTPClient;
}  // namespace sonatra

namespace mirelunefeature {

class DashboardMirrors;
class DashboardPromptShortcuts;
class DashboardSystemInput;

// Where a voice request's finished text goes: through the prompt that applies, then typed while
// the on-screen keyboard types, pasted into the application the request was armed over, written
// over the field or selection a rewrite took, or put on the result panel when it cannot go at
// once or asks for a choice. It keeps the application and the field it delivers into; everything
// else it reaches through the seams it is made with. Main thread.
class DashboardResultDelivery final : public VoiceResultHandling {
public:
    // A rewrite's source text as the request took it, read when its prompt runs.
    struct RewriteSource {
        std::optional<std::string> text;
        bool isSelection = false;
        std::optional<std::string> fieldText;  // the whole field around a selection
    };
    struct Seams {
        DashboardSystemInput* input = nullptr;  // none: nothing is pasted, typed or written back
        platform::Accessibility* accessibility = nullptr;
        platform::Scheduler* scheduler = nullptr;
        // The privacy switches the prompt run obeys, and the two that decide how a text goes,
        // read at each delivery: the rewrite's confirmation and the keyboard's typing.
        platform::UserDefaults* defaults = nullptr;
        const DashboardMirrors* mirrors = nullptr;  // whether the on-screen keyboard shows
        // The result panel's presentation and the option picked on it.
        mireluneoverlays::VoiceCaptureOverlayModel* resultPanel = nullptr;
        std::function<void(mireluneoverlays::TranscriptionResultPresentation)> showResult;
        std::function<void()> dismissResult;
        std::function<void(const std::string& text, bool isSelection)> typeText;
        std::function<void(std::vector<std::string>)> log;
        std::function<RewriteSource()> rewriteSource;
        std::function<void()> forgetRewriteSource;
        std::function<void(platform::Duration uptime)> resultConfirmed;
        // The language-model calls of the prompt run.
        std::function<std::shared_ptr<sonatra::SonatraHTTPClient>()> httpClient;
        bridge::RequestCredentialsReader readCredentials;
    };

    explicit DashboardResultDelivery(Seams seams);

    MIRELUNE_RESULT_DELIVERY_SEAM_MEMBERS(MIRELUNE_MEMBER_OVERRIDE)
    void cancelSelectedTextPromptProcessing(bool playSound) override;
    MIRELUNE_RESULT_DELIVERY_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // The application the running request delivers into, and the field a rewrite works on. A
    // target set has its paste prepared while the request runs (DashboardSystemInput).
    const std::optional<TextInputInjection::TargetApplication>& target() const { return target_; }
    void setTarget(std::optional<TextInputInjection::TargetApplication> target);
    const std::optional<TextInputInjection::TextTarget>& rewriteTarget() const { return rewriteTarget_; }
    void setRewriteTarget(std::optional<TextInputInjection::TextTarget> target) { rewriteTarget_ = std::move(target); }
    // The selection rewrite that a prompt shortcut started, which cancelSelectedTextPromptProcessing
    // ends. It hands its prompt runs and choices here, so it is made after this object and wired
    // in then; none: there is nothing to end.
    void setSelectionRewrite(DashboardPromptShortcuts* rewrite) { selectionRewrite_ = rewrite; }

private:
    struct Preferences {
        bool confirmRewriteReplacement = false;
        bool typesOnKeyboard = false;  // the on-screen keyboard shows and types what it is given
    };

    bool isTrusted() const;
    Preferences preferences() const;

    Seams seams_;
    std::optional<TextInputInjection::TargetApplication> target_;
    std::optional<TextInputInjection::TextTarget> rewriteTarget_;
    DashboardPromptShortcuts* selectionRewrite_ = nullptr;
};

}  // namespace mirelunefeature
