#pragma once

#include <platform/UserDefaults.h>

#include <optional>
#include <string>

namespace mirelunestorage {

namespace detail {

template <class T> struct Unwrapped { using type = T; static constexpr bool optional = false; };
template <class T> struct Unwrapped<std::optional<T>> { using type = T; static constexpr bool optional = true; };

// The typed read and write of every key.
template <class T>
struct TypedValue {
    // The stored value, or `fallback` when nothing of T's type is stored. A Double also accepts
    // a stored integer.
    static T read(const platform::UserDefaults& defaults, const std::string& name, const T& fallback);
    // Stores the value; writing absent to an optional removes what is stored.
    static void write(platform::UserDefaults& defaults, const std::string& name, const T& value);
};

}  // namespace detail

// The part of a typed key that does not depend on its value type.
class TypedKeyBase {
public:
    const std::string& name() const { return name_; }

    // Removes the stored value, so the next read gives the default again.
    void reset(platform::UserDefaults& defaults = platform::UserDefaults::standard()) const { defaults.remove(name_); }

protected:
    explicit TypedKeyBase(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// A user-defaults key with its value type and default. T is one of Bool, Int, Double, String,
// Date, Data, a list of strings, a map from String to Bool, Double or String, or an optional of
// one of them (whose default is absent).
//
// Making a key with a present default registers that default for its name in the process-wide
// registration domain, so plain reads by name see it from then on.
template <class T>
class TypedKey : public TypedKeyBase {
public:
    using Value = T;

    TypedKey(std::string name, T defaultValue) : TypedKeyBase(std::move(name)), default_(std::move(defaultValue)) {
        if constexpr (detail::Unwrapped<T>::optional) {
            if (default_) platform::UserDefaults::registerDefault(this->name(), *default_);
        } else {
            platform::UserDefaults::registerDefault(this->name(), default_);
        }
    }

    const T& defaultValue() const { return default_; }

    // The stored value, or the default when nothing of the key's type is stored.
    T read(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) const {
        return detail::TypedValue<T>::read(defaults, name(), default_);
    }

    // Stores the value; writing absent to an optional key removes what is stored.
    void write(const T& value, platform::UserDefaults& defaults = platform::UserDefaults::standard()) const {
        detail::TypedValue<T>::write(defaults, name(), value);
    }

private:
    T default_;
};

// The value types a key may have; each has its explicit instantiation in TypedKey.cpp.
namespace detail {
extern template struct TypedValue<bool>;
extern template struct TypedValue<std::int64_t>;
extern template struct TypedValue<double>;
extern template struct TypedValue<std::string>;
extern template struct TypedValue<base::Date>;
extern template struct TypedValue<base::Bytes>;
extern template struct TypedValue<std::vector<std::string>>;
extern template struct TypedValue<platform::UserDefaults::BoolMap>;
extern template struct TypedValue<platform::UserDefaults::DoubleMap>;
extern template struct TypedValue<platform::UserDefaults::StringMap>;
extern template struct TypedValue<std::optional<bool>>;
extern template struct TypedValue<std::optional<std::int64_t>>;
extern template struct TypedValue<std::optional<double>>;
extern template struct TypedValue<std::optional<std::string>>;
extern template struct TypedValue<std::optional<base::Date>>;
extern template struct TypedValue<std::optional<base::Bytes>>;
extern template struct TypedValue<std::optional<std::vector<std::string>>>;
extern template struct TypedValue<std::optional<platform::UserDefaults::BoolMap>>;
extern template struct TypedValue<std::optional<platform::UserDefaults::DoubleMap>>;
extern template struct TypedValue<std::optional<platform::UserDefaults::StringMap>>;
}  // namespace detail

}  // namespace mirelunestorage
