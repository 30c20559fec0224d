#pragma once

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <QWidget>

#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace sonatrasettings {

class AIProvidersSettingsPageModel;

// The selected configuration's base URL, API key and model rows, with the status line of its
// last key or check operation under the key row (red when it reports a failure) and the
// connection test button. Built for one configuration and its template; refresh() shows the
// page's current values without disturbing a field being typed in. Main thread.
class AIProviderKeysSection final : public QWidget {
    Q_OBJECT

public:
    AIProviderKeysSection(AIProvidersSettingsPageModel& page, keelbase::AIProviderDescriptor descriptor, std::string configurationID,
                          QWidget* parent = nullptr);

    void refresh();

    // Null where the row shows a text instead.
    QLineEdit* baseURLField() const { return baseURLField_; }
    QLabel* baseURLText() const { return baseURLText_; }
    QLineEdit* apiKeyField() const { return apiKeyField_; }
    QLabel* apiKeyNotRequiredText() const { return apiKeyNotRequired_; }
    QAbstractButton* visibilityButton() const { return visibilityButton_; }
    QAbstractButton* deleteKeyButton() const { return deleteKeyButton_; }
    QAbstractButton* readAgainButton() const { return readAgainButton_; }
    QLabel* statusLine() const { return statusLine_; }
    QLineEdit* modelIDField() const { return modelIDField_; }
    QAbstractButton* testButton() const { return testButton_; }
    QWidget* highlightRing() const { return highlightRing_; }

private:
    QWidget* baseURLControl();
    QWidget* apiKeyControl();
    QWidget* modelControl();

    AIProvidersSettingsPageModel& page_;
    keelbase::AIProviderDescriptor descriptor_;
    std::string id_;
    QLineEdit* baseURLField_ = nullptr;
    QLabel* baseURLText_ = nullptr;
    QLineEdit* apiKeyField_ = nullptr;
    QLabel* apiKeyNotRequired_ = nullptr;
    QAbstractButton* visibilityButton_ = nullptr;
    QAbstractButton* deleteKeyButton_ = nullptr;
    QAbstractButton* readAgainButton_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLineEdit* modelIDField_ = nullptr;
    QAbstractButton* testButton_ = nullptr;
    QWidget* highlightRing_ = nullptr;
};

}  // namespace sonatrasettings
