#include <platform/ui/ClipboardPasteboard.h>

#include <QClipboard>
#include <QGuiApplication>

namespace platform::ui {

void ClipboardPasteboard::clearContents() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

bool ClipboardPasteboard::setString(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromStdString(text), QClipboard::Clipboard);
    return clipboard->ownsClipboard();
}

}  // namespace platform::ui
