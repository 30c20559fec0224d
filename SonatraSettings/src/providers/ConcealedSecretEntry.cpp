#include "ConcealedSecretEntry.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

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

// Selecting the whole text just before the edit lets the entry itself replace it, so the first
// character typed, a paste, or Backspace (which then empties the entry) each report one edit
// with exactly the text that results.
class ConcealedSecretTyping final : public QObject {
public:
    ConcealedSecretTyping(QLineEdit& entry, std::function<bool()> conceals) : QObject(&entry), entry_(entry), conceals_(std::move(conceals)) {
        entry.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &entry_ && beginsEdit(*event) && !entry_.text().isEmpty() && conceals_()) entry_.selectAll();
        return false;
    }

private:
    QLineEdit& entry_;
    std::function<bool()> conceals_;
};

}  // namespace

void typeOverConcealedSecret(QLineEdit& entry, std::function<bool()> conceals) { new ConcealedSecretTyping(entry, std::move(conceals)); }

}  // namespace sonatrasettings
