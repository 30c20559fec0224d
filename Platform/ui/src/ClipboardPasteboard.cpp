#include <platform/ui/ClipboardPasteboard.h>

#include "XcbNative.h"

#include <platform/SyntheticInput.h>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform::ui {

namespace {

// The contents this program puts on the clipboard. Another client's paste makes the X
// clipboard ask them for text; the program's own reads are told apart by the flag it sets.
class FetchTrackingMimeData final : public QMimeData {
public:
    explicit FetchTrackingMimeData(std::shared_ptr<std::function<void()>> fetched) : fetched_(std::move(fetched)) {}

    mutable bool ownRead = false;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (!ownRead && mimeType.startsWith(QLatin1String("text/plain")) && hasText()) {
            // Told after Qt has answered the request, never from inside it.
            QTimer::singleShot(0, qApp, [fetched = fetched_] {
                if (*fetched) (*fetched)();
            });
        }
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<std::function<void()>> fetched_;
};

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

QClipboard::Mode modeOf(ClipboardPasteboard::Selection selection) {
    return selection == ClipboardPasteboard::Selection::primary ? QClipboard::Selection : QClipboard::Clipboard;
}

bool ownsSelection(QClipboard::Mode mode) { return mode == QClipboard::Selection ? clipboard()->ownsSelection() : clipboard()->ownsClipboard(); }

// Tells of the X clients' requests for the selection's data (not for its TIMESTAMP), and apart
// from them of those for its TARGETS, that concern the contents written last. An X event carries
// the sequence number of the last request of ours the server had handled, so a request made before
// our write reached the server, and still waiting in our queue, does not count.
class ClipboardRequestWatch final : public QAbstractNativeEventFilter {
public:
    using Handler = std::shared_ptr<std::function<void()>>;

    ClipboardRequestWatch(xcb_connection_t* connection, const char* selection, Handler requested, Handler formatsRequested)
        : connection_(connection),
          selection_(internAtom(connection, selection)),
          targets_(internAtom(connection, "TARGETS")),
          timestamp_(internAtom(connection, "TIMESTAMP")),
          requested_(std::move(requested)),
          formatsRequested_(std::move(formatsRequested)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ClipboardRequestWatch() override {
        if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
    }

    // Called before each write: the requests the server makes of us from here on are for it.
    void markWrite() { lastRequestBeforeWrite_ = xcb_no_operation(connection_).sequence; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        const auto sinceWrite = static_cast<std::int32_t>(event->full_sequence - lastRequestBeforeWrite_);
        if (request->selection != selection_ || request->target == timestamp_ || sinceWrite <= 0) return false;
        // Told after Qt has answered the request, never from inside it, and once the server has
        // handled the answer: a key this program sends afterwards reaches the asker after it.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [connection = connection_, handler = request->target == targets_ ? formatsRequested_ : requested_] {
                               free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
                               if (*handler) (*handler)();
                           });
        return false;
    }

private:
    xcb_connection_t* connection_;
    xcb_atom_t selection_;
    xcb_atom_t targets_;
    xcb_atom_t timestamp_;
    std::uint32_t lastRequestBeforeWrite_ = 0;
    Handler requested_;
    Handler formatsRequested_;
};

}  // namespace

struct ClipboardPasteboard::Impl {
    explicit Impl(QClipboard::Mode mode) : mode(mode) {}

    const QClipboard::Mode mode;
    std::int64_t changeCount = 0;
    bool writing = false;
    std::shared_ptr<std::function<void()>> fetched = std::make_shared<std::function<void()>>();
    std::shared_ptr<std::function<void()>> requested = std::make_shared<std::function<void()>>();
    std::shared_ptr<std::function<void()>> formatsRequested = std::make_shared<std::function<void()>>();
    // Only where the clipboard is an X selection.
    std::unique_ptr<ClipboardRequestWatch> requestWatch;
    QMetaObject::Connection changed;
    // Cleared, with the clear not yet carried out on the clipboard.
    bool clearPending = false;

    void carryOutPendingClear() {
        if (!clearPending) return;
        clearPending = false;
        writing = true;
        clipboard()->setMimeData(new QMimeData, mode);
        writing = false;
    }

    // One change, whatever Qt reports while this program writes.
    template <class Write>
    auto write(Write write) {
        clearPending = false;
        if (requestWatch) requestWatch->markWrite();
        writing = true;
        auto result = write();
        writing = false;
        ++changeCount;
        return result;
    }

