#pragma once

#include <platform/UserDefaults.h>

#include <optional>
#include <string>

namespace mirelunestorage {

// The part of a typed key that does not depend on its value type.
class TypedKeyBase {
public:
    const std::string& name() const { return name_; }

    // Removes the stored value, so the next read gives the default again.
    void reset(platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;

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

    TypedKey(std::string name, T defaultValue);

    const T& defaultValue() const { return default_; }

    // The stored value, or the default when nothing of the key's type is stored. A Double key
    // also accepts a stored integer.
    T read(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;

    // Stores the value; writing absent to an optional key removes what is stored.
    void write(const T& value, platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;

private:
    T default_;
};

// The value types a key may have; each has its explicit instantiation in TypedKey.cpp.
extern template class TypedKey<bool>;
extern template class TypedKey<std::int64_t>;
extern template class TypedKey<double>;
extern template class TypedKey<std::string>;
extern template class TypedKey<base::Date>;
extern template class TypedKey<base::Bytes>;
extern template class TypedKey<std::vector<std::string>>;
extern template class TypedKey<platform::UserDefaults::BoolMap>;
extern template class TypedKey<platform::UserDefaults::DoubleMap>;
extern template class TypedKey<platform::UserDefaults::StringMap>;
extern template class TypedKey<std::optional<bool>>;
extern template class TypedKey<std::optional<std::int64_t>>;
extern template class TypedKey<std::optional<double>>;
extern template class TypedKey<std::optional<std::string>>;
extern template class TypedKey<std::optional<base::Date>>;
extern template class TypedKey<std::optional<base::Bytes>>;
extern template class TypedKey<std::optional<std::vector<std::string>>>;
extern template class TypedKey<std::optional<platform::UserDefaults::BoolMap>>;
extern template class TypedKey<std::optional<platform::UserDefaults::DoubleMap>>;
extern template class TypedKey<std::optional<platform::UserDefaults::StringMap>>;

}  // namespace mirelunestorage
