#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/DashboardTappelinModel.h>

#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <platform/Displays.h>
#include <platform/SyntheticInput.h>

#include "dashboard/keyboard/DashboardKeyboard.h"

namespace mirelunefeature {

std::vector<platform::ui::Screen> MireluneDashboardModel::currentScreens() const {
    if (!environment_.displays) return {};
    return platform::ui::Screen::all(*environment_.displays);
}

std::optional<platform::Point> MireluneDashboardModel::pointerLocationOnScreens(const std::vector<platform::ui::Screen>& screens) const {
    if (screens.empty() || !environment_.syntheticInput) return std::nullopt;
    const auto pointer = environment_.syntheticInput->pointerLocation();
    if (!pointer) return std::nullopt;
    return platform::Point{pointer->x, screens.front().frame.size.height - pointer->y};
}

std::unique_ptr<DashboardKeyboard> MireluneDashboardModel::makeKeyboard() {
    DashboardKeyboard::Seams seams;
    seams.scheduler = &scheduler_;
    seams.defaults = &defaults_;
    seams.input = environment_.syntheticInput.get();
    seams.makeWindow = environment_.makeKeyboardWindow;
    seams.viewModel = tappelinModel_.get();
    seams.screens = [this] { return currentScreens(); };
    seams.pointerLocation = [this](const std::vector<platform::ui::Screen>& screens) { return pointerLocationOnScreens(screens); };
    seams.lifetime = delayedWorkLifetime_;
    seams.activeChanged = [this](bool active) { systemActions_->setTappelinActiveBackground(active); };
    seams.followPhysicalKeyboard = [this](bool follows) {
        if (!systemInput_) return;
        if (follows)
            systemInput_->startPhysicalKeyboardSync(*this);
        else
            systemInput_->stopPhysicalKeyboardSync();
    };
    seams.isResultShown = [this] { return transcriptionResultPresentation().has_value(); };
    seams.lastResultConfirmation = [this] { return lastTranscriptionConfirmationTime(); };
    auto keyboard = std::make_unique<DashboardKeyboard>(std::move(seams));
    connect(keyboard.get(), &DashboardKeyboard::changed, this, &MireluneDashboardModel::changed);
    return keyboard;
}

#define MIRELUNE_DASHBOARD_KEYBOARD_ACCESSORS(kind, type, name, initial)                                                  \
    const type& MireluneDashboardModel::name() const { return keyboard_->name(); }                                       \
    void MireluneDashboardModel::set_##name(type value) { keyboard_->set_##name(std::move(value)); }                     \
    void MireluneDashboardModel::modify_##name(const std::function<void(type&)>& change) { keyboard_->modify_##name(change); }
MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_DASHBOARD_KEYBOARD_ACCESSORS)
#undef MIRELUNE_DASHBOARD_KEYBOARD_ACCESSORS

#define MIRELUNE_DASHBOARD_KEYBOARD_MEMBER(result, name, parameters, arguments, qualifier) \
    result MireluneDashboardModel::name parameters qualifier { return keyboard_->name arguments; }
MIRELUNE_KEYBOARD_MEMBERS(MIRELUNE_DASHBOARD_KEYBOARD_MEMBER)
#undef MIRELUNE_DASHBOARD_KEYBOARD_MEMBER

tappelinsettings::TappelinSettingsModelProtocol& MireluneDashboardModel::tappelinModel() const { return *tappelinModel_; }

}  // namespace mirelunefeature
