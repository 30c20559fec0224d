#include <tappelinsettings/testing/FakeTappelinSettingsModel.h>

#include <sstream>

namespace tappelinsettings::testing {
namespace {

template <class T>
std::string logged(const char* member, T value) {
    std::ostringstream entry;
    entry << member << ' ' << std::boolalpha << value;
    return entry.str();
}

}  // namespace

void FakeTappelinSettingsModel::script(const std::function<void(Values&)>& change) {
    change(values_);
    keyboard_.script([](auto&) {});
}

void FakeTappelinSettingsModel::write(std::string entry, const std::function<void(Values&)>& change) {
    writes_.push_back(std::move(entry));
    script(change);
}

void FakeTappelinSettingsModel::setKeyboardAnimationsEnabled(bool enabled) {
    writes_.push_back(logged("setKeyboardAnimationsEnabled", enabled));
    keyboard_.script([enabled](auto& state) { state.isKeyboardAnimationsEnabled = enabled; });
}

void FakeTappelinSettingsModel::updateKeyboardWidth(double width) {
    write(logged("updateKeyboardWidth", width), [width](Values& values) { values.keyboardWidth = width; });
}

void FakeTappelinSettingsModel::setKeyboardTrackpadSpeed(double speed) {
    write(logged("setKeyboardTrackpadSpeed", speed), [speed](Values& values) { values.keyboardTrackpadSpeed = speed; });
}

void FakeTappelinSettingsModel::setSimulateTypingEnabled(bool enabled) {
    write(logged("setSimulateTypingEnabled", enabled), [enabled](Values& values) { values.isSimulateTypingEnabled = enabled; });
}

void FakeTappelinSettingsModel::setSimulateTypingSpeed(double speed) {
    write(logged("setSimulateTypingSpeed", speed), [speed](Values& values) { values.simulateTypingSpeed = speed; });
}

}  // namespace tappelinsettings::testing
