#include <platform/ui/ClipboardPasteboard.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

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

}  // namespace

struct ClipboardPasteboard::Impl {
    std::int64_t changeCount = 0;
    bool writing = false;
    std::shared_ptr<std::function<void()>> fetched = std::make_shared<std::function<void()>>();
    QMetaObject::Connection changed;

    // One change, whatever Qt reports while this program writes.
    template <class Write>
    auto write(Write write) {
        writing = true;
        auto result = write();
        writing = false;
        ++changeCount;
        return result;
    }

    // Reads the contents with the fetch tracking of this program's own data held off.
    template <class Read>
    auto read(Read read) {
        const QMimeData* data = clipboard()->mimeData(QClipboard::Clipboard);
        const auto* own = dynamic_cast<const FetchTrackingMimeData*>(data);
        if (own) own->ownRead = true;
        auto result = read(data);
        if (own) own->ownRead = false;
        return result;
    }
};

ClipboardPasteboard::ClipboardPasteboard() : impl_(std::make_unique<Impl>()) {
    // Qt lists another client's clipboard formats together with the image formats it can read,
    // which loads every image plugin on the first read: done here, the first paste's snapshot of
    // the user's clipboard does not wait for it.
    QImageReader::supportedMimeTypes();
    // Another client's copy is a change; Qt's late reports of this program's own writes (the
    // clearing before a write among them) arrive while it owns the clipboard again and are not.
    impl_->changed = QObject::connect(clipboard(), &QClipboard::changed, [impl = impl_.get()](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !impl->writing && !clipboard()->ownsClipboard()) ++impl->changeCount;
    });
}

ClipboardPasteboard::~ClipboardPasteboard() { QObject::disconnect(impl_->changed); }

void ClipboardPasteboard::clearContents() {
    impl_->write([] {
        clipboard()->clear(QClipboard::Clipboard);
        return true;
    });
}

bool ClipboardPasteboard::setString(const std::string& text) {
    return impl_->write([&] {
        auto* data = new FetchTrackingMimeData(impl_->fetched);
        data->setText(QString::fromStdString(text));
        clipboard()->setMimeData(data, QClipboard::Clipboard);
        return clipboard()->ownsClipboard();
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
        clipboard()->setMimeData(data, QClipboard::Clipboard);
        return clipboard()->ownsClipboard();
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

}  // namespace platform::ui
