#pragma once

#include <mirelunesettings/SettingsViewModel.h>
#include <mirelunesettings/SettingsViewModelProtocol.h>

#include <padquillsettings/AddAppProfileView.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace padquillsettings {
class PadquillSettingsPage;
class SiriRemoteKeyBindingManager;
}  // namespace padquillsettings
namespace prefalda {
class GeneralSettingsPage;
}
namespace sonatrasettings {
class SonatraSettingsContainer;
}

namespace mirelunesettings {

// What the pages stand on besides their models; the program takes the defaults, tests their own.
struct SettingsEnvironment {
    // Null: the standard ones.
    platform::UserDefaults* defaults = nullptr;
    padquillsettings::SiriRemoteKeyBindingManager* bindings = nullptr;
    // The applications a binding profile can be made for; empty: the installed ones.
    padquillsettings::AddAppProfileView::ApplicationSource applications;
    keyvarn::KeyCaptureEngine::Sources keys = keyvarn::KeyCaptureEngine::Sources::system();
};

// The settings window's content: a toolbar row over a sidebar of sections and the selected
// section's page, side by side in a splitter whose sidebar stays 210 to 260 wide and never
// shuts. A page other than the voice AI ones is made anew at each selection, so it reads its
// settings again; the voice AI pages share one container, which keeps their drafts. The window
// it stands in takes the view model's colour scheme. Usable as a window of its own. Main thread.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    SettingsView(SettingsModels models, std::optional<keelbase::SettingsDeepLink> deepLink, SettingsViewModel::ScreenReport onScreenViewed,
                 SettingsEnvironment environment = {}, QWidget* parent = nullptr);
    SettingsView(SettingsModels models, SettingsViewModel::ScreenReport onScreenViewed, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsViewModel& viewModel() { return *viewModel_; }

    // The parts, for tests and for people driving the window.
    QSplitter* splitter() const { return splitter_; }
    QListWidget* sidebar() const { return sidebar_; }
    // Null for recognitionModels.
    QLabel* titleLine() const;
    // The selected section's page (the voice AI pages' container for theirs).
    QWidget* page() const;
    QLabel* productLabel() const { return product_; }
    QWidget* reviewPermissionsButton() const { return reviewPermissions_; }
    QWidget* setupAssistantButton() const { return setupAssistant_; }
    QToolButton* debuggerButton() const { return debugger_; }
    // The status menu's button beside the product name, shown while it has the menu: the program
    // gives it the status menu where the desktop shows no tray item. The view owns the menu;
    // null takes it away and hides the button.
    QToolButton* statusMenuButton() const { return statusMenu_; }
    void setStatusMenu(QMenu* menu);
    // The toolbar items the shown page placed there.
    std::vector<QWidget*> pageToolbarItems() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* toolbar();
    QWidget* detailColumn();
    void refresh();
    void refreshSidebar();
    void fitSidebarToRows();
    void showPage();
    void clearPage();
    QWidget* makePage(SettingsSection section);

    SettingsModels models_;
    SettingsEnvironment environment_;
    platform::UserDefaults& defaults_;
    std::unique_ptr<SettingsViewModel> viewModel_;
    QLabel* product_ = nullptr;
    QWidget* reviewPermissions_ = nullptr;
    QWidget* setupAssistant_ = nullptr;
    QToolButton* debugger_ = nullptr;
    QToolButton* statusMenu_ = nullptr;
    QWidget* pageItemsSlot_ = nullptr;
    std::vector<QPointer<QWidget>> pageItems_;
    QSplitter* splitter_ = nullptr;
    QListWidget* sidebar_ = nullptr;
    std::vector<SettingsSectionGroup> shownGroups_;
    QLabel* title_ = nullptr;
    QVBoxLayout* pageHost_ = nullptr;
    std::optional<SettingsSection> shownSection_;
    QPointer<QWidget> page_;
    std::unique_ptr<prefalda::GeneralSettingsPage> generalPage_;
    std::unique_ptr<padquillsettings::PadquillSettingsPage> bindingsPage_;
    sonatrasettings::SonatraSettingsContainer* voicePages_ = nullptr;
    bool styled_ = false;
};

}  // namespace mirelunesettings
