#pragma once

#include <platform/LoginItem.h>

#include <base/Error.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A login item whose status is scripted. A call with a scripted failure throws base::Error with
// it and changes nothing; otherwise registering makes the status enabled and unregistering
// notRegistered. Every call is recorded ("register", "unregister", "status"). Main thread.
class ScriptedLoginItem final : public LoginItem {
public:
    mutable LoginItemStatus currentStatus = LoginItemStatus::notRegistered;
    std::optional<std::string> registerFailure;
    std::optional<std::string> unregisterFailure;
    mutable std::vector<std::string> calls;

    void registerItem() const override {
        calls.push_back("register");
        if (registerFailure) throw base::Error("LoginItem", 1, *registerFailure);
        currentStatus = LoginItemStatus::enabled;
    }
    void unregisterItem() const override {
        calls.push_back("unregister");
        if (unregisterFailure) throw base::Error("LoginItem", 1, *unregisterFailure);
        currentStatus = LoginItemStatus::notRegistered;
    }
    LoginItemStatus status() const override {
        calls.push_back("status");
        return currentStatus;
    }
};

// Installs `item` as the program's login item for the scope.
class ScopedLoginItem {
public:
    explicit ScopedLoginItem(std::shared_ptr<const LoginItem> item) { LoginItem::setMainApp(std::move(item)); }
    ~ScopedLoginItem() { LoginItem::setMainApp(nullptr); }
    ScopedLoginItem(const ScopedLoginItem&) = delete;
    ScopedLoginItem& operator=(const ScopedLoginItem&) = delete;
};

}  // namespace platform::testing
