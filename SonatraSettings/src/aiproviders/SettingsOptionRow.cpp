/*
 * Lays out one settings row: a title with an optional smaller description below it on the left,
 * and the caller's control on the right. The labels ask for no minimum width and cut their own
 * text when painted, so the text can give way when the row is narrow.
 */
#include <sonatrasettings/aiproviders/SettingsOptionRow.h>

#include "../providers/ProviderViewKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
using platform::ui::FontSpec;

namespace {

// One line, cut at the end when the row is narrow.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // A plain QLabel wants room for its whole text, which would stop the row from shrinking; a
    // zero width lets the layout squeeze it.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // The cut is worked out from the current width at each paint, so a resize needs no extra
    // handling.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

QLabel* optionRowText(const std::string& text, double size, kit::TextStyle style) {
    auto* label = new ElidedLabel(kit::qText(text));
    label->setFont(platform::ui::qFont(FontSpec::system(size)));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kit::setTextColor(*label, [style](const QWidget& widget) { return kit::styleColor(widget, style); });
    return label;
}

}  // namespace

SettingsOptionRow::SettingsOptionRow(std::string title, std::optional<std::string> description, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(optionRowText(title, 13, kit::TextStyle::primary)), content_(content) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(spacing);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(title_);
    // Only an absent description leaves the label out; a present but empty string still adds one.
    if (description) {
        description_ = optionRowText(*description, 11, kit::TextStyle::secondary);
        texts->addWidget(description_);
    }
    row->addLayout(texts, 1);
    // The layout gives the control this row as its parent, so the row then owns it. Null leaves a
    // row of text alone.
    if (content_) row->addWidget(content_, 0, Qt::AlignVCenter);
}

}  // namespace sonatrasettings
