#include <prefalda/PermissionServices.h>

#include <prefalda/PermissionGuidancePanel.h>

#include <platform/Accessibility.h>
#include <platform/MicrophoneSource.h>
#include <platform/SyntheticInput.h>

#include <QCoreApplication>

namespace prefalda {

namespace {

std::optional<PermissionServices>& installed() {
    static std::optional<PermissionServices> services;
    return services;
}

// The pointer anchors the guidance at the user's click on one of our windows, which the X server
// (XWayland on Wayland) saw, so it is read there whichever backend posts input.
PermissionServices makeSystemServices() {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    return {platform::makeX11Accessibility(), platform::MicrophoneSource::makeDefault(), platform::makeX11SyntheticInput(),
            std::make_shared<PermissionGuidancePanel>(PermissionGuidancePanel::Configuration{{program}})};
}

}  // namespace

PermissionServices& PermissionServices::current() {
    auto& services = installed();
    if (!services) services = makeSystemServices();
    return *services;
}

void PermissionServices::install(std::optional<PermissionServices> services) { installed() = std::move(services); }

}  // namespace prefalda
