#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

enum class TranscriptionProviderRowPresentation { full, summary };

// A colour of the row's background or border: the text colour, the accent colour or nothing,
// at an opacity.
struct RowTint {
    enum class Base { primary, accent, clear };
    Base base = Base::clear;
    double opacity = 0;
    friend bool operator==(const RowTint&, const RowTint&) = default;
};

// What the row of one speech provider shows and offers: the logo, the title line with its
// chips, the capability chips, progress or status, and the action area. Computed from the
// inputs each time it is drawn; the pointer's hover is the only state.
struct TranscriptionProviderRowModel {
    using Presentation = TranscriptionProviderRowPresentation;

    // The trailing controls of the full layout, by the first rule that holds.
    enum class ActionArea {
        settings,              // cloud: gear (and chevron)
        progress,              // spinner and Cancel
        installed,             // Select (not while active), gear, chevron
        unsupportedInstalled,  // the unsupported text and the gear
        unavailable,           // no download source
        download,
        unsupported,
    };

    keelbase::TranscriptionProviderDescriptor provider;
    bool isActive = false;
    std::optional<keelbase::LocalTranscriptionModelState> localState;
    bool isInstalling = false;
    std::optional<std::string> statusMessage;
    Presentation presentation = Presentation::full;
    bool showsSelectionHighlight = false;
    bool showsNavigationChevron = false;
    bool isModelLoadedInMemory = false;
    bool isLoadingModelIntoMemory = false;
    std::function<void()> onNavigate;
    std::function<void()> onLoadToMemory;
    bool hasInlineDetailsView = false;
    std::function<void()> select;
    std::function<void()> install;
    std::function<void()> cancel;
    platform::ui::Binding<bool> isSettingsPresented;
    bool isHovered = false;

    bool isEngineSupported() const;
    bool canSelect() const;
    bool hasDownloadURL() const;
    bool showsLoadToMemoryButton() const;
    double dimFactor() const { return canSelect() ? 1.0 : 0.6; }

    std::vector<std::string> titleChips() const;
    std::vector<std::string> capabilityChips() const;
    bool showsOfficialModelLink() const;
    bool showsProgressBar() const;
    double progressValue() const;  // 0 to 1
    bool showsStatusMessage() const;
    std::optional<std::string> progressText() const;
    static std::string formattedSpeed(double bytesPerSecond);

    ActionArea actionArea() const;
    bool showsSelectButton() const { return actionArea() == ActionArea::installed && !isActive; }
    // The summary layout: the strip below the title block, and the load button beside it.
    bool showsInlineActionButtons() const { return !hasInlineDetailsView && (canSelect() || showsLoadToMemoryButton()); }
    bool showsInlineSetupButton() const { return canSelect(); }
    bool showsLoadToMemoryBesideTitle() const { return hasInlineDetailsView && showsLoadToMemoryButton(); }
    bool isLoadToMemoryEnabled() const { return !isLoadingModelIntoMemory && bool(onLoadToMemory); }

    RowTint background() const { return tint(0.04, 0.08, 0.03); }
    RowTint border() const { return tint(0.06, 0.35, 0.06); }
    double borderWidth() const { return showsSelectionHighlight && isActive ? 1.5 : 0.5; }
    double cornerRadius() const { return presentation == Presentation::summary ? 12 : 8; }
    double verticalPadding() const { return presentation == Presentation::summary ? 16 : 10; }
    static constexpr double horizontalPadding = 16;

    void navigate() const;
    void openSettings() const;

private:
    RowTint tint(double summary, double highlighted, double hovered) const;
    std::optional<double> progress() const;
};

}  // namespace sonatrasettings
