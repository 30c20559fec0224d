/*
 * Shows a session's styled text in a text view and sends size, key presses and wheel scrolling
 * back to the session. The session's change signals queue refreshContent, which rebuilds the
 * document from the session's current text. Session, show and resize events lead to
 * reportTerminalSizeIfNeeded, which keeps the grid last sent in lastReportedGridSize_. The text
 * view offers its input to handleKeyPress and handleTerminalScroll, and a false result leaves the
 * event to the text view.
 */
#include <mirelunefeature/TerminalContainerView.h>

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/TerminalTextView.h>

#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace mirelunefeature {

namespace {

QColor containerColor(TerminalColor color) { return QColor(color.red, color.green, color.blue); }

QFont terminalQFont(double size) {
    return platform::ui::qFont({"System", size, TerminalFont::weight, true});
}

// A text edit paints the area behind its text with the Base role, so Window would not change it.
void setBackground(QTextEdit& view, TerminalColor color) {
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, containerColor(color));
    view.setPalette(palette);
    view.viewport()->setAutoFillBackground(true);
}

QFont cellFont(bool bold, bool italic) {
    QFont font = terminalQFont(TerminalFont::pointSize);
    if (bold) font.setBold(true);
    font.setItalic(italic);
    return font;
}

}  // namespace

TerminalContainerView::TerminalContainerView(QWidget* parent) : QWidget(parent), textView_(new TerminalTextView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textView_);
    setBackground(*textView_, GhosttyTerminalSession::initialBackground);
    textView_->setFont(terminalQFont(fontSize_));
    QTextDocument* document = textView_->document();
    // With the document's own margin at zero, the root frame's margins below are the only inset
    // around the text.
    document->setDocumentMargin(0);
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setLeftMargin(TerminalTextInsets::horizontal + TerminalTextInsets::padding);
    root.setRightMargin(TerminalTextInsets::horizontal + TerminalTextInsets::padding);
    root.setTopMargin(TerminalTextInsets::vertical);
    root.setBottomMargin(TerminalTextInsets::vertical);
    document->rootFrame()->setFrameFormat(root);
    setFocusProxy(textView_);
}

void TerminalContainerView::setFontSize(double fontSize) {
    fontSize_ = fontSize;
    textView_->setFont(terminalQFont(fontSize));
    // A new font changes the cell size, so the grid last sent is no longer a valid one to compare
    // with.
    lastReportedGridSize_.reset();
    updateGeometry();
}

// A null session leaves the text last shown in place, because both calls below return at once and
// queued refreshes do nothing.
void TerminalContainerView::setSession(GhosttyTerminalSession* session) {
    session_ = session;
    lastReportedGridSize_.reset();
    updateContent();
    reportTerminalSizeIfNeeded(true);
}

void TerminalContainerView::updateContent() {
    if (!session_) return;
    setBackground(*textView_, session_->backgroundColor());
    // This runs again on each show and session change. Without dropping the old connections, one
    // change would trigger several refreshes and a replaced session would go on driving this view.
    for (const QMetaObject::Connection& connection : cancellables_) disconnect(connection);
    cancellables_.clear();
    // Queued, so the new value is in place when the refresh reads it.
    cancellables_.append(connect(session_, &GhosttyTerminalSession::attributedStringChanged, this,
                                 &TerminalContainerView::refreshContent, Qt::QueuedConnection));
    cancellables_.append(connect(session_, &GhosttyTerminalSession::backgroundColorChanged, this,
                                 &TerminalContainerView::refreshContent, Qt::QueuedConnection));
    refreshContent();
    reportTerminalSizeIfNeeded(false);
}

