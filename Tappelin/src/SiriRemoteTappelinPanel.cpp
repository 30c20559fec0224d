#include <tappelin/SiriRemoteTappelinPanel.h>

#include <tappelin/TappelinNotifications.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/ui/Notifier.h>
#include <platform/ui/WindowPort.h>

#include <base/NotificationCenter.h>

#include <algorithm>
#include <vector>

namespace tappelin {

namespace {

std::vector<SiriRemoteTappelinPanel*>& livePanels() {
    static std::vector<SiriRemoteTappelinPanel*> panels;
    return panels;
}

}  // namespace

SiriRemoteTappelinPanel::SiriRemoteTappelinPanel(platform::ui::WindowPort& window, QWidget* contentView) : window_(window) {
    window_.setLevel(platform::ui::statusWindowLevel);
    window_.setTakesKeyboardOnClick(false);
    // The keyboard's background drag moves the window; a press anywhere else is a key.
    window_.setMovableByBackground(false);
    window_.setFrame({{0, 0}, contentSize});
    window_.configureTransparentHosting(contentView);
    moves_ = QObject::connect(&window_.moves(), &platform::ui::Notifier::changed, [this] { windowDidMove(); });
    livePanels().push_back(this);
}

SiriRemoteTappelinPanel::~SiriRemoteTappelinPanel() {
    QObject::disconnect(moves_);
    std::erase(livePanels(), this);
}

SiriRemoteTappelinPanel* SiriRemoteTappelinPanel::firstVisible() {
    auto& panels = livePanels();
    auto found = std::find_if(panels.begin(), panels.end(), [](SiriRemoteTappelinPanel* panel) { return panel->window_.isVisible(); });
    return found == panels.end() ? nullptr : *found;
}

void SiriRemoteTappelinPanel::windowDidMove() {
    const platform::Point origin = window_.frame().origin;
    mirelunestorage::StorageKeys.keyboardX.write(origin.x);
    mirelunestorage::StorageKeys.keyboardY.write(origin.y);
    base::NotificationCenter::defaultCenter().post(TappelinNotifications::siriRemoteKeyboardWindowDidMove());
}

}  // namespace tappelin
