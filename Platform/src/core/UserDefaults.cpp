#include <platform/UserDefaults.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>
#include <platform/StandardPaths.h>

#include <base/JsonCoding.h>
#include <base/Log.h>

#include <algorithm>
#include <limits>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using Value = UserDefaults::Value;

constexpr Duration flushDelay{0.2};

struct RegistrationDomain {
    std::mutex mutex;
    std::map<std::string, Value> values;
};

RegistrationDomain& registrationDomain() {
    static RegistrationDomain domain;
    return domain;
}

std::optional<Value> registeredValue(const std::string& name) {
    auto& domain = registrationDomain();
    std::lock_guard lock(domain.mutex);
    auto found = domain.values.find(name);
    if (found == domain.values.end()) return std::nullopt;
    return found->second;
}

// The file form of one value.
base::Json encodeValue(const Value& value) {
    return std::visit(
        [](const auto& v) -> base::Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, base::Date>) {
                base::Json object = base::Json::object();
                object["$date"] = v.secondsSinceReferenceDate;
                return object;
            } else if constexpr (std::is_same_v<T, base::Bytes>) {
                base::Json object = base::Json::object();
                object["$data"] = base::base64Encode(v);
                return object;
            } else if constexpr (std::is_same_v<T, UserDefaults::BoolMap> || std::is_same_v<T, UserDefaults::DoubleMap> ||
                                 std::is_same_v<T, UserDefaults::StringMap>) {
                base::Json object = base::Json::object();
                for (const auto& [key, element] : v) object[key] = element;
                return object;
            } else {
                return base::Json(v);
            }
        },
        value);
}

template <class Map>
std::optional<Map> decodeMap(const base::Json& json, bool (base::Json::*isKind)() const) {
    Map map;
    for (const auto& [key, element] : json.items()) {
        if (!(element.*isKind)()) return std::nullopt;
        map.emplace(key, element.template get<typename Map::mapped_type>());
    }
    return map;
}

// The value a file entry holds; none when it is not one of the store's types.
std::optional<Value> decodeValue(const base::Json& json) {
    if (json.is_boolean()) return Value{json.get<bool>()};
    if (json.is_number_float()) return Value{json.get<double>()};
    if (json.is_number_unsigned()) {
        auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return Value{static_cast<std::int64_t>(number)};
    }
    if (json.is_number_integer()) return Value{json.get<std::int64_t>()};
    if (json.is_string()) return Value{json.get<std::string>()};
    if (json.is_array()) {
        std::vector<std::string> strings;
        for (const auto& element : json) {
            if (!element.is_string()) return std::nullopt;
            strings.push_back(element.get<std::string>());
        }
        return Value{std::move(strings)};
    }
    if (!json.is_object()) return std::nullopt;
    if (json.size() == 1 && json.contains("$date") && json["$date"].is_number())
        return Value{base::Date{json["$date"].get<double>()}};
    if (json.size() == 1 && json.contains("$data") && json["$data"].is_string()) {
        if (auto bytes = base::base64Decode(json["$data"].get<std::string>())) return Value{std::move(*bytes)};
        return std::nullopt;
    }
    if (json.empty()) return Value{UserDefaults::StringMap{}};
    if (auto map = decodeMap<UserDefaults::BoolMap>(json, &base::Json::is_boolean)) return Value{std::move(*map)};
    if (auto map = decodeMap<UserDefaults::DoubleMap>(json, &base::Json::is_number)) return Value{std::move(*map)};
    if (auto map = decodeMap<UserDefaults::StringMap>(json, &base::Json::is_string)) return Value{std::move(*map)};
    return std::nullopt;
}

std::string errorText() { return std::strerror(errno); }

// A flush writes "defaults.json.XXXXXX.tmp" and renames it over the file; a process killed in
// between leaves that copy of every setting behind.
constexpr const char* temporarySuffix = ".XXXXXX.tmp";

