#pragma once

#include <mirelunestorage/TypedKey.h>

#include <string>
#include <vector>

namespace mirelunestorage {

// The favourite language-model ids of one AI provider live under a key named after it.
namespace ModelFavoritesStorage {

// "Mirelune_AIProviders_Favorites_" followed by the provider id, unchanged: the store keeps
// names flat, so no id needs escaping.
std::string key(const std::string& providerID);

// A new key on every call, with the empty list as its registered default.
TypedKey<std::vector<std::string>> defaultsKey(const std::string& providerID);

}  // namespace ModelFavoritesStorage

}  // namespace mirelunestorage
