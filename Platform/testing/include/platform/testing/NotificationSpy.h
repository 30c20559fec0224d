#pragma once

#include <base/NotificationCenter.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// Records the posts of some notification names on the default centre, with what `snapshot`
// reads at the moment of each post (so a test sees that a value was stored before it was
// announced).
class NotificationSpy {
public:
    explicit NotificationSpy(std::vector<std::string> names, std::function<std::string()> snapshot = {}) : snapshot_(std::move(snapshot)) {
        auto& center = base::NotificationCenter::defaultCenter();
        for (const std::string& name : names)
            registrations_.emplace_back(center, center.addObserver(name, [this, name](const base::Notification&) {
                posts.push_back(snapshot_ ? name + " " + snapshot_() : name);
            }));
    }

    std::vector<std::string> posts;

private:
    std::function<std::string()> snapshot_;
    std::vector<base::ObserverRegistration> registrations_;
};

}  // namespace platform::testing
