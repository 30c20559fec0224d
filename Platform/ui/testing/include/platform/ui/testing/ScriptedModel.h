#pragma once

#include <platform/ui/Notifier.h>

#include <string>
#include <vector>

namespace platform::ui::testing {

// The scripted half of a fake model: the `Values` its members answer from, which script()
// changes before it notifies, as a real model does after a change; and the log of the members
// called, reads included, by name. Main thread.
template <class Values>
class ScriptedModel {
public:
    // Changes the scripted values, then notifies.
    template <class Change>
    void script(Change&& change) {
        change(values_);
        changes_.notify();
    }
    const Values& values() const { return values_; }

    // The members called, in order; the calls other than reads with `writesOnly`.
    std::vector<std::string> calls(bool writesOnly = false) const {
        std::vector<std::string> members;
        for (const auto& call : calls_)
            if (!writesOnly || !call.isRead) members.push_back(call.member);
        return members;
    }
    void clearCalls() { calls_.clear(); }

protected:
    template <class T>
    T read(const char* member, const T& value) const {
        calls_.push_back({member, true});
        return value;
    }
    void called(const char* member) { calls_.push_back({member, false}); }

    Values values_;
    Notifier changes_;

private:
    struct Call {
        std::string member;
        bool isRead;
    };
    mutable std::vector<Call> calls_;
};

}  // namespace platform::ui::testing
