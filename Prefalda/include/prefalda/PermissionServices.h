#pragma once

#include <memory>
#include <optional>

namespace platform {
class Accessibility;
class MicrophoneSource;
class SyntheticInput;
}  // namespace platform

namespace prefalda {

class PermissionGuidancePresenter;

// The system seams the permission rows read and ask, made once per process: the X11 trust, the
// audio server's microphone, the pointer and the guidance panel (suggesting the running
// program). Speech authorisation goes through platform::SystemSpeechRecognizer, the opening of
// addresses through platform::ui::workspace(). Main thread.
struct PermissionServices {
    std::shared_ptr<platform::Accessibility> accessibility;
    std::shared_ptr<platform::MicrophoneSource> microphone;
    std::shared_ptr<platform::SyntheticInput> pointer;
    std::shared_ptr<PermissionGuidancePresenter> presenter;

    static PermissionServices& current();
    // Replaces the process's services (none: the real ones again, made anew on next use).
    static void install(std::optional<PermissionServices> services);
};

}  // namespace prefalda