bool isTemporaryCopyName(const std::string& name, const std::string& fileName) {
    const std::string_view suffix = ".tmp";
    if (name.size() != fileName.size() + 1 + 6 + suffix.size() || !name.starts_with(fileName + ".") || !name.ends_with(suffix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(fileName.size() + 1), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

void removeTemporaryCopies(const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
        std::error_code ignored;
        if (item.symlink_status(ignored).type() == std::filesystem::file_type::regular &&
            isTemporaryCopyName(item.path().filename().string(), file.filename().string()))
            std::filesystem::remove(item.path(), ignored);
    }
}

// An unreadable file is renamed "<name>.unreadable-<UTC time>", with a count added when that
// name is taken, so no earlier kept file is ever replaced.
bool keepAside(const std::filesystem::path& file, const std::string& reason) {
    const std::time_t seconds = static_cast<std::time_t>(Scheduler::shared().now().unixSeconds());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string aside = file.string() + ".unreadable-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            base::log("The user defaults file " + file.string() + " could not be read (" + reason + "); it was kept as " + aside);
            return true;
        }
        if (errno != EEXIST) break;
    }
    base::log("Could not move aside the unreadable user defaults " + file.string() + " (" + reason + "): " + errorText() +
              "; they are left as they are and not written");
    return false;
}

// Only a regular file of a sane size is read: a link to a device that never ends (or a FIFO)
// would otherwise take all memory at start-up.
constexpr std::size_t largestFile = 64 * 1024 * 1024;

// The file's bytes; none with `missing` set when there is no file, none with a reason when
// there is one that cannot be read.
std::optional<std::string> readContents(const std::filesystem::path& file, bool& missing, std::string& reason) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        missing = errno == ENOENT;
        reason = errorText();
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        if (contents.size() + static_cast<std::size_t>(count) > largestFile) {
            reason = "larger than 64 MiB";
            ::close(descriptor);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    if (count < 0) reason = errorText();
    ::close(descriptor);
    if (count < 0) return std::nullopt;
    return contents;
}

// Replaces `file` with `contents` so that a crash at any point leaves the old or the new file.
bool writeAtomically(const std::filesystem::path& file, const std::string& contents) {
    std::error_code ignored;
    StandardPaths::createPrivateDirectories(file.parent_path(), ignored);
    std::string temporary = (file.parent_path() / (file.filename().string() + temporarySuffix)).string();
    int descriptor = ::mkstemps(temporary.data(), 4);  // created 0600
    if (descriptor < 0) {
        base::log("Could not write the user defaults to " + file.string() + ": " + errorText());
        return false;
    }
    bool written = ::fchmod(descriptor, 0600) == 0;
    for (std::size_t offset = 0; written && offset < contents.size();) {
        ssize_t count = ::write(descriptor, contents.data() + offset, contents.size() - offset);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) written = false;
        else offset += static_cast<std::size_t>(count);
    }
    written = written && ::fsync(descriptor) == 0;
    written = (::close(descriptor) == 0) && written;
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        base::log("Could not write the user defaults to " + file.string() + ": " + errorText());
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

struct UserDefaults::Impl {
    std::optional<std::filesystem::path> file;

    mutable std::mutex mutex;
    std::map<std::string, Value> values;
    // Entries of the file that are none of the store's types; written back untouched.
    std::map<std::string, base::Json> foreignEntries;
    std::map<ObserverToken, Observer> observers;
    ObserverToken nextObserver = 1;

    // False when an unreadable file could not be moved aside: it must not be written over.
    bool mayWrite = true;

    // One flush on the store's own queue, flushDelay after the last change.
    bool dirty = false;
    std::uint64_t changes = 0;
    TimerHandle pendingFlush;
    std::unique_ptr<SerialQueue> writer;
    // Keeps file writes in the order of their snapshots.
    std::mutex fileMutex;

    void load() {
        removeTemporaryCopies(*file);
        bool missing = false;
        std::string reason;
        auto contents = readContents(*file, missing, reason);
        if (missing || (contents && read(*contents, reason))) return;
        // Only a missing file means no settings: keep any other for the user instead of
        // overwriting it with an empty store.
        mayWrite = keepAside(*file, reason);
    }

    // Takes the values of a file's text; false, with the reason, when it is not a JSON object.
    bool read(std::string_view contents, std::string& reason) {
        base::Json document;
        try {
            document = base::parseJson(contents);
        } catch (const base::DecodingError& error) {
            reason = error.debugDescription();
            return false;
        }
        if (!document.is_object()) {
            reason = "the document is not a JSON object";
            return false;
        }
        for (const auto& [name, json] : document.items()) {
            if (auto value = decodeValue(json))
                values.emplace(name, std::move(*value));
            else
                foreignEntries.emplace(name, json);
        }
        return true;
    }

