/*
 * Builds a settings page as a scrolling column of titled groups, each holding its rows in a body
 * with a rounded panel painted behind it.
 */
#include <platform/ui/SettingsLayout.h>

#include <platform/ui/Paint.h>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

constexpr int groupSpacing = 20;
constexpr int groupPadding = 14;
constexpr double groupCornerRadius = 12;

}  // namespace

SettingsScrollContent::SettingsScrollContent(QWidget* parent) : QScrollArea(parent) {
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(groupSpacing, groupSpacing, groupSpacing, groupSpacing);
    column_->setSpacing(groupSpacing);
    // Takes up the spare height so the groups stay at the top. It must remain the last item, as
    // addGroup() relies on it.
    column_->addStretch();
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

// With two groups the column counts three items, so the new one goes in at index 2, after the
// groups and before the stretch.
void SettingsScrollContent::addGroup(QWidget* group) { column_->insertWidget(column_->count() - 1, group); }

SettingsSectionGroup::SettingsSectionGroup(const std::string& title, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    auto* heading = new QLabel(QString::fromStdString(title));
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    outer->addWidget(heading);
    auto* body = new QWidget;
    // paintEvent() finds the body by this name, so both must match or no panel is drawn.
    body->setObjectName("SettingsSectionGroupBody");
    rows_ = new QVBoxLayout(body);
    rows_->setContentsMargins(groupPadding, groupPadding, groupPadding, groupPadding);
    rows_->setSpacing(10);
    outer->addWidget(body);
}

void SettingsSectionGroup::addRow(QWidget* row) { rows_->addWidget(row); }

void SettingsSectionGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QWidget* body = findChild<QWidget*>("SettingsSectionGroupBody");
    if (!body) return;
    // The body's geometry is in this widget's coordinates, so the panel follows the layout as rows
    // are added. Being a child, the body is painted over it.
    const QPainterPath shape = Paint::roundedRect(QRectF(body->geometry()), groupCornerRadius);
    painter.fillPath(shape, Paint::ink(palette(), 0.05));
    Paint::strokeInside(painter, shape, Paint::ink(palette(), 0.08), 1);
}

}  // namespace platform::ui
