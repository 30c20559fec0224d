#pragma once

#include <base/Json.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace base {

struct Notification {
    std::string name;
    std::shared_ptr<const Json> userInfo;  // may be null: a notification without user info
};

// Named in-process notifications. Observers are called on the posting thread, or queued to the
// main thread's event loop when registered with `Delivery::mainThread`. Safe from any thread.
class NotificationCenter {
public:
    enum class Delivery { postingThread, mainThread };
    using Observer = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& defaultCenter();

    Token addObserver(const std::string& name, Observer observer, Delivery delivery = Delivery::postingThread);
    void removeObserver(Token token);
    void post(const std::string& name);
    void post(const std::string& name, const Json& userInfo);

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Removes its observer when destroyed.
class ObserverRegistration {
public:
    ObserverRegistration() = default;
    ObserverRegistration(NotificationCenter& center, NotificationCenter::Token token) : center_(&center), token_(token) {}
    ~ObserverRegistration() { reset(); }
    ObserverRegistration(ObserverRegistration&& other) noexcept { *this = std::move(other); }
    ObserverRegistration& operator=(ObserverRegistration&& other) noexcept;
    void reset();

private:
    NotificationCenter* center_ = nullptr;
    NotificationCenter::Token token_ = 0;
};

}  // namespace base
