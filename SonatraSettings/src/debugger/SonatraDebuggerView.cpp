/*
 * Lays out the debugger pane: a fixed toolbar on top and, under it, a scrolling column with the
 * pipeline's output rows, a divider and the payload auditor. A view model over the settings model
 * supplies the values, and every change signal from the model leads to refresh(), which hands new
 * values to all three parts. The auditor's tab and copied flags are members of the view, passed to
 * it as bindings.
 */
#include <sonatrasettings/debugger/SonatraDebuggerView.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/debugger/DebugDivider.h>
#include <sonatrasettings/debugger/DebuggerToolbar.h>
#include <sonatrasettings/debugger/OutputLine.h>
#include <sonatrasettings/debugger/PayloadAuditor.h>

#include <platform/ui/Binding.h>
#include <platform/ui/Notifier.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace sonatrasettings {

// Members are initialised in the order the class declares them, so viewModel_ has to stand before
// toolbar_ and auditor_, which read it here, and rows_ before rowsLayout_.
SonatraDebuggerView::SonatraDebuggerView(SonatraSettingsModelProtocol& model, platform::Pasteboard& pasteboard, platform::Scheduler& scheduler,
                                         QWidget* parent)
    : QWidget(parent), viewModel_(model), toolbar_(new DebuggerToolbar(viewModel_.toolbar(), [this] { viewModel_.performPrimaryAction(); })),
      rows_(new QWidget), rowsLayout_(new QVBoxLayout(rows_)),
      auditor_(new PayloadAuditor(platform::ui::Binding<int>::over(activeTab_), platform::ui::Binding<bool>::over(copiedRequest_),
                                  platform::ui::Binding<bool>::over(copiedResponse_), viewModel_.formattedPromptRequest(),
                                  viewModel_.formattedPromptResponse(), viewModel_.payloadError(), pasteboard, scheduler)) {
    setMinimumSize(680, 420);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(0);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    column->addWidget(rows_);
    column->addWidget(new DebugDivider);
    auditor_->setMinimumHeight(220);
    // The stretch gives the auditor the spare height; when the view is too short for its minimum
    // of 220, the column scrolls.
    column->addWidget(auditor_, 1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(&model.changes(), &platform::ui::Notifier::changed, this, &SonatraDebuggerView::refresh);
    // The signal reports only later changes, so the first contents are filled in by hand.
    refresh();
}

// Dividers sit in the same layout, so the cast picks out the rows: three rows with two dividers
// between them give three lines, in display order.
std::vector<OutputLine*> SonatraDebuggerView::outputLines() const {
    std::vector<OutputLine*> lines;
    for (int i = 0; i < rowsLayout_->count(); ++i) {
        if (auto* line = qobject_cast<OutputLine*>(rowsLayout_->itemAt(i)->widget())) lines.push_back(line);
    }
    return lines;
}

// The model changes for the bar's status and much else, and a row made anew shows only once the
// event loop comes round (a busy program that made them at every change showed none while a test
// was armed), so the rows are made again only when their number changes; otherwise each shows its
// line in place.
void SonatraDebuggerView::refresh() {
    toolbar_->setToolbar(viewModel_.toolbar());
    auditor_->setContent(viewModel_.formattedPromptRequest(), viewModel_.formattedPromptResponse(), viewModel_.payloadError());
    auto rows = viewModel_.rows();
    const auto lines = outputLines();
    if (rows.size() == lines.size()) {
        for (std::size_t i = 0; i < rows.size(); ++i) lines[i]->setLine(std::move(rows[i]));
        return;
    }
    // takeAt() gives up the item but leaves its widget alive, so both are deleted, the widget
    // first because it is reached through the item.
    while (auto* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    bool first = true;
    for (auto& row : rows) {
        if (!first) rowsLayout_->addWidget(new DebugDivider);
        rowsLayout_->addWidget(new OutputLine(std::move(row)));
        first = false;
    }
}

}  // namespace sonatrasettings