    // Called with `mutex` held.
    std::string fileTextLocked() const {
        std::map<std::string, base::Json> entries = foreignEntries;
        for (const auto& [name, value] : values) entries.insert_or_assign(name, encodeValue(value));
        base::Json document = base::Json::object();
        for (auto& [name, json] : entries) document[name] = std::move(json);
        // Text that is not valid UTF-8 is written with replacement characters rather than lost.
        return base::writeJson(document, {.pretty = true}) + "\n";
    }

    // True when the file holds the store. A change that fails to reach the file stays pending
    // for the next flush, change or the destruction.
    bool writeNow() {
        std::lock_guard fileLock(fileMutex);
        std::string text;
        std::uint64_t written = 0;
        {
            std::lock_guard lock(mutex);
            if (!dirty) return true;
            if (!mayWrite) return false;
            text = fileTextLocked();
            written = changes;
        }
        if (!writeAtomically(*file, text)) return false;
        std::lock_guard lock(mutex);
        if (changes == written) dirty = false;
        return true;
    }

    // Called with `mutex` held after a change to memory.
    void scheduleFlushLocked() {
        if (!file) return;
        dirty = true;
        ++changes;
        pendingFlush.cancel();
        // The queue is destroyed before the rest of the store and drops what reaches it later.
        pendingFlush = Scheduler::shared().after(flushDelay, [this] { writeNow(); }, writer.get());
    }

    void notify(const std::string& name) {
        std::vector<Observer> toCall;
        {
            std::lock_guard lock(mutex);
            for (const auto& [token, observer] : observers) toCall.push_back(observer);
        }
        for (const auto& observer : toCall) observer(name);
    }

    std::optional<Value> lookup(const std::string& name) const {
        {
            std::lock_guard lock(mutex);
            auto found = values.find(name);
            if (found != values.end()) return found->second;
        }
        return registeredValue(name);
    }

    template <class T>
    std::optional<T> typed(const std::string& name) const {
        auto value = lookup(name);
        if (!value) return std::nullopt;
        if (auto* v = std::get_if<T>(&*value)) return std::move(*v);
        return std::nullopt;
    }

    // An empty object in the file cannot say which map it was; it reads as an empty map of any kind.
    template <class Map>
    std::optional<Map> typedMap(const std::string& name) const {
        auto value = lookup(name);
        if (!value) return std::nullopt;
        if (auto* v = std::get_if<Map>(&*value)) return std::move(*v);
        auto isEmptyMap = [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, BoolMap> || std::is_same_v<T, DoubleMap> || std::is_same_v<T, StringMap>)
                return v.empty();
            return false;
        };
        if (std::visit(isEmptyMap, *value)) return Map{};
        return std::nullopt;
    }

    void set(const std::string& name, Value value) {
        {
            std::lock_guard lock(mutex);
            values.insert_or_assign(name, std::move(value));
            foreignEntries.erase(name);
            scheduleFlushLocked();
        }
        notify(name);
    }
};

UserDefaults::UserDefaults(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

UserDefaults::~UserDefaults() {
    if (!impl_->file) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->pendingFlush.cancel();
    }
    impl_->writer.reset();  // runs a flush already under way, drops one still to come
    impl_->writeNow();
}

UserDefaults& UserDefaults::standard() {
    static std::unique_ptr<UserDefaults> store = atFile(StandardPaths::configHome() / "Mirelune" / "defaults.json");
    return *store;
}

std::unique_ptr<UserDefaults> UserDefaults::atFile(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->load();
    impl->writer = std::make_unique<SerialQueue>("com.mirelune.defaults");
    return std::unique_ptr<UserDefaults>(new UserDefaults(std::move(impl)));
}

std::optional<bool> UserDefaults::boolValue(const std::string& name) const { return impl_->typed<bool>(name); }
std::optional<std::int64_t> UserDefaults::integer(const std::string& name) const { return impl_->typed<std::int64_t>(name); }

std::optional<double> UserDefaults::doubleValue(const std::string& name) const {
    auto value = impl_->lookup(name);
    if (!value) return std::nullopt;
    if (auto* number = std::get_if<double>(&*value)) return *number;
    if (auto* number = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*number);
    return std::nullopt;
}

