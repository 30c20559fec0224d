#pragma once

#include <base/RawValues.h>

namespace mirelunestorage {

// Whether stored state is the user's own choice or state the system keeps for itself.
enum class StorageCategory { userModifiable, systemState };

}  // namespace mirelunestorage

template <>
struct base::RawValues<mirelunestorage::StorageCategory> {
    using enum mirelunestorage::StorageCategory;
    static constexpr base::RawCase<mirelunestorage::StorageCategory> cases[] = {
        {userModifiable, "userModifiable"}, {systemState, "systemState"}};
};
