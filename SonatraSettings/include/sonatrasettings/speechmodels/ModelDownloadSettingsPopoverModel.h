#pragma once

#include <keelbase/models/ModelDownloadSource.h>

#include <platform/UserDefaults.h>
#include <platform/ui/Notifier.h>

#include <string>
#include <vector>

namespace sonatrasettings {

// The hub local speech models come from, kept as its raw value in the user defaults. Its
// notifier fires whenever anyone writes that key. Main thread.
class ModelDownloadSettingsPopoverModel {
public:
    struct Row {
        keelbase::ModelDownloadSource source;
        std::string title;
        std::string address;  // the hub's origin and "/"
        bool isSelected = false;
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit ModelDownloadSettingsPopoverModel(platform::UserDefaults& defaults = platform::UserDefaults::standard());
    ~ModelDownloadSettingsPopoverModel();
    ModelDownloadSettingsPopoverModel(const ModelDownloadSettingsPopoverModel&) = delete;
    ModelDownloadSettingsPopoverModel& operator=(const ModelDownloadSettingsPopoverModel&) = delete;

    static constexpr int width = 300;
    static constexpr const char* defaultRawValue = "huggingFace";

    // The stored text, "huggingFace" when nothing is stored.
    std::string downloadSourceRaw() const;
    // Any text that is no raw value counts as the first hub.
    keelbase::ModelDownloadSource currentSource() const;
    std::vector<Row> rows() const;
    // Stores the source's raw value at once, also when it is the current one.
    void choose(keelbase::ModelDownloadSource source);
    platform::ui::Notifier& changes() { return changes_; }

private:
    platform::UserDefaults& defaults_;
    platform::UserDefaults::ObserverToken observer_;
    platform::ui::Notifier changes_;
};

}  // namespace sonatrasettings
