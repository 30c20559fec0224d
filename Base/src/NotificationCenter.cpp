#include <base/NotificationCenter.h>

#include <base/JsonCoding.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace base {

namespace {

struct Entry {
    std::string name;
    NotificationCenter::Observer observer;
    NotificationCenter::Delivery delivery;
    // Cleared on removal; a delivery already copied or queued checks it before calling.
    std::atomic_bool active{true};
};

}  // namespace

struct NotificationCenter::Impl {
    std::mutex mutex;
    Token nextToken = 1;
    std::map<Token, std::shared_ptr<Entry>> entries;

    std::vector<std::shared_ptr<Entry>> observersOf(const std::string& name) {
        std::lock_guard lock(mutex);
        std::vector<std::shared_ptr<Entry>> found;
        for (const auto& [token, entry] : entries)
            if (entry->name == name) found.push_back(entry);
        return found;
    }

    void deliver(const Notification& notification) {
        // Called outside the lock, so an observer may add or remove observers, itself included.
        for (const auto& entry : observersOf(notification.name)) {
            if (entry->delivery == Delivery::mainThread) {
                if (auto* application = QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(
                        application,
                        [entry, notification] {
                            if (entry->active.load()) entry->observer(notification);
                        },
                        Qt::QueuedConnection);
                    continue;
                }
                // Without an application there is no main event loop to queue to.
            }
            if (entry->active.load()) entry->observer(notification);
        }
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}

NotificationCenter::~NotificationCenter() {
    std::lock_guard lock(impl_->mutex);
    for (auto& [token, entry] : impl_->entries) entry->active.store(false);
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers may be removed from static destructors of other libraries.
    static auto* center = new NotificationCenter();
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Observer observer, Delivery delivery) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->observer = std::move(observer);
    entry->delivery = delivery;
    std::lock_guard lock(impl_->mutex);
    const Token token = impl_->nextToken++;
    impl_->entries.emplace(token, std::move(entry));
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard lock(impl_->mutex);
        auto found = impl_->entries.find(token);
        if (found == impl_->entries.end()) return;
        removed = std::move(found->second);
        impl_->entries.erase(found);
    }
    removed->active.store(false);
}

void NotificationCenter::post(const std::string& name) { impl_->deliver(Notification{name, nullptr}); }

void NotificationCenter::post(const std::string& name, const Json& userInfo) {
    impl_->deliver(Notification{name, std::make_shared<const Json>(userInfo)});
}

ObserverRegistration& ObserverRegistration::operator=(ObserverRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        center_ = other.center_;
        token_ = other.token_;
        other.center_ = nullptr;
        other.token_ = 0;
    }
    return *this;
}

void ObserverRegistration::reset() {
    if (center_) center_->removeObserver(token_);
    center_ = nullptr;
    token_ = 0;
}

}  // namespace base
