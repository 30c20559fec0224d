#pragma once

#include <prefalda/GeneralSettingsPage.h>

#include <QWidget>

#include <map>
#include <string>

class QAbstractButton;
class QMessageBox;

namespace prefalda {

// Draws a GeneralSettingsPage: its four groups of rows, and its two questions as window-modal
// message boxes. Showing and hiding it are the page's. Main thread.
class GeneralSettingsPageWidget final : public QWidget {
    Q_OBJECT

public:
    explicit GeneralSettingsPageWidget(GeneralSettingsPage& page, QWidget* parent = nullptr);

    // The switches by row: "launchAtLogin", "hideDockIcon", "pushToTalk", "fullPrivacyMode",
    // "analyticsEvents", "history".
    QAbstractButton* toggle(const std::string& row) const { return toggles_.at(row); }
    QWidget* analyticsRow() const { return analyticsRow_; }
    QMessageBox* openQuestion() const { return question_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* plainRow(const char* titleKey, const char* descriptionKey, QWidget* control);
    QWidget* privacyRow(const char* titleKey, const char* descriptionKey, const char* linkKey, std::function<void()> link, QWidget* control);
    QAbstractButton* makeToggle(const std::string& row, std::function<void(bool)> changed);
    void refresh();
    void ask(const char* title, const char* message, const char* destructive, const char* cancel, std::function<void()> onDestructive,
             std::function<void()> onCancel);

    GeneralSettingsPage& page_;
    std::map<std::string, QAbstractButton*> toggles_;
    std::vector<QAbstractButton*> themeButtons_;
    QWidget* analyticsRow_ = nullptr;
    QWidget* analyticsDivider_ = nullptr;
    QMessageBox* question_ = nullptr;
};

}  // namespace prefalda