std::optional<std::string> UserDefaults::string(const std::string& name) const { return impl_->typed<std::string>(name); }
std::optional<base::Date> UserDefaults::date(const std::string& name) const { return impl_->typed<base::Date>(name); }
std::optional<base::Bytes> UserDefaults::data(const std::string& name) const { return impl_->typed<base::Bytes>(name); }

std::optional<std::vector<std::string>> UserDefaults::stringArray(const std::string& name) const {
    return impl_->typed<std::vector<std::string>>(name);
}

std::optional<UserDefaults::BoolMap> UserDefaults::boolMap(const std::string& name) const {
    return impl_->typedMap<BoolMap>(name);
}

std::optional<UserDefaults::DoubleMap> UserDefaults::doubleMap(const std::string& name) const {
    return impl_->typedMap<DoubleMap>(name);
}

std::optional<UserDefaults::StringMap> UserDefaults::stringMap(const std::string& name) const {
    return impl_->typedMap<StringMap>(name);
}

std::optional<UserDefaults::Value> UserDefaults::value(const std::string& name) const { return impl_->lookup(name); }

void UserDefaults::setBool(const std::string& name, bool value) { impl_->set(name, value); }
void UserDefaults::setInteger(const std::string& name, std::int64_t value) { impl_->set(name, value); }
void UserDefaults::setDouble(const std::string& name, double value) { impl_->set(name, value); }
void UserDefaults::setString(const std::string& name, const std::string& value) { impl_->set(name, value); }
void UserDefaults::setDate(const std::string& name, base::Date value) { impl_->set(name, value); }
void UserDefaults::setData(const std::string& name, const base::Bytes& value) { impl_->set(name, value); }
void UserDefaults::setStringArray(const std::string& name, const std::vector<std::string>& value) { impl_->set(name, value); }
void UserDefaults::setBoolMap(const std::string& name, const BoolMap& value) { impl_->set(name, value); }
void UserDefaults::setDoubleMap(const std::string& name, const DoubleMap& value) { impl_->set(name, value); }
void UserDefaults::setStringMap(const std::string& name, const StringMap& value) { impl_->set(name, value); }
void UserDefaults::setValue(const std::string& name, const Value& value) { impl_->set(name, value); }

void UserDefaults::remove(const std::string& name) {
    {
        std::lock_guard lock(impl_->mutex);
        const bool removed = impl_->values.erase(name) + impl_->foreignEntries.erase(name) > 0;
        if (!removed) return;
        impl_->scheduleFlushLocked();
    }
    impl_->notify(name);
}

bool UserDefaults::contains(const std::string& name) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.count(name) != 0 || impl_->foreignEntries.count(name) != 0;
}

std::vector<std::string> UserDefaults::storedNames() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> names;
    for (const auto& [name, value] : impl_->values) names.push_back(name);
    for (const auto& [name, json] : impl_->foreignEntries) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void UserDefaults::registerDefault(const std::string& name, const Value& value) {
    auto& domain = registrationDomain();
    std::lock_guard lock(domain.mutex);
    domain.values.insert_or_assign(name, value);
}

void UserDefaults::unregisterDefaultForTesting(const std::string& name) {
    auto& domain = registrationDomain();
    std::lock_guard lock(domain.mutex);
    domain.values.erase(name);
}

UserDefaults::ObserverToken UserDefaults::addObserver(Observer observer) {
    std::lock_guard lock(impl_->mutex);
    const ObserverToken token = impl_->nextObserver++;
    impl_->observers.emplace(token, std::move(observer));
    return token;
}

void UserDefaults::removeObserver(ObserverToken token) {
    std::lock_guard lock(impl_->mutex);
    impl_->observers.erase(token);
}

bool UserDefaults::flush() { return !impl_->file || impl_->writeNow(); }

std::unique_ptr<UserDefaults> UserDefaults::fromFileContents(std::string_view contents) {
    auto impl = std::make_unique<Impl>();
    std::string reason;
    if (!impl->read(contents, reason)) return nullptr;
    return std::unique_ptr<UserDefaults>(new UserDefaults(std::move(impl)));
}

std::string UserDefaults::fileContents() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fileTextLocked();
}

}  // namespace platform