void TerminalContainerView::refreshContent() {
    if (!session_) return;
    setBackground(*textView_, session_->backgroundColor());
    const TerminalAttributedText& text = session_->attributedString();
    QTextDocument* document = textView_->document();
    QTextCursor cursor(document);
    // The edit block joins the removal and all inserts into one change, so the document is not
    // laid out anew for each run.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    std::size_t position = 0;
    // Inserts text that no run covers, such as the newlines between rows, in the default format.
    // For "ab\nc" with runs at 0 (length 2) and 3 (length 1), position is 2 after the first run,
    // so insertPlain(3) adds the newline before "c". Runs must come in ascending order without
    // overlap, or text would be inserted twice.
    const auto insertPlain = [&](std::size_t end) {
        if (end > position)
            cursor.insertText(QString::fromStdU16String(text.text.substr(position, end - position)), QTextCharFormat());
        position = std::max(position, end);
    };
    for (const TerminalAttributedText::Run& run : text.runs) {
        insertPlain(run.start);
        QTextCharFormat format;
        format.setForeground(containerColor(run.foreground));
        format.setBackground(containerColor(run.background));
        format.setFont(cellFont(run.bold, run.italic));
        cursor.insertText(QString::fromStdU16String(text.text.substr(run.start, run.length)), format);
        position = run.start + run.length;
    }
    insertPlain(text.text.size());
    cursor.endEditBlock();
    // Each refresh replaces the whole text and ends at the bottom, so a position scrolled to
    // inside the text view is not kept.
    QScrollBar* bar = textView_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

TerminalCellMetrics TerminalContainerView::terminalCellMetrics() const {
    const QFontMetricsF metrics(textView_->font());
    double scale = 1;
    // windowHandle() is null while this widget has no native window of its own. The primary
    // screen's ratio then applies, or 1 if there is no screen.
    if (const QWindow* window = windowHandle()) {
        scale = window->devicePixelRatio();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        scale = screen->devicePixelRatio();
    }
    return TerminalViewModel::terminalCellMetrics(metrics.horizontalAdvance(QStringLiteral("W")), metrics.lineSpacing(),
                                                  scale);
}

void TerminalContainerView::reportTerminalSizeIfNeeded(bool force) {
    if (!session_) return;
    // The viewport leaves out the space a scroll bar takes, so the grid is worked out from the
    // area that can show text.
    const QSize content = textView_->viewport()->size();
    const TerminalCellMetrics cell = terminalCellMetrics();
    const std::optional<TerminalGridSize> grid = TerminalViewModel::gridToReport(
        TerminalViewModel::gridSize(content.width(), content.height(), cell), lastReportedGridSize_, force);
    // An empty result means there is nothing to send, and the remembered grid stays as it was.
    if (!grid) return;
    lastReportedGridSize_ = grid;
    session_->resize(grid->cols, grid->rows, cell.cellWidthPixels, cell.cellHeightPixels);
}

bool TerminalContainerView::handleTerminalScroll(const QWheelEvent& event) {
    if (!session_) return false;
    const std::optional<int> rows = TerminalViewModel::scrollRows(event.pixelDelta().y(), event.angleDelta().y(),
                                                                  terminalCellMetrics().cellHeight);
    // With no rows to scroll the session is not called. Otherwise its result decides whether the
    // wheel event counts as handled.
    return rows && session_->scrollViewport(*rows);
}

bool TerminalContainerView::handleKeyPress(const QKeyEvent& event) {
    if (!session_) return false;
    const std::optional<TerminalKeyPress> press =
        TerminalViewModel::keyPressFor(event.key(), event.modifiers(), event.text().toStdString(), event.isAutoRepeat());
    // A key without a terminal mapping goes back to the text view. A mapped one counts as handled
    // once it is sent.
    if (!press) return false;
    session_->sendKeyEvent(press->keyCode, press->characters, press->modifierFlags, press->isARepeat);
    return true;
}

void TerminalContainerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    textView_->setFocus();
    updateContent();
    reportTerminalSizeIfNeeded(true);
}

void TerminalContainerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportTerminalSizeIfNeeded(false);
}

}  // namespace mirelunefeature
