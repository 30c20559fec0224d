#pragma once

#include <base/RawValues.h>

namespace mirelunestorage {

// The six domains of a settings snapshot; the raw values are the document's keys.
enum class StorageDomain { app, keyboard, overlay, sonatra, bindings, favorites };

}  // namespace mirelunestorage

template <>
struct base::RawValues<mirelunestorage::StorageDomain> {
    using enum mirelunestorage::StorageDomain;
    static constexpr base::RawCase<mirelunestorage::StorageDomain> cases[] = {
        {app, "app"}, {keyboard, "keyboard"}, {overlay, "overlay"}, {sonatra, "sonatra"}, {bindings, "bindings"}, {favorites, "favorites"}};
};
