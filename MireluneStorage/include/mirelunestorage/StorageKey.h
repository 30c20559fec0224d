#pragma once

#include <mirelunestorage/StorageCategory.h>
#include <mirelunestorage/StorageDomain.h>
#include <mirelunestorage/TypedKey.h>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace mirelunestorage {

class StorageKeyRow;

// The rows of a key table, in declaration order. Each row adds itself while the table is
// constructed, so a table is one list of rows that can be walked and named member by member.
class StorageKeyList {
public:
    constexpr std::span<const StorageKeyRow* const> rows() const { return {rows_.data(), count_}; }

    constexpr void add(const StorageKeyRow* row) { rows_[count_++] = row; }

private:
    // Room for the rows; a table built at compile time with more fails to compile.
    std::array<const StorageKeyRow*, 128> rows_{};
    std::size_t count_ = 0;
};

// What a row of a key table says about its key whatever its value type.
class StorageKeyRow {
public:
    constexpr std::string_view name() const { return name_; }
    constexpr StorageDomain domain() const { return domain_; }
    // userModifiable keys are those a reset returns to their defaults.
    constexpr StorageCategory category() const { return category_; }
    // The value type as the table writes it: "Bool", "Int", "Double", "String", "Date", "Data",
    // "[String]", "[String: Bool]", "[String: Double]", "[String: String]", "?" after an optional.
    constexpr std::string_view typeName() const { return typeName_; }

    // The default as a plain value; none for an optional key.
    virtual std::optional<platform::UserDefaults::Value> plainDefault() const = 0;

    // Removes the stored value, so the next read gives the default again.
    void reset(platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;
    // A value is stored under the key's name; its registered default does not count.
    bool isStored(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) const;

protected:
    constexpr StorageKeyRow(StorageKeyList& table, std::string_view name, StorageDomain domain, StorageCategory category,
                            std::string_view typeName)
        : name_(name), domain_(domain), category_(category), typeName_(typeName) {
        table.add(this);
    }
    ~StorageKeyRow() = default;

    // A key registers its default for its name on its first use, once for the process, so a
    // key that is only ever used by its plain name never has its default registered.
    void registerDefaultOnce() const;

private:
    std::string_view name_;
    StorageDomain domain_;
    StorageCategory category_;
    std::string_view typeName_;
};

namespace detail {

struct EmptyDefault {};

// How a row writes its default: strings as literals, collections always empty, optionals absent.
template <class T> struct DefaultLiteral { using type = T; };
template <> struct DefaultLiteral<std::string> { using type = std::string_view; };
template <> struct DefaultLiteral<std::vector<std::string>> { using type = EmptyDefault; };
template <class V> struct DefaultLiteral<std::map<std::string, V>> { using type = EmptyDefault; };
template <class T> struct DefaultLiteral<std::optional<T>> { using type = std::nullopt_t; };

template <class T>
constexpr std::string_view plainTypeName() {
    using Defaults = platform::UserDefaults;
    if constexpr (std::is_same_v<T, bool>) return "Bool";
    else if constexpr (std::is_same_v<T, std::int64_t>) return "Int";
    else if constexpr (std::is_same_v<T, double>) return "Double";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else if constexpr (std::is_same_v<T, base::Date>) return "Date";
    else if constexpr (std::is_same_v<T, base::Bytes>) return "Data";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>) return "[String]";
    else if constexpr (std::is_same_v<T, Defaults::BoolMap>) return "[String: Bool]";
    else if constexpr (std::is_same_v<T, Defaults::DoubleMap>) return "[String: Double]";
    else {
        static_assert(std::is_same_v<T, Defaults::StringMap>);
        return "[String: String]";
    }
}

template <class T>
struct TypeName {
    static constexpr std::string_view value = plainTypeName<T>();
};

template <class T>
struct TypeName<std::optional<T>> {
    static constexpr auto characters = [] {
        constexpr std::string_view plain = plainTypeName<T>();
        std::array<char, plain.size() + 1> spelled{};
        for (std::size_t index = 0; index < plain.size(); ++index) spelled[index] = plain[index];
        spelled[plain.size()] = '?';
        return spelled;
    }();
    static constexpr std::string_view value{characters.data(), characters.size()};
};

}  // namespace detail

// One row of a key table: a user-defaults key of a fixed name with its value type, default,
// domain and category. Reads and writes are those of TypedKey.
template <class T>
class StorageKey final : public StorageKeyRow {
public:
    using Value = T;

    constexpr StorageKey(StorageKeyList& table, std::string_view name, typename detail::DefaultLiteral<T>::type defaultValue,
                         StorageDomain domain, StorageCategory category)
        : StorageKeyRow(table, name, domain, category, detail::TypeName<T>::value), default_(defaultValue) {}

    T defaultValue() const {
        if constexpr (std::is_same_v<typename detail::DefaultLiteral<T>::type, detail::EmptyDefault>)
            return T{};
        else
            return T(default_);
    }

    T read(const platform::UserDefaults& defaults = platform::UserDefaults::standard()) const {
        registerDefaultOnce();
        return detail::TypedValue<T>::read(defaults, std::string(name()), defaultValue());
    }

    void write(const T& value, platform::UserDefaults& defaults = platform::UserDefaults::standard()) const {
        registerDefaultOnce();
        detail::TypedValue<T>::write(defaults, std::string(name()), value);
    }

    std::optional<platform::UserDefaults::Value> plainDefault() const override {
        using Literal = typename detail::DefaultLiteral<T>::type;
        if constexpr (std::is_same_v<Literal, std::nullopt_t>)
            return std::nullopt;
        else if constexpr (std::is_same_v<Literal, detail::EmptyDefault>)
            return std::optional<platform::UserDefaults::Value>(std::in_place, std::in_place_type<T>);
        else
            return std::optional<platform::UserDefaults::Value>(std::in_place, std::in_place_type<T>, default_);
    }

private:
    typename detail::DefaultLiteral<T>::type default_;
};

}  // namespace mirelunestorage
