/*
 * Renders the state of a prompt test as a column of widgets: a running caption, an error row with
 * optional details, and the result. The model holds all of that state, and each of its changed
 * signals empties the column and builds it again. The detail button only asks the model to toggle,
 * so its title and the details box follow from what the model reports at the next rebuild.
 */
#include <sonatrasettings/polish/PromptTestResultView.h>

#include "../DebuggerColors.h"
#include "PageControls.h"

#include <platform/ui/Appearance.h>
#include <platform/ui/DividerLine.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sonatrasettings {
namespace {

using platform::ui::FontSpec;

using polish::Tone;
using polish::wrappedLabel;

QLabel* captionLabel(const std::string& text) {
    return wrappedLabel(text, FontSpec::system(11, platform::ui::semiboldWeight), Tone::secondary);
}

// A monospaced text in a scrolling box at most (or exactly) `height` tall.
QScrollArea* monospacedBox(const std::string& text, int height, bool fixed) {
    auto* area = new QScrollArea;
    auto* label = wrappedLabel(text, {"System", 13, platform::ui::regularWeight, true});
    label->setContentsMargins(8, 8, 8, 8);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setWidget(label);
    // Lets the label take the viewport's width, so that long text wraps within the box.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::StyledPanel);
    // A fixed box keeps its height for short text, while a maximum lets it shrink.
    if (fixed)
        area->setFixedHeight(height);
    else
        area->setMaximumHeight(height);
    return area;
}

}  // namespace

PromptTestResultView::PromptTestResultView(PromptEditSubPageModel& model, QWidget* parent)
    : QWidget(parent), model_(model), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    connect(&model_, &PromptEditSubPageModel::changed, this, &PromptTestResultView::rebuild);
    rebuild();
}

void PromptTestResultView::rebuild() {
    // Cleared first because the loop deletes the button it points to; it stays null unless
    // showError() makes a new one.
    detailButton_ = nullptr;
    // takeAt() hands over the layout item but not its widget, so both are deleted here. The next
    // item then moves to index 0, and the loop ends when none is left.
    while (auto* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The three checks are independent: whatever the model reports at once is shown together, in
    // this order.
    if (model_.isTesting()) column_->addWidget(captionLabel(platform::ui::localized("Running prompt test...")));
    if (const auto& error = model_.testError()) showError(*error);
    if (const auto& result = model_.testResult()) showResult(*result);
}

void PromptTestResultView::showResult(const TestResultType& result) {
    column_->addWidget(captionLabel(platform::ui::localized("Result")));
    switch (result.kind) {
    case TestResultType::Kind::plainText: {
        auto* text = wrappedLabel(result.text, FontSpec::system(13), Tone::primary, true);
        text->setContentsMargins(8, 8, 8, 8);
        column_->addWidget(text);
        break;
    }
    case TestResultType::Kind::multipleChoice:
        for (std::size_t i = 0; i < result.choices.size(); ++i) {
            // Dividers go only between choices: three choices get two.
            if (i > 0) column_->addWidget(platform::ui::dividerLine());
            auto* choice = wrappedLabel(result.choices[i], FontSpec::system(13), Tone::primary, true);
            choice->setContentsMargins(10, 4, 10, 4);
            column_->addWidget(choice);
        }
        break;
    case TestResultType::Kind::unrecognizable:
        // Shown raw, in a box of fixed height, since the text has no form the view can lay out.
        column_->addWidget(monospacedBox(result.text, 120, true));
        break;
    }
}

void PromptTestResultView::showError(const PromptTestError& error) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const QColor red = DebuggerColors::red(palette());
    auto* symbol = new QLabel;
    symbol->setPixmap(platform::ui::Icons::icon("exclamationmark.triangle.fill", red, 12, 2).pixmap(12, 12));
    line->addWidget(symbol, 0, Qt::AlignTop);
    auto* text = wrappedLabel(platform::ui::localized("Error: %@", {error.message}), FontSpec::system(12));
    // Changes a copy of the label's palette, so only the text colour differs from the inherited
    // look.
    QPalette tinted = text->palette();
    tinted.setColor(QPalette::WindowText, red);
    text->setPalette(tinted);
    // The stretch gives the message all spare width and keeps the button at the trailing edge.
    line->addWidget(text, 1);
    detailButton_ = new QPushButton(QString::fromStdString(
        platform::ui::localized(model_.showErrorDetails() ? "Hide Details" : "Detail")));
    detailButton_->setFont(platform::ui::qFont(FontSpec::system(11, platform::ui::semiboldWeight)));
    connect(detailButton_, &QPushButton::clicked, &model_, &PromptEditSubPageModel::toggleErrorDetails);
    line->addWidget(detailButton_);
    column_->addWidget(row);
    // Added to the column rather than the row, so the details take the full width beneath the
    // error.
    if (model_.showErrorDetails()) column_->addWidget(monospacedBox(error.details, 120, false));
}

}  // namespace sonatrasettings
