#pragma once

#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPickerModel.h>

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace sonatrasettings {

// The picker's popover: the search field and the rows, all languages first.
class TranscriptionLanguageFilterPopover final : public QWidget {
    Q_OBJECT

public:
    TranscriptionLanguageFilterPopover(TranscriptionLanguageFilterPickerModel& model, std::function<void()> chosen, QWidget* parent = nullptr);
    QLineEdit& searchField() const { return *search_; }
    // The row of that code (none: all languages), while it is listed.
    QAbstractButton* row(const std::optional<std::string>& code) const;
    QWidget* noMatchLine() const { return noMatch_; }

private:
    void refresh();
    TranscriptionLanguageFilterPickerModel& model_;
    std::function<void()> chosen_;
    QLineEdit* search_;
    QVBoxLayout* rows_;
    QWidget* noMatch_ = nullptr;
};

// Paints a TranscriptionLanguageFilterPickerModel: the rounded button with the chosen language,
// and its popover. Main thread.
class TranscriptionLanguageFilterPicker final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionLanguageFilterPicker(TranscriptionLanguageFilterPickerModel model, QWidget* parent = nullptr);
    TranscriptionLanguageFilterPickerModel& model() { return model_; }
    QPushButton& button() const { return *button_; }
    TranscriptionLanguageFilterPopover* popoverContent() const { return content_; }
    QWidget* popover() const { return popover_; }

private:
    void toggle();
    void refreshButton();
    TranscriptionLanguageFilterPickerModel model_;
    QPushButton* button_;
    QPointer<QWidget> popover_;
    QPointer<TranscriptionLanguageFilterPopover> content_;
};

}  // namespace sonatrasettings
