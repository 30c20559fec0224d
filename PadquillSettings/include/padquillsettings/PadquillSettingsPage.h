#pragma once

#include <padquillsettings/CommandBindingRow.h>
#include <padquillsettings/InstalledApp.h>

#include <padquill/SiriRemoteView.h>

#include <keelbase/remote/RemoteCommand.h>

#include <platform/ui/Binding.h>
#include <platform/ui/Notifier.h>

#include <optional>
#include <string>
#include <vector>

namespace padquillsettings {

class PadquillSettingsModelProtocol;
class SiriRemoteKeyBindingManager;

// The remote bindings page: the remote's picture lit by what is held and hovered, its name and
// battery, the profile picker, the selected profile's cursor speed and one row per button. The
// bindings are the store's; the page keeps only which profile is edited, which row is hovered
// and whether the add-application sheet is shown, and announces their changes through
// changes(). It reads the model's setup facts, held buttons, touches and prompts, and calls
// none of its Bluetooth members. Main thread.
class PadquillSettingsPage {
public:
    static constexpr const char* addNewProfileSentinel = "add_new_profile_sentinel";
    static constexpr double horizontalPadding = 18;
    static constexpr double verticalPadding = 24;
    static constexpr double columnSpacing = 24;
    static constexpr double columnItemSpacing = 12;
    static constexpr double pictureSlotWidth = 150;
    static constexpr double pictureSlotHeight = 400;
    static constexpr double leftColumnMinimumWidth = 150;
    static constexpr double leftColumnIdealWidth = 240;
    static constexpr double leftColumnHeight = 520;
    static constexpr double pickerWidth = 180;
    static constexpr double percentageWidth = 38;
    static constexpr double sliderWidth = 160;
    static constexpr double minimumCursorSpeed = 0.1;
    static constexpr double maximumCursorSpeed = 3.0;
    static constexpr double rowSpacing = 4;

    // One entry of the profile picker: a profile (or the add entry) or a divider.
    struct PickerEntry {
        bool isDivider = false;
        std::string title;
        std::string tag;
        friend bool operator==(const PickerEntry&, const PickerEntry&) = default;
    };

    // Under the picture: the connected remote's name and battery, or the disconnected status.
    struct Status {
        bool isConnected = false;
        std::string text;
        std::optional<std::string> batterySymbol;
        std::optional<std::string> batteryText;
        friend bool operator==(const Status&, const Status&) = default;
    };

    PadquillSettingsPage(PadquillSettingsModelProtocol& model, SiriRemoteKeyBindingManager& bindingManager);

    PadquillSettingsModelProtocol& model() const { return model_; }
    SiriRemoteKeyBindingManager& bindingManager() const { return bindingManager_; }
    // Announces changes of the page's own state; the model and the store announce theirs.
    platform::ui::Notifier& changes() { return changes_; }

    static std::string iconForCommand(keelbase::RemoteCommand command);
    // "battery." and the level's step: 0, 25, 50, 75 or 100.
    static std::string batterySymbol(int level);

    const std::string& selectedProfile() const { return selectedProfile_; }
    std::optional<keelbase::RemoteCommand> hoveredCommand() const { return hoveredCommand_; }
    bool showingAddAppSheet() const { return showingAddAppSheet_; }

    std::vector<PickerEntry> pickerEntries() const;
    std::string selectedProfileTitle() const;
    // What choosing a picker entry does: the add entry opens the sheet and keeps the selection.
    void select(const std::string& tag);
    bool showsDeleteButton() const { return selectedProfile_ != globalProfile(); }
    // Returns to "global", then removes the profile that was selected.
    void deleteSelectedProfile();
    std::string profileDescription() const;

    double cursorSpeed() const;
    // The speed in whole percent, cut toward zero.
    std::string cursorSpeedText() const;
    platform::ui::Binding<double> cursorSpeedBinding() const;
    void resetCursorSpeed();

    padquill::SiriRemoteView remotePicture() const;
    Status status() const;

    // One row per button, in the buttons' order, over the selected profile.
    std::vector<CommandBindingRow> rows();
    void setHovered(keelbase::RemoteCommand command, bool isHovered);

    // The sheet's two answers.
    void addApplication(const InstalledApp& app);
    void cancelAddApplication();

private:
    static std::string globalProfile();
    void setSheetShown(bool shown);

    PadquillSettingsModelProtocol& model_;
    SiriRemoteKeyBindingManager& bindingManager_;
    std::string selectedProfile_ = globalProfile();
    std::optional<keelbase::RemoteCommand> hoveredCommand_;
    bool showingAddAppSheet_ = false;
    platform::ui::Notifier changes_;
};

}  // namespace padquillsettings
