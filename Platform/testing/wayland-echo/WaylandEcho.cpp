// A full-screen window that prints what it receives, one line each and flushed at once:
// "ready", "text <utf-8>", "key <Qt key number>", "repeat <Qt key number>", "press <keysym>" and
// "release <keysym>" (in hex, as the compositor's keymap gives it), "move <x> <y>" and
// "click <button> <x> <y>", the pointer in the window's own coordinates.
// Control-V, and Control-Shift-V as terminals take it, paste: "paste" or "paste with shift", then
// the clipboard's text as a "text" line.
// Run with QT_QPA_PLATFORM=wayland it is a native Wayland client.

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QScreen>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class EchoWindow final : public QRasterWindow {
protected:
    void exposeEvent(QExposeEvent* event) override {
        QRasterWindow::exposeEvent(event);
        // Ready once full-screen. The compositor may still be bringing it in place (scaled, say, as
        // it animates a new window), which a Wayland client cannot see: WaylandEchoWindow's
        // waitUntilInPlace() tells.
        if (isExposed() && !announced_ && size() == screen()->size()) {
            announced_ = true;
            say(QStringLiteral("ready"));
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Wayland clients repeat a held key themselves, once it is held past the compositor's
        // repeat delay, which a loaded machine reaches between a press and its release. Those
        // presses come from this toolkit, not from the compositor: they are told apart.
        if (event->isAutoRepeat()) {
            say(QStringLiteral("repeat %1").arg(event->key()));
            return;
        }
        const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_V && (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
            say(modifiers & Qt::ShiftModifier ? QStringLiteral("paste with shift") : QStringLiteral("paste"));
            say(QStringLiteral("text ") + QGuiApplication::clipboard()->text());
        }
        if (!event->text().isEmpty() && event->text().front().isPrint()) say(QStringLiteral("text ") + event->text());
        say(QStringLiteral("key %1").arg(event->key()));
        say(QStringLiteral("press 0x%1").arg(event->nativeVirtualKey(), 0, 16));
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) say(QStringLiteral("release 0x%1").arg(event->nativeVirtualKey(), 0, 16));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        say(QStringLiteral("move %1 %2").arg(qRound(event->position().x())).arg(qRound(event->position().y())));
    }
    void mousePressEvent(QMouseEvent* event) override {
        say(QStringLiteral("click %1 %2 %3")
                .arg(int(event->button()))
                .arg(qRound(event->position().x()))
                .arg(qRound(event->position().y())));
    }

private:
    bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    EchoWindow window;
    window.showFullScreen();
    return application.exec();
}
