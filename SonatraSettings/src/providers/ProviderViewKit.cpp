/*
 * Supplies the labels, symbol widgets, colours and layout clearing that the provider views are
 * built from. Colours are worked out from a widget's palette on request: the symbol widgets keep a
 * colour function and call it at each paint, while a label given a colour function gets an event
 * filter that sets its palette again. Widgets made here have no parent unless the caller passes
 * one, so they belong to whatever layout or widget they are put in.
 */
#include "ProviderViewKit.h"
#include "../DebuggerColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <base/Localizer.h>

#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

#include <cmath>

namespace sonatrasettings::providerviews {

bool isDark(const QWidget& widget) { return DebuggerColors::isDark(widget.palette()); }

QColor styleColor(const QWidget& widget, TextStyle style) {
    switch (style) {
    case TextStyle::primary: return widget.palette().color(QPalette::WindowText);
    case TextStyle::secondary: return widget.palette().color(QPalette::PlaceholderText);
    case TextStyle::tertiary: {
        QColor color = widget.palette().color(QPalette::PlaceholderText);
        // Sets the alpha outright rather than scaling it, so a placeholder colour that is already
        // translucent also ends at 0.75.
        color.setAlphaF(0.75f);
        return color;
    }
    }
    return widget.palette().color(QPalette::WindowText);
}

QColor systemRed(const QWidget& widget) { return DebuggerColors::red(widget.palette()); }
QColor systemGreen(const QWidget& widget) { return DebuggerColors::green(widget.palette()); }
QColor accent(const QWidget& widget) { return widget.palette().color(QPalette::Highlight); }

QString qText(const std::string& text) { return QString::fromStdString(text); }
std::string localizedText(std::string_view key) { return base::Localizer::string("SonatraSettings", key); }

// Secondary and tertiary labels both take the placeholder role here; the fainter tertiary alpha
// comes only from styleColor().
QLabel* textLabel(const std::string& text, platform::ui::FontSpec font, TextStyle style, bool wraps, QWidget* parent) {
    auto* label = new QLabel(qText(text), parent);
    label->setFont(platform::ui::qFont(font));
    // Plain text keeps a string that contains markup characters from being drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    // A role rather than a colour, so the label follows the palette of the window it lands in.
    if (style != TextStyle::primary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

namespace {

// Gives a label its colour again whenever the palette it inherits changes.
class LabelColorKeeper final : public QObject {
public:
    // The label is the parent, so the keeper is deleted with it and nobody else has to hold a
    // pointer to it.
    LabelColorKeeper(QLabel& label, std::function<QColor(const QWidget&)> color) : QObject(&label), label_(label), color_(std::move(color)) {
        label.installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // setPalette() in apply() sends the label another PaletteChange at once; applying_ stops
        // that from recursing. ParentChange matters because a label is often coloured before a
        // layout gives it its parent.
        if (!applying_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) apply();
        return false;
    }

private:
    void apply() {
        applying_ = true;
        // Starts from the parent's palette because the label's own already carries the colour set
        // last time and would hide a change of the window's text colour.
        QPalette palette = label_.parentWidget() ? label_.parentWidget()->palette() : label_.palette();
        palette.setColor(QPalette::WindowText, color_(label_.parentWidget() ? *label_.parentWidget() : label_));
        label_.setPalette(palette);
        applying_ = false;
    }
    QLabel& label_;
    std::function<QColor(const QWidget&)> color_;
    bool applying_ = false;
};

}  // namespace

void setTextColor(QLabel& label, std::function<QColor(const QWidget&)> color) { new LabelColorKeeper(label, std::move(color)); }

QLineEdit* searchField(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Only the base is set: a style sheet here would pin the text to the palette the field was
    // polished with, black on a dark popover.
    QPalette clear = field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(clear);
    return field;
}

// takeAt() hands the item to the caller, hence the delete. Widgets go through deleteLater(), so a
// layout can be cleared while one of its widgets is still handling a signal. A nested layout is
// its own item: it is emptied first and then deleted as the item.
void clearLayout(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        if (QLayout* child = item->layout()) clearLayout(*child);
        delete item;
    }
}

SymbolButton::SymbolButton(std::string symbol, double symbolSize, int weight, TextStyle style, const std::string& help, double edge,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), symbolSize_(symbolSize), edge_(edge), weight_(weight) {
    color_ = [style](const QWidget& widget) { return styleColor(widget, style); };
    setToolTip(qText(help));
    setAccessibleName(qText(help));
    setCursor(Qt::PointingHandCursor);
    // Without focus of its own, a click on the button leaves the focus in the text entry beside
    // it, so a press does not end the editing there.
    setFocusPolicy(Qt::NoFocus);
    // sizeHint() reads edge_, which the initialiser list has already set.
    setFixedSize(sizeHint());
}

QSize SymbolButton::sizeHint() const {
    const int side = int(std::ceil(edge_));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = color_(*this);
    // Scales the alpha the style already has: an opaque colour drops to 0.35, a tertiary one from
    // 0.75 to about 0.26.
    if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.35f);
    if (isDown()) color = color.darker(130);
    // The symbol is drawn slightly larger than its nominal size and centred: size 12 gives a side
    // of 13.8, which leaves 2.1 on each side of an 18 point button.
    const double side = symbolSize_ * 1.15;
    platform::ui::Icons::draw(painter, symbol_, QRectF((width() - side) / 2, (height() - side) / 2, side, side), color, weight_);
}

SymbolView::SymbolView(std::string symbol, double size, TextStyle style, int weight, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), size_(size), weight_(weight) {
    color_ = [style](const QWidget& widget) { return styleColor(widget, style); };
    // Clicks pass through to the widget underneath, so a symbol placed on a button does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize SymbolView::sizeHint() const {
    // Rounded up so the symbol is not cut off: size 13 gives 15.6, so a side of 16.
    const int side = int(std::ceil(size_ * 1.2));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::ui::Icons::draw(painter, symbol_, QRectF(rect()), color_(*this), weight_);
}

QWidget* spinner(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // An empty range makes the progress bar run as a busy indicator instead of showing a share
    // done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(28, 8);
    bar->setAccessibleName(QString::fromStdString(localizedText("Checking...")));
    return bar;
}

}  // namespace sonatrasettings::providerviews
