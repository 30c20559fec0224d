/*
 * Reads and writes typed values in the user defaults, with the store's accessor picked from the
 * C++ type at compile time. A read strips any optional wrapper, asks readStored for the bare type
 * and yields the fallback when nothing is stored; a write of an empty optional removes the key.
 * The templates are defined here, so other translation units link against the explicit
 * instantiations at the end.
 */
#include <mirelunestorage/TypedKey.h>

#include <type_traits>

namespace mirelunestorage::detail {
namespace {

template <class V>
std::optional<V> readStored(const platform::UserDefaults& defaults, const std::string& name) {
    if constexpr (std::is_same_v<V, bool>) return defaults.boolValue(name);
    else if constexpr (std::is_same_v<V, std::int64_t>) return defaults.integer(name);
    else if constexpr (std::is_same_v<V, double>) return defaults.doubleValue(name);
    else if constexpr (std::is_same_v<V, std::string>) return defaults.string(name);
    else if constexpr (std::is_same_v<V, base::Date>) return defaults.date(name);
    else if constexpr (std::is_same_v<V, base::Bytes>) return defaults.data(name);
    else if constexpr (std::is_same_v<V, std::vector<std::string>>) return defaults.stringArray(name);
    else if constexpr (std::is_same_v<V, platform::UserDefaults::BoolMap>) return defaults.boolMap(name);
    else if constexpr (std::is_same_v<V, platform::UserDefaults::DoubleMap>) return defaults.doubleMap(name);
    else {
        // The last branch is asserted so that an unsupported type stops the build with a clear
        // cause instead of being taken for a string map.
        static_assert(std::is_same_v<V, platform::UserDefaults::StringMap>);
        return defaults.stringMap(name);
    }
}

}  // namespace

template <class T>
T TypedValue<T>::read(const platform::UserDefaults& defaults, const std::string& name, const T& fallback) {
    auto stored = readStored<typename Unwrapped<T>::type>(defaults, name);
    if constexpr (Unwrapped<T>::optional) {
        // The store has no form for nullopt: a missing key gives the fallback, so nullopt comes
        // back only when the fallback itself is nullopt.
        return stored ? T(std::move(*stored)) : fallback;
    } else {
        return stored ? std::move(*stored) : fallback;
    }
}

template <class T>
void TypedValue<T>::write(platform::UserDefaults& defaults, const std::string& name, const T& value) {
    if constexpr (Unwrapped<T>::optional) {
        if (value) defaults.setValue(name, *value);
        else defaults.remove(name);
    } else {
        defaults.setValue(name, value);
    }
}

// A new value type needs a branch in readStored and an instantiation here, with a second one if
// its optional form is used too.
template struct TypedValue<bool>;
template struct TypedValue<std::int64_t>;
template struct TypedValue<double>;
template struct TypedValue<std::string>;
template struct TypedValue<base::Date>;
template struct TypedValue<base::Bytes>;
template struct TypedValue<std::vector<std::string>>;
template struct TypedValue<platform::UserDefaults::BoolMap>;
template struct TypedValue<platform::UserDefaults::DoubleMap>;
template struct TypedValue<platform::UserDefaults::StringMap>;
template struct TypedValue<std::optional<bool>>;
template struct TypedValue<std::optional<std::int64_t>>;
template struct TypedValue<std::optional<double>>;
template struct TypedValue<std::optional<std::string>>;
template struct TypedValue<std::optional<base::Date>>;
template struct TypedValue<std::optional<base::Bytes>>;
template struct TypedValue<std::optional<std::vector<std::string>>>;
template struct TypedValue<std::optional<platform::UserDefaults::BoolMap>>;
template struct TypedValue<std::optional<platform::UserDefaults::DoubleMap>>;
template struct TypedValue<std::optional<platform::UserDefaults::StringMap>>;

}  // namespace mirelunestorage::detail
