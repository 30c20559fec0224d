#pragma once

#include <keelbase/providers/AIProviderDescriptor.h>

#include <platform/ui/Popover.h>

#include <QPointer>
#include <QWidget>

#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace sonatrasettings {

class AdvancedSettingsPopoverView;
class AIProvidersSettingsPageModel;

// The top of the selected provider's panel: its 48-point logo; its name, which a click turns
// into a field (Return keeps the name, Escape drops it), the rename button and the vendor's web
// site; under them the red failure line or the model count and capability chips; at the trailing
// edge the refresh button, which opens the model debugger while Alt is held, and the button of
// the advanced settings popover. refresh() shows the page's current values. Main thread.
class AIProviderDetailHeader final : public QWidget {
    Q_OBJECT

public:
    AIProviderDetailHeader(AIProvidersSettingsPageModel& page, keelbase::AIProviderDescriptor descriptor, std::string configurationID,
                           QWidget* parent = nullptr);
    ~AIProviderDetailHeader() override;

    void refresh();

    QAbstractButton* nameButton() const { return nameButton_; }
    QLineEdit* nameField() const { return nameField_; }
    QAbstractButton* renameButton() const { return renameButton_; }
    // Null for a provider without a web site.
    QAbstractButton* websiteButton() const { return websiteButton_; }
    QLabel* failureLine() const { return failureLine_; }
    QWidget* chipRow() const { return chipRow_; }
    QWidget* readyDot() const { return readyDot_; }
    QLabel* modelCountChip() const { return modelCountChip_; }
    QWidget* structuredOutputChip() const { return structuredOutputChip_; }
    QAbstractButton* refreshButton() const { return refreshButton_; }
    // The refresh button's symbol; empty while it shows the spinner.
    std::string refreshSymbol() const;
    QAbstractButton* advancedSettingsButton() const { return advancedButton_; }
    // The open advanced settings popover and its content, if any.
    platform::ui::Popover* advancedSettingsPopover() const { return popover_; }
    AdvancedSettingsPopoverView* advancedSettings() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* nameColumn();
    QWidget* actions();
    void showPopover();

    AIProvidersSettingsPageModel& page_;
    keelbase::AIProviderDescriptor descriptor_;
    std::string id_;
    QAbstractButton* nameButton_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QAbstractButton* renameButton_ = nullptr;
    QAbstractButton* websiteButton_ = nullptr;
    QLabel* failureLine_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QWidget* readyDot_ = nullptr;
    QLabel* modelCountChip_ = nullptr;
    QWidget* structuredOutputChip_ = nullptr;
    QAbstractButton* refreshButton_ = nullptr;
    QAbstractButton* advancedButton_ = nullptr;
    QPointer<platform::ui::Popover> popover_;
};

}  // namespace sonatrasettings
