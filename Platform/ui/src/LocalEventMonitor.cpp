/*
 * Hands the application's key presses and releases, translated to TapEvents, to registered
 * handlers. The first add with an application present installs one filter on it; the filter skips
 * repeats and calls dispatch, which asks the handlers in order until one returns true. That answer
 * also stops Qt from delivering the event. The registry has no lock, so its users must share one
 * thread.
 */
#include <platform/ui/LocalEventMonitor.h>

#include <platform/ui/KeyEventTranslation.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <map>

namespace platform::ui::LocalEventMonitor {

namespace {

struct Entry {
    std::uint64_t mask;
    Handler handler;
};

std::map<Token, Entry>& entries() {
    static std::map<Token, Entry> registered;
    return registered;
}

// Qt offers an ignored key event to the receiver's parents one after another, each time through
// the application's filters; the monitors must see it once.
class KeyEventFilter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A later event may reuse the address of an earlier one, so type, key and timestamp are
        // compared too.
        const Seen seen{event, event->type(), key.key(), key.timestamp()};
        if (seen == last_) return false;
        last_ = seen;
        const auto translated = tapEventFromKeyEvent(key);
        return translated && dispatch(*translated);
    }

private:
    struct Seen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        std::uint64_t timestamp = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen last_;
};

void installFilterOnce() {
    static KeyEventFilter* filter = nullptr;
    auto* application = QCoreApplication::instance();
    // Without an application filter stays null, and a later add tries again.
    if (filter || !application) return;
    filter = new KeyEventFilter;
    filter->setParent(application);
    application->installEventFilter(filter);
}

}  // namespace

Token add(std::uint64_t eventMask, Handler handler) {
    static Token next = 0;
    installFilterOnce();
    // Tokens count up from 1, so the map's order is the order of registration.
    entries().emplace(++next, Entry{eventMask, std::move(handler)});
    return next;
}

void remove(Token token) { entries().erase(token); }

bool dispatch(const TapEvent& event) {
    // A handler may add or remove monitors; each is looked up again before it runs.
    std::vector<Token> tokens;
    for (const auto& [token, entry] : entries()) tokens.push_back(token);
    for (Token token : tokens) {
        auto found = entries().find(token);
        if (found == entries().end() || (found->second.mask & EventTap::maskBit(event.type)) == 0) continue;
        // Copied because a handler that removes itself would otherwise destroy the function while
        // it runs.
        auto handler = found->second.handler;
        if (handler(event)) return true;
    }
    return false;
}

std::size_t handlerCount() { return entries().size(); }

}  // namespace platform::ui::LocalEventMonitor
