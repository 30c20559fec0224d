#pragma once

#include <padquillsettings/AddAppProfileView.h>
#include <padquillsettings/PadquillSettingsPage.h>

#include <keelbase/remote/RemoteCommand.h>
#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace padquill {
class SiriRemoteWidget;
}
namespace platform::ui {
class CleanSlider;
}

namespace padquillsettings {

class AddAppProfileDialog;
class CommandBindingRowWidget;

// Draws a PadquillSettingsPage in a scroll view: the remote's picture and status on the left;
// the profile picker with its delete button, the description, the cursor speed and the button
// rows on the right; the add-application sheet as a window-modal dialog on the page's window.
// It redraws on the model's, the store's and the page's changes. Its two toolbar buttons are
// made with it and placed by the settings window. Main thread.
class PadquillSettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    PadquillSettingsPageWidget(PadquillSettingsPage& page, AddAppProfileView::ApplicationSource applications,
                               keyvarn::KeyCaptureEngine::Sources sources = keyvarn::KeyCaptureEngine::Sources::system(),
                               QWidget* parent = nullptr);
    ~PadquillSettingsPageWidget() override;

    // The review-permissions button, then the setup-assistant button; the page owns them until
    // the window that places them takes them.
    std::vector<QWidget*> toolbarItems() const;

    padquill::SiriRemoteWidget* remotePicture() const { return picture_; }
    QWidget* pictureSlot() const { return slot_; }
    QToolButton* profilePicker() const { return picker_; }
    // The picker's open menu, or null.
    QMenu* pickerMenu() const { return pickerMenu_; }
    void openPicker();
    QAbstractButton* deleteButton() const { return delete_; }
    QLabel* description() const { return description_; }
    QLabel* percentage() const { return percentage_; }
    platform::ui::CleanSlider* slider() const { return slider_; }
    QAbstractButton* resetButton() const { return reset_; }
    QLabel* statusName() const { return statusName_; }
    QWidget* batteryView() const { return battery_; }
    QLabel* batteryLevel() const { return batteryLevel_; }
    QWidget* disconnectedView() const { return disconnected_; }
    CommandBindingRowWidget* row(keelbase::RemoteCommand command) const { return rows_.at(command); }
    AddAppProfileDialog* sheet() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* leftColumn();
    QWidget* rightColumn();
    QWidget* profileRow();
    QWidget* cursorSpeedRow();
    void placePicture();
    void refresh();
    void showSheet(bool shown);

    PadquillSettingsPage& page_;
    AddAppProfileView::ApplicationSource applications_;
    keyvarn::KeyCaptureEngine::Sources sources_;
    QWidget* left_ = nullptr;
    QWidget* slot_ = nullptr;
    padquill::SiriRemoteWidget* picture_ = nullptr;
    QLabel* statusName_ = nullptr;
    QWidget* battery_ = nullptr;
    QWidget* batterySymbol_ = nullptr;
    QLabel* batteryLevel_ = nullptr;
    QWidget* disconnected_ = nullptr;
    QToolButton* picker_ = nullptr;
    QPointer<QMenu> pickerMenu_;
    QAbstractButton* delete_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* percentage_ = nullptr;
    platform::ui::CleanSlider* slider_ = nullptr;
    QAbstractButton* reset_ = nullptr;
    std::map<keelbase::RemoteCommand, CommandBindingRowWidget*> rows_;
    QPointer<QWidget> reviewPermissions_;
    QPointer<QWidget> setupAssistant_;
    QPointer<AddAppProfileDialog> sheet_;
    // The selection and the profiles the picker and the description were last named for.
    std::pair<std::string, std::vector<std::string>> namedProfiles_;
};

}  // namespace padquillsettings
