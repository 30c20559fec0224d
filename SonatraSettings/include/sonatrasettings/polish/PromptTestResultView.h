#pragma once

#include <sonatrasettings/polish/PromptEditSubPageModel.h>

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace sonatrasettings {

// What the editor's Testing section shows under the Test button, from its model: "Running
// prompt test..." while a run is under way, then either the result (plain text, one row per
// choice, or raw output in a monospaced box) or the error's text with a Detail button that
// opens its details. Rebuilt on every changed() of the model. Main thread.
class PromptTestResultView final : public QWidget {
    Q_OBJECT

public:
    explicit PromptTestResultView(PromptEditSubPageModel& model, QWidget* parent = nullptr);

    QPushButton* detailButton() const { return detailButton_; }

private:
    void rebuild();
    void showResult(const TestResultType& result);
    void showError(const PromptTestError& error);

    PromptEditSubPageModel& model_;
    QVBoxLayout* column_;
    QPushButton* detailButton_ = nullptr;
};

}  // namespace sonatrasettings
