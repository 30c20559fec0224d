/*
 * Shows an optional title above a column of permission rows. setView() updates the existing rows
 * when it can and rebuilds them when the list of permissions differs.
 */
#include <prefalda/PermissionsOverviewWidget.h>

#include <prefalda/PermissionRowWidget.h>

#include <platform/ui/TextMeasurer.h>

#include <QLabel>
#include <QVBoxLayout>

namespace prefalda {

PermissionsOverviewWidget::PermissionsOverviewWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(PermissionsOverviewView::spacing));
    title_ = new QLabel(this);
    title_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(12)));
    title_->setWordWrap(true);
    layout->addWidget(title_);
    rowsLayout_ = new QVBoxLayout;
    layout->addLayout(rowsLayout_);
    // Puts the widget into a consistent empty state before the first real view arrives.
    setView({});
}

void PermissionsOverviewWidget::setView(PermissionsOverviewView view) {
    view_ = std::move(view);
    const auto title = view_.shownTitle();
    title_->setVisible(title.has_value());
    title_->setText(QString::fromStdString(title.value_or("")));
    rowsLayout_->setSpacing(int(view_.rowSpacing()));

    const auto views = view_.rowViews();
    // Order matters as well as content: the same two kinds swapped count as different and cause a
    // rebuild.
    bool sameKinds = views.size() == rows_.size();
    for (std::size_t i = 0; sameKinds && i < views.size(); ++i) sameKinds = rows_[i]->view().state.id == views[i].state.id;
    if (!sameKinds) {
        // Deleting a widget also takes it out of its layout and parent.
        for (auto* row : rows_) delete row;
        rows_.clear();
        for (const auto& rowView : views) {
            rows_.push_back(new PermissionRowWidget(rowView, this));
            rowsLayout_->addWidget(rows_.back());
        }
        return;
    }
    // Keeping the widgets lets each row compare its old and new content and animate the change.
    for (std::size_t i = 0; i < views.size(); ++i) rows_[i]->setView(views[i]);
}

}  // namespace prefalda
