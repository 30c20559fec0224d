#include "ConcealedSecretEntry.h"

#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <optional>

namespace sonatrasettings {

namespace {

bool editsText(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) return true;
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut)) return true;
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

bool beginsEdit(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress: return editsText(static_cast<const QKeyEvent&>(event));
    case QEvent::InputMethod: {
        const auto& input = static_cast<const QInputMethodEvent&>(event);
        return !input.commitString().isEmpty() || !input.preeditString().isEmpty();
    }
    // The menu's Paste replaces what is selected.
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// A middle-click paste of the primary selection and a drop insert where the pointer is, after
// the entry has let go of any selection: the text they would insert, if the event is one of them.
std::optional<QString> insertsAtPointer(QEvent& event) {
    if (event.type() == QEvent::MouseButtonRelease) {
        const auto& click = static_cast<const QMouseEvent&>(event);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (click.button() == Qt::MiddleButton && clipboard->supportsSelection()) return clipboard->text(QClipboard::Selection);
    }
    if (event.type() == QEvent::Drop) {
        const QMimeData* dropped = static_cast<const QDropEvent&>(event).mimeData();
        if (dropped != nullptr && dropped->hasText()) return dropped->text();
    }
    return std::nullopt;
}

// Selecting the whole text just before the edit lets the entry itself replace it, so the first
// character typed, a paste, or Backspace (which then empties the entry) each report one edit
// with exactly the text that results. What the entry inserts at the pointer is inserted here in
// place of the whole text instead, as one edit too.
class ConcealedSecretTyping final : public QObject {
public:
    ConcealedSecretTyping(QLineEdit& entry, std::function<bool()> conceals) : QObject(&entry), entry_(entry), conceals_(std::move(conceals)) {
        entry.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event's kind first: the entry also sends events while it is being destroyed.
        if (watched != &entry_) return false;
        const std::optional<QString> atPointer = insertsAtPointer(*event);
        if (!atPointer && !beginsEdit(*event)) return false;
        if (entry_.isReadOnly() || entry_.text().isEmpty() || !conceals_()) return false;
        entry_.selectAll();
        if (!atPointer) return false;
        if (event->type() == QEvent::Drop) static_cast<QDropEvent*>(event)->acceptProposedAction();
        if (!atPointer->isEmpty()) entry_.insert(*atPointer);
        return true;
    }

private:
    QLineEdit& entry_;
    std::function<bool()> conceals_;
};

}  // namespace

void typeOverConcealedSecret(QLineEdit& entry, std::function<bool()> conceals) { new ConcealedSecretTyping(entry, std::move(conceals)); }

}  // namespace sonatrasettings
