#pragma once

#include <sonatrasettings/providers/TranscriptionProviderOptionControlsModel.h>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QVBoxLayout;

namespace sonatrasettings {

// A small help button beside a compact option row; it toggles a popover with the help text.
class OptionHelpButton final : public QWidget {
    Q_OBJECT

public:
    explicit OptionHelpButton(std::string help, QWidget* parent = nullptr);
    QAbstractButton& button() const { return *button_; }
    bool isPopoverPresented = false;

private:
    void toggle();
    std::string help_;
    QAbstractButton* button_;
    QPointer<QWidget> popover_;
};

// One control per option (text field, stepped slider or switch) and the translate row, painting
// a TranscriptionProviderOptionControlsModel. Main thread.
class TranscriptionProviderOptionControls final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionProviderOptionControls(TranscriptionProviderOptionControlsModel model, QWidget* parent = nullptr);
    const TranscriptionProviderOptionControlsModel& model() const { return model_; }
    // Shows the stored values again, leaving an entry being typed in alone.
    void refresh();

private:
    QWidget* optionView(const keelbase::TranscriptionProviderOption& option);
    QWidget* switchRow(const std::string& title, const std::string& description, std::optional<std::string> example,
                       bool alwaysShowsDescription, std::function<bool()> read, std::function<void(bool)> write,
                       const std::string& name);
    QWidget* compactBooleanRow(const std::string& title, const std::string& help, std::function<bool()> read,
                               std::function<void(bool)> write, const std::string& name);
    // A check box named `name`, with `title` as its accessible name, that shows `read()` at each
    // refresh and writes its toggles.
    QCheckBox* boundCheckBox(const std::string& name, const std::string& title, std::function<bool()> read,
                             std::function<void(bool)> write);

    TranscriptionProviderOptionControlsModel model_;
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace sonatrasettings
