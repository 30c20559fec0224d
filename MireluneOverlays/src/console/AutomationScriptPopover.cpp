/*
 * Shows a script as read-only, selectable text in a popup window next to an anchor widget. The
 * constructor fixes the size and builds the contents, open places and shows the window, and hiding
 * it reports the close once through the callback. The window deletes itself when closed, so it has
 * to be created with new, and whoever keeps a pointer to it must notice its deletion.
 */
#include <mireluneoverlays/console/AutomationScriptPopover.h>

#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include "AutomationConsoleText.h"
#include "AutomationTextView.h"

#include <platform/ui/Paint.h>

#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mireluneoverlays {

namespace {

constexpr double scrollBackgroundRadius = 6;

}  // namespace

// look is only a reference for the time of this call, so whether there is a title is stored for
// paintEvent, which runs later.
AutomationScriptPopover::AutomationScriptPopover(const std::string& script, const Look& look, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), text_(new QPlainTextEdit(this)), onClose_(std::move(onClose)),
      hasTitle_(look.title.has_value()) {
    setAttribute(Qt::WA_DeleteOnClose);
    // open reads width and height before the window is shown, so the size has to be settled here.
    setFixedSize(look.size);
    auto* layout = new QVBoxLayout(this);
    const int padding = int(look.padding);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(8);
    if (look.title) {
        auto* title = new AutomationTextView(platform::ui::FontSpec::system(11, platform::ui::semiboldWeight), AutomationConsoleTone::secondary(), 1, this);
        title->setText(*look.title);
        layout->addWidget(title);
    }
    text_->setReadOnly(true);
    // Read-only text can still be selected by mouse or keyboard for copying.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setPlainText(consoleText(script));
    text_->setFont(platform::ui::qFont(look.textFont));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->document()->setDocumentMargin(look.textInset);
    QPalette colors = text_->palette();
    colors.setColor(QPalette::Base, hasTitle_ ? AutomationConsoleTone::primary(0.035).resolved(palette()) : Qt::transparent);
    text_->setPalette(colors);
    layout->addWidget(text_);
}

// A popup is a window of its own, so the anchor's points are mapped to the screen. For an anchor
// 60 wide at x 500 the middle is 530, and a popover 420 wide starts at 320.
void AutomationScriptPopover::open(const QWidget& anchor, Edge edge) {
    const QPoint anchorTop = anchor.mapToGlobal(QPoint(anchor.width() / 2, 0));
    const QPoint anchorBottom = anchor.mapToGlobal(QPoint(anchor.width() / 2, anchor.height()));
    const int x = anchorTop.x() - width() / 2;
    // At the top edge the popover's height is subtracted so that its bottom touches the anchor; at
    // the bottom edge it starts where the anchor ends.
    move(edge == Edge::top ? QPoint(x, anchorTop.y() - height()) : QPoint(x, anchorBottom.y()));
    show();
}

void AutomationScriptPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Taking the callback out of the member first makes it run at most once, even if the window is
    // hidden again.
    if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
}

void AutomationScriptPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A popup has no compositor to rely on for rounded corners, so it is a plain panel with a rim.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    platform::ui::Paint::strokeInside(painter, platform::ui::Paint::roundedRect(QRectF(rect()), 0), AutomationConsoleTone::primary(0.12).resolved(palette()), 1);
    if (hasTitle_) {
        // The editor is a child and paints after this, so the rounded fill lies behind it, at the
        // place the layout gave it.
        const QRectF scrollArea = QRectF(text_->geometry());
        painter.fillPath(platform::ui::Paint::roundedRect(scrollArea, scrollBackgroundRadius), AutomationConsoleTone::primary(0.035).resolved(palette()));
    }
}

}  // namespace mireluneoverlays
