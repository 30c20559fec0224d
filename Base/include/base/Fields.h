#pragma once

// A record's fields, written once; its JSON coders and its hash are derived from the list.
//
// List a record's members in declaration order, in the record's header, beside the record:
//
//   struct Header {
//       std::string name;
//       std::optional<std::string> value;
//       bool isSecret = false;
//       friend bool operator==(const Header&, const Header&) = default;
//   };
//
//   template <> struct base::Fields<Header> {
//       using R = Header;
//       static constexpr std::tuple list{
//           Field{"name", &R::name},
//           Field{"value", &R::value},
//           Field{"isSecret", &R::isSecret},
//       };
//   };
//
// Where <base/JsonCoding.h> is included, base::encode/base::decode, `Json json = header` and
// `json.get<Header>()` now code it: an object of those keys in list order, a std::optional
// member an optional key, every other member a required one. std::hash<Header> and
// base::hashValue(header) come from the same list. A record with rules of its own (legacy
// keys, defaults for missing keys) declares `to_json`/`from_json` beside it and writes them
// by hand, calling base::encodeFields/decodeFields for its regular fields.
//
// An enumeration with payload is a record whose one member `value` is a std::variant. Its
// companion names the cases in variant order; each case's payload is the case type's own
// field list (a case type without members needs none):
//
//   struct UnloadPolicy {
//       struct Never { friend bool operator==(const Never&, const Never&) = default; };
//       struct AfterIdle { double seconds = 0; friend bool operator==(...) = default; };
//       std::variant<Never, AfterIdle> value;
//   };
//   template <> struct base::Cases<UnloadPolicy> {
//       static constexpr std::string_view names[] = {"never", "afterIdle"};
//   };
//   template <> struct base::Fields<UnloadPolicy::AfterIdle> {
//       static constexpr std::tuple list{Field{"seconds", &UnloadPolicy::AfterIdle::seconds}};
//   };
//
// coded as {"afterIdle": {"seconds": 30}} (base::encodeCases/decodeCases). Where every case's
// payload is one unlabelled value, `static constexpr bool unlabelled = true;` in the companion
// writes it as {"caseName": {"_0": value}}.
#include <base/HashFeed.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

template <class T, class M>
struct Field {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
Field(const char*, M T::*) -> Field<T, M>;

// Specialise with `static constexpr std::tuple list{Field{...}, ...};` in declaration order.
template <class T>
struct Fields;

template <class T>
concept HasFields = requires { Fields<T>::list; };

// Calls `visit(field)` for each entry of T's list, in order.
template <HasFields T, class Visit>
constexpr void forEachField(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, Fields<T>::list);
}

// Specialise with `static constexpr std::string_view names[] = {...};` in variant order.
template <class T>
struct Cases;

template <class T>
concept HasCases = requires(const T& value) {
    Cases<T>::names;
    value.value.index();
};

template <HasCases T>
using CaseVariant = decltype(T::value);

template <HasCases T>
constexpr bool namesEveryCase() {
    return std::extent_v<decltype(Cases<T>::names)> == std::variant_size_v<CaseVariant<T>>;
}

template <class T>
constexpr bool unlabelledCases() {
    if constexpr (requires { Cases<T>::unlabelled; })
        return Cases<T>::unlabelled;
    else
        return false;
}

namespace detail {

inline constexpr std::size_t noField = static_cast<std::size_t>(-1);

// The index in From's list of the field named as entry `index` of To's list, or noField.
template <class To, class From, std::size_t index>
constexpr std::size_t sameNamedField() {
    constexpr std::string_view name = std::get<index>(Fields<To>::list).name;
    std::size_t found = noField;
    std::size_t position = 0;
    std::apply([&](const auto&... field) { ((found = (found == noField && field.name == name) ? position : found, ++position), ...); },
               Fields<From>::list);
    return found;
}

}  // namespace detail

// Assigns every field of `to` from the field of `from` that has its name in the lists; such
// fields must have the same type. The others are left to the caller's own rules.
template <HasFields To, HasFields From>
void assignSameNamedFields(To& to, const From& from) {
    [&]<std::size_t... index>(std::index_sequence<index...>) {
        auto assign = [&]<std::size_t targetIndex>(std::integral_constant<std::size_t, targetIndex>) {
            constexpr std::size_t sourceIndex = detail::sameNamedField<To, From, targetIndex>();
            if constexpr (sourceIndex != detail::noField) {
                auto& target = to.*std::get<targetIndex>(Fields<To>::list).member;
                const auto& source = from.*std::get<sourceIndex>(Fields<From>::list).member;
                static_assert(std::is_same_v<std::remove_cvref_t<decltype(target)>, std::remove_cvref_t<decltype(source)>>,
                              "fields of one name must have one type");
                target = source;
            }
        };
        (assign(std::integral_constant<std::size_t, index>{}), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Fields<To>::list)>>>{});
}

template <class T>
    requires HasFields<T> || HasCases<T>
std::size_t hashValue(const T& value) {
    HashFeed feed;
    if constexpr (HasFields<T>) {
        forEachField<T>([&](const auto& field) { feed << value.*field.member; });
    } else {
        static_assert(namesEveryCase<T>(), "Cases<T>::names must name every case in variant order");
        feed << value.value;
    }
    return feed.value();
}

}  // namespace base

template <class T>
    requires base::HasFields<T> || base::HasCases<T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const noexcept { return base::hashValue(value); }
};
