#pragma once

#include <base/RawValues.h>

namespace mirelunestorage {

// Whether a key is part of the user-modifiable state, which a reset returns to its defaults, or
// state the system keeps through a reset.
enum class StorageCategory { userModifiable, systemState };

}  // namespace mirelunestorage

template <>
struct base::RawValues<mirelunestorage::StorageCategory> {
    using enum mirelunestorage::StorageCategory;
    static constexpr base::RawCase<mirelunestorage::StorageCategory> cases[] = {
        {userModifiable, "userModifiable"}, {systemState, "systemState"}};
};
