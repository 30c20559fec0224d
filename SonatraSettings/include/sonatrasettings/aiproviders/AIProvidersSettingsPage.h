#pragma once

#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QMenu;
class QVBoxLayout;

namespace platform {
class UserDefaults;
}

namespace sonatrasettings {

class AIProviderCustomHeaderRow;
class AIProviderDetailHeader;
class AIProviderKeysSection;
class AIProviderModelList;
class AIProviderSidebar;
class OptionKeyTrackingModifier;

// The AI providers page of the voice AI settings: the full-privacy banner, the sidebar, a
// divider and the selected configuration's column (its header with the advanced settings, its
// key rows and its model list, greyed out while full privacy keeps it off the network), or the
// empty state. While it is shown it follows the Alt key. The toolbar holds the
// "Add Provider" menu and, while a custom provider is selected, its delete button; the host puts
// it in its window's toolbar, and the page deletes it with itself. Its view model exists while
// the page does; each time the page is shown its appearance handler runs, and its own values
// start again when it is hidden. It draws its view model's changes while shown, and those made
// while it is not once it is shown again. Main thread.
class AIProvidersSettingsPage final : public QWidget {
    Q_OBJECT

public:
    AIProvidersSettingsPage(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                            platform::UserDefaults& defaults, QWidget* parent = nullptr);
    ~AIProvidersSettingsPage() override;

    AIProvidersSettingsPageModel& pageModel() const { return *page_; }
    QWidget* toolbar() const { return toolbar_; }
    QAbstractButton* addProviderButton() const { return addProviderButton_; }
    // The entries the "Add Provider" button opens.
    QMenu* addProviderMenu() const { return addProviderMenu_; }
    QAbstractButton* deleteProviderButton() const { return deleteProviderButton_; }

    QWidget* banner() const { return banner_; }
    AIProviderSidebar* sidebar() const { return sidebar_; }
    // Null while the column shows the empty state, and the empty state null while it shows a panel.
    QWidget* detailPanel() const { return panel_; }
    QWidget* emptyState() const { return emptyState_; }
    AIProviderDetailHeader* detailHeader() const { return header_; }
    AIProviderKeysSection* keysSection() const { return keys_; }
    AIProviderModelList* modelList() const { return modelList_; }
    // The request headers of the open advanced settings popover; none while it is closed.
    std::vector<AIProviderCustomHeaderRow*> headerRows() const;
    QAbstractButton* addHeaderButton() const;
    const OptionKeyTrackingModifier& optionKeyTracking() const { return *optionKeyTracking_; }
    // The open delete confirmation, if any.
    QMessageBox* deleteAlert() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();
    void buildColumn();
    void showAlert();

    AIProvidersSettingsPageModel* page_;
    QPointer<QWidget> toolbar_;
    QAbstractButton* addProviderButton_;
    QMenu* addProviderMenu_;
    QAbstractButton* deleteProviderButton_;
    QWidget* banner_;
    AIProviderSidebar* sidebar_;
    QVBoxLayout* column_;
    QWidget* panel_ = nullptr;
    QWidget* emptyState_ = nullptr;
    AIProviderDetailHeader* header_ = nullptr;
    AIProviderKeysSection* keys_ = nullptr;
    AIProviderModelList* modelList_ = nullptr;
    OptionKeyTrackingModifier* optionKeyTracking_ = nullptr;
    QPointer<QMessageBox> alert_;
    std::string columnKey_;
};

}  // namespace sonatrasettings
