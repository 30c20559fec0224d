#pragma once

#include <base/Base64.h>
#include <base/Date.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The standard user defaults: named values of a few types, a process-wide registration domain,
// change observers. Safe from any thread.
//
// The file store keeps one JSON object in $XDG_CONFIG_HOME/Mirelune/defaults.json (mode 0600):
// Bool, numbers, strings, arrays and objects as native JSON (integers without a fraction,
// doubles with one), a Date as {"$date": seconds since 2001}, Data as {"$data": Base64}.
// A write changes memory at once and schedules one coalesced flush, through
// platform::Scheduler, on the store's own serial queue 200 ms after the last change; flush()
// and destruction write at once (temporary file "defaults.json.XXXXXX.tmp", fsync, rename);
// such copies that a killed process left are removed when the store opens. The queue needs
// the application object, so atFile() throws base::Error before it exists. A file that is there
// but cannot be read or does not parse is renamed "defaults.json.unreadable-<UTC time>" (never
// over an earlier one), a line is logged and the store starts empty; were the rename to fail,
// the store would never write the file.
class UserDefaults {
public:
    using StringMap = std::map<std::string, std::string>;
    using BoolMap = std::map<std::string, bool>;
    using DoubleMap = std::map<std::string, double>;
    using Value = std::variant<bool, std::int64_t, double, std::string, base::Date, base::Bytes,
                               std::vector<std::string>, BoolMap, DoubleMap, StringMap>;
    using ObserverToken = std::uint64_t;
    using Observer = std::function<void(const std::string& name)>;

    // The file store of the user's config home, as it is at the first call.
    static UserDefaults& standard();
    // A store backed by `file`.
    static std::unique_ptr<UserDefaults> atFile(const std::filesystem::path& file);

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Typed reads: the stored value, else the registered one; none when neither exists or the
    // value has another type. A Double read also accepts a stored integer.
    std::optional<bool> boolValue(const std::string& name) const;
    std::optional<std::int64_t> integer(const std::string& name) const;
    std::optional<double> doubleValue(const std::string& name) const;
    std::optional<std::string> string(const std::string& name) const;
    std::optional<base::Date> date(const std::string& name) const;
    std::optional<base::Bytes> data(const std::string& name) const;
    std::optional<std::vector<std::string>> stringArray(const std::string& name) const;
    std::optional<BoolMap> boolMap(const std::string& name) const;
    std::optional<DoubleMap> doubleMap(const std::string& name) const;
    std::optional<StringMap> stringMap(const std::string& name) const;
    std::optional<Value> value(const std::string& name) const;

    void setBool(const std::string& name, bool value);
    void setInteger(const std::string& name, std::int64_t value);
    void setDouble(const std::string& name, double value);
    void setString(const std::string& name, const std::string& value);
    void setDate(const std::string& name, base::Date value);
    void setData(const std::string& name, const base::Bytes& value);
    void setStringArray(const std::string& name, const std::vector<std::string>& value);
    void setBoolMap(const std::string& name, const BoolMap& value);
    void setDoubleMap(const std::string& name, const DoubleMap& value);
    void setStringMap(const std::string& name, const StringMap& value);
    void setValue(const std::string& name, const Value& value);
    void remove(const std::string& name);

    // A value is stored under that literal name; the registration domain does not count.
    bool contains(const std::string& name) const;
    std::vector<std::string> storedNames() const;

    // The registration domain is shared by every store of the process.
    static void registerDefault(const std::string& name, const Value& value);
    static void unregisterDefaultForTesting(const std::string& name);

    // Called on the writing thread after each change, with the changed name.
    ObserverToken addObserver(Observer observer);
    void removeObserver(ObserverToken token);

    // Writes pending changes now (file store); returns when they are on disk, true when the
    // file holds the store. After a failure the changes stay pending and are tried again at
    // the next flush, change or the destruction.
    bool flush();

    // The file store's reading and writing without a file, to try them on any bytes: a store in
    // memory holding what a file with `contents` gives, or none when such a file would be kept
    // aside; and the text a flush of this store writes.
    static std::unique_ptr<UserDefaults> fromFileContents(std::string_view contents);
    std::string fileContents() const;

private:
    struct Impl;
    explicit UserDefaults(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
