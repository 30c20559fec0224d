#pragma once

#include <sonatrasettings/providers/CloudProviderSecondarySettingsModel.h>

#include <base/URL.h>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace sonatrasettings {

// The secondary settings popover's content: the endpoint override or a note that there is none.
class CloudAdvancedSettingsPopover final : public QWidget {
    Q_OBJECT

public:
    explicit CloudAdvancedSettingsPopover(CloudAdvancedSettingsPopoverModel model, QWidget* parent = nullptr);
    const CloudAdvancedSettingsPopoverModel& model() const { return model_; }
    QLineEdit* entry() const { return entry_; }
    QLabel* refusalLine() const { return refusal_; }

private:
    void refresh();
    CloudAdvancedSettingsPopoverModel model_;
    QLineEdit* entry_ = nullptr;
    QLabel* refusal_ = nullptr;
};

// The gear of a cloud provider's row; it toggles the caller's flag, and the popover follows it.
class CloudProviderSecondarySettingsButton final : public QWidget {
    Q_OBJECT

public:
    explicit CloudProviderSecondarySettingsButton(CloudProviderSecondarySettingsButtonModel model, QWidget* parent = nullptr);
    QAbstractButton& button() const { return *button_; }
    CloudAdvancedSettingsPopover* popoverContent() const;
    // Opens or closes the popover to match the flag.
    void refresh();

private:
    CloudProviderSecondarySettingsButtonModel model_;
    QAbstractButton* button_;
    QPointer<QWidget> popover_;
};

// Opens the provider's web console.
class CloudProviderConsoleButton final : public QWidget {
    Q_OBJECT

public:
    explicit CloudProviderConsoleButton(base::URL url, QWidget* parent = nullptr);
    QAbstractButton& button() const { return *button_; }

private:
    QAbstractButton* button_;
};

// Opens a local model's official web page.
class OfficialModelLinkButton final : public QWidget {
    Q_OBJECT

public:
    explicit OfficialModelLinkButton(base::URL url, QWidget* parent = nullptr);
    QAbstractButton& button() const { return *button_; }

private:
    QAbstractButton* button_;
};

}  // namespace sonatrasettings
