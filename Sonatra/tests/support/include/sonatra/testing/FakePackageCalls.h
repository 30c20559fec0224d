#pragma once

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// One call a fake engine package received.
struct FakePackageCall {
    std::string name;
    base::Json arguments;
    bool blocking = false;  // a blocking call, as opposed to an awaited one or a stream
    bool onMainThread = false;
};

// What a fake package was asked, in order. Safe from any thread.
class FakePackageCalls {
public:
    void record(std::string name, base::Json arguments, bool blocking);
    std::vector<FakePackageCall> all() const;
    std::vector<FakePackageCall> named(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::vector<FakePackageCall> calls_;
};

// The fakes' own failures: a folder that holds no script, or a scripted error.
class FakePackageError : public base::Error {
public:
    explicit FakePackageError(const std::string& message) : base::Error("FakePackageError", 1, message) {}
};

// The JSON document `name` of a fake package's folder; a FakePackageError when it is not there.
base::Json readPackageDocument(const std::filesystem::path& folder, const std::string& name);

// A recorded argument that may be absent: its text, or null.
inline base::Json optionalText(const std::optional<std::string>& text) { return text ? base::Json(*text) : base::Json(nullptr); }

}  // namespace sonatra::testing
