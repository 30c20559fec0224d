#include <platform/UserDefaults.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>
#include <platform/StandardPaths.h>

#include <base/JsonCoding.h>
#include <base/Log.h>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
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

// Replaces `file` with `contents` so that a crash at any point leaves the old or the new file.
bool writeAtomically(const std::filesystem::path& file, const std::string& contents) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::string temporary = (file.parent_path() / (file.filename().string() + ".XXXXXX")).string();
    int descriptor = ::mkstemp(temporary.data());  // created 0600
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

    // One flush on the store's own queue, flushDelay after the last change.
    bool dirty = false;
    TimerHandle pendingFlush;
    std::unique_ptr<SerialQueue> writer;
    // Keeps file writes in the order of their snapshots.
    std::mutex fileMutex;

    void load() {
        std::ifstream stream(*file, std::ios::binary);
        if (!stream) return;
        std::ostringstream contents;
        contents << stream.rdbuf();
        base::Json document;
        try {
            document = base::parseJson(contents.str());
        } catch (const base::DecodingError&) {
        }
        if (!document.is_object()) {
            // Keep the unreadable file for the user instead of overwriting it with an empty store.
            std::filesystem::path aside = file->string() + ".unreadable";
            if (::rename(file->c_str(), aside.c_str()) != 0)
                base::log("Could not move aside the unreadable user defaults " + file->string() + ": " + errorText());
            else
                base::log("The user defaults file did not parse; it was kept as " + aside.string());
            return;
        }
        for (const auto& [name, json] : document.items()) {
            if (auto value = decodeValue(json))
                values.emplace(name, std::move(*value));
            else
                foreignEntries.emplace(name, json);
        }
    }

    void writeNow() {
        std::lock_guard fileLock(fileMutex);
        std::map<std::string, base::Json> entries;
        {
            std::lock_guard lock(mutex);
            if (!dirty) return;
            dirty = false;
            entries = foreignEntries;
            for (const auto& [name, value] : values) entries.insert_or_assign(name, encodeValue(value));
        }
        base::Json document = base::Json::object();
        for (auto& [name, json] : entries) document[name] = std::move(json);
        // Text that is not valid UTF-8 is written with replacement characters rather than lost.
        writeAtomically(*file, base::writeJson(document, {.pretty = true}) + "\n");
    }

    // Called with `mutex` held after a change to memory.
    void scheduleFlushLocked() {
        if (!file) return;
        dirty = true;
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

std::unique_ptr<UserDefaults> UserDefaults::inMemory() {
    return std::unique_ptr<UserDefaults>(new UserDefaults(std::make_unique<Impl>()));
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

void UserDefaults::flush() {
    if (impl_->file) impl_->writeNow();
}

}  // namespace platform
