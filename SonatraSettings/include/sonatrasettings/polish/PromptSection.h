#pragma once

#include <sonatrasettings/polish/PolishSettingsPageModel.h>

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace platform::ui {
class SettingsSectionGroup;
}

namespace sonatrasettings {

class PromptRowView;

// One prompt section of the polish page: a titled group of the mode's prompts in stored order
// with their dividers, the "Add Prompt" button and the extra content. A row opens its prompt
// and the button a new one through the page model, then `onNavigate` runs. refresh() rebuilds
// the rows only when the listed prompts changed. Main thread.
class PromptSection final : public QWidget {
    Q_OBJECT

public:
    PromptSection(PolishSettingsPageModel& page, keelbase::TranscriptionPromptMode mode, QWidget* extraContent,
                  std::function<void()> onNavigate, QWidget* parent = nullptr);

    const std::vector<PromptRowView*>& rows() const { return rows_; }
    int dividers() const { return dividers_; }
    QAbstractButton* addButton() const { return add_; }
    void refresh();

private:
    void rebuild();

    PolishSettingsPageModel& page_;
    keelbase::TranscriptionPromptMode mode_;
    std::function<void()> onNavigate_;
    QVBoxLayout* column_;
    std::vector<keelbase::TranscriptionPrompt> shown_;
    std::vector<PromptRowView*> rows_;
    std::vector<QWidget*> built_;
    int dividers_ = 0;
    QAbstractButton* add_ = nullptr;
};

}  // namespace sonatrasettings
