#pragma once

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mirelunefeature::testing {

// What the three recording ports were asked, in one list, as "name argument argument...", with
// what they answer. Shared by the ports of one dashboard; safe from any thread.
class DashboardPortLog {
public:
    void record(std::string call);
    std::vector<std::string> calls() const;
    // The calls that begin with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    std::size_t count(const std::string& call) const;
    void clear();

    // What the system-input port reports and does.
    bool processTrusted = true;
    std::optional<TextInputInjection::TextTarget> focusedTarget;
    bool selectedTextWriteSucceeds = true;
    // How long each typed key takes, on the scheduler's clock; typing checks for cancellation
    // between keys.
    double secondsPerKey = 0.1;
    // Voice request, input side: the application in front, whether it is this program, and the
    // focused field's selection and whole value.
    std::optional<TextInputInjection::TargetApplication> frontmost;
    bool frontmostIsOwn = false;
    std::optional<std::string> selection;
    std::optional<std::string> fieldText;
    // Delivery and prompts: whether a paste's keys go out, whether the restore activates the
    // target, and whether this program is in front after it.
    bool pasteSucceeds = true;
    bool restoreActivates = false;
    bool ownApplicationFrontmost = false;
    // The applications a paste was prepared for, apart from the calls: every request armed over
    // one prepares it.
    std::vector<TextInputInjection::TargetApplication> preparedPasteTargets;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

std::unique_ptr<DashboardVoicePipeline> makeRecordingVoicePipeline(std::shared_ptr<DashboardPortLog> log);
std::unique_ptr<DashboardSystemInput> makeRecordingSystemInput(std::shared_ptr<DashboardPortLog> log);
std::unique_ptr<DashboardSettingsBridge> makeRecordingSettingsBridge(std::shared_ptr<DashboardPortLog> log);

}  // namespace mirelunefeature::testing
