#include <mirelunestorage/TypedKey.h>

#include <type_traits>

namespace mirelunestorage {
namespace {

template <class T> struct Unwrapped { using type = T; static constexpr bool optional = false; };
template <class T> struct Unwrapped<std::optional<T>> { using type = T; static constexpr bool optional = true; };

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
        static_assert(std::is_same_v<V, platform::UserDefaults::StringMap>);
        return defaults.stringMap(name);
    }
}

}  // namespace

void TypedKeyBase::reset(platform::UserDefaults& defaults) const { defaults.remove(name_); }

template <class T>
TypedKey<T>::TypedKey(std::string name, T defaultValue) : TypedKeyBase(std::move(name)), default_(std::move(defaultValue)) {
    if constexpr (Unwrapped<T>::optional) {
        if (default_) platform::UserDefaults::registerDefault(this->name(), *default_);
    } else {
        platform::UserDefaults::registerDefault(this->name(), default_);
    }
}

template <class T>
T TypedKey<T>::read(const platform::UserDefaults& defaults) const {
    auto stored = readStored<typename Unwrapped<T>::type>(defaults, name());
    if constexpr (Unwrapped<T>::optional) {
        return stored ? T(std::move(*stored)) : default_;
    } else {
        return stored ? std::move(*stored) : default_;
    }
}

template <class T>
void TypedKey<T>::write(const T& value, platform::UserDefaults& defaults) const {
    if constexpr (Unwrapped<T>::optional) {
        if (value) defaults.setValue(name(), *value);
        else defaults.remove(name());
    } else {
        defaults.setValue(name(), value);
    }
}

template class TypedKey<bool>;
template class TypedKey<std::int64_t>;
template class TypedKey<double>;
template class TypedKey<std::string>;
template class TypedKey<base::Date>;
template class TypedKey<base::Bytes>;
template class TypedKey<std::vector<std::string>>;
template class TypedKey<platform::UserDefaults::BoolMap>;
template class TypedKey<platform::UserDefaults::DoubleMap>;
template class TypedKey<platform::UserDefaults::StringMap>;
template class TypedKey<std::optional<bool>>;
template class TypedKey<std::optional<std::int64_t>>;
template class TypedKey<std::optional<double>>;
template class TypedKey<std::optional<std::string>>;
template class TypedKey<std::optional<base::Date>>;
template class TypedKey<std::optional<base::Bytes>>;
template class TypedKey<std::optional<std::vector<std::string>>>;
template class TypedKey<std::optional<platform::UserDefaults::BoolMap>>;
template class TypedKey<std::optional<platform::UserDefaults::DoubleMap>>;
template class TypedKey<std::optional<platform::UserDefaults::StringMap>>;

}  // namespace mirelunestorage