    // Reads the contents with the fetch tracking of this program's own data held off.
    template <class Read>
    auto read(Read read) {
        const QMimeData* data = clearPending ? nullptr : clipboard()->mimeData(mode);
        const auto* own = dynamic_cast<const FetchTrackingMimeData*>(data);
        if (own) own->ownRead = true;
        auto result = read(data);
        if (own) own->ownRead = false;
        return result;
    }
};

ClipboardPasteboard::ClipboardPasteboard(Selection selection) : impl_(std::make_shared<Impl>(modeOf(selection))) {
    if (xcb_connection_t* connection = x11Connection())
        impl_->requestWatch = std::make_unique<ClipboardRequestWatch>(connection, selection == Selection::primary ? "PRIMARY" : "CLIPBOARD",
                                                                      impl_->requested, impl_->formatsRequested);
    // Qt lists another client's clipboard formats together with the image formats it can read,
    // which loads every image plugin on the first read: done here, the first paste's snapshot of
    // the user's clipboard does not wait for it.
    QImageReader::supportedMimeTypes();
    // Another client's copy is a change; Qt's late reports of this program's own writes (the
    // clearing before a write among them) arrive while it owns the clipboard again and are not.
    impl_->changed = QObject::connect(clipboard(), &QClipboard::changed, [impl = impl_.get()](QClipboard::Mode mode) {
        if (mode == impl->mode && !impl->writing && !ownsSelection(mode)) ++impl->changeCount;
    });
}

ClipboardPasteboard::~ClipboardPasteboard() {
    QObject::disconnect(impl_->changed);
    impl_->carryOutPendingClear();
}

// On an X desktop a clear is carried out only if no write follows it before the event loop runs
// again, and then the program takes the selection with nothing in it rather than letting it go.
// So a clear and its write reach the other clients as one change of owner, never without one: a
// clipboard manager fills an ownerless clipboard from its history, over the text written next.
// Under Wayland the compositor's bridge replaces its offer to Wayland programs at each change of
// owner, and a program that reads the offer being replaced reads nothing: there the clipboard is
// let go at once, which withdraws the offer before the write brings the next.
void ClipboardPasteboard::clearContents() {
    impl_->write([this] {
        if (platform::isWaylandSession()) {
            clipboard()->clear(impl_->mode);
            return true;
        }
        impl_->clearPending = true;
        QMetaObject::invokeMethod(qApp, [impl = std::weak_ptr<Impl>(impl_)] {
            if (auto alive = impl.lock()) alive->carryOutPendingClear();
        }, Qt::QueuedConnection);
        return true;
    });
}

bool ClipboardPasteboard::setString(const std::string& text) {
    return impl_->write([&] {
        auto* data = new FetchTrackingMimeData(impl_->fetched);
        data->setText(QString::fromStdString(text));
        clipboard()->setMimeData(data, impl_->mode);
        return ownsSelection(impl_->mode);
    });
}

std::vector<PasteboardItem> ClipboardPasteboard::items() {
    return impl_->read([](const QMimeData* data) {
        std::vector<PasteboardItem> items;
        if (!data) return items;
        PasteboardItem item;
        for (const QString& format : data->formats()) {
            const QByteArray bytes = data->data(format);
            if (!bytes.isEmpty()) item.push_back({format.toStdString(), bytes.toStdString()});
        }
        if (!item.empty()) items.push_back(std::move(item));
        return items;
    });
}

bool ClipboardPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    return impl_->write([&] {
        auto* data = new FetchTrackingMimeData(impl_->fetched);
        for (const auto& item : items)
            for (const auto& entry : item)
                data->setData(QString::fromStdString(entry.type), QByteArray::fromStdString(entry.data));
        clipboard()->setMimeData(data, impl_->mode);
        return ownsSelection(impl_->mode);
    });
}

std::optional<std::string> ClipboardPasteboard::string() {
    return impl_->read([](const QMimeData* data) -> std::optional<std::string> {
        if (!data || !data->hasText()) return std::nullopt;
        return data->text().toStdString();
    });
}

std::int64_t ClipboardPasteboard::changeCount() { return impl_->changeCount; }

void ClipboardPasteboard::setTextFetchedHandler(std::function<void()> handler) { *impl_->fetched = std::move(handler); }

void ClipboardPasteboard::setContentsRequestedHandler(std::function<void()> handler) { *impl_->requested = std::move(handler); }

void ClipboardPasteboard::setFormatsRequestedHandler(std::function<void()> handler) { *impl_->formatsRequested = std::move(handler); }

bool ClipboardPasteboard::seesRequests() const { return impl_->requestWatch != nullptr; }

}  // namespace platform::ui
