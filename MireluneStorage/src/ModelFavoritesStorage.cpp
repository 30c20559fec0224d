/*
 * Gives each provider its own stored list of strings, under a name ending in its id, empty until
 * written.
 */
#include <mirelunestorage/ModelFavoritesStorage.h>

namespace mirelunestorage {

std::string ModelFavoritesStorage::key(const std::string& providerID) { return "Mirelune_AIProviders_Favorites_" + providerID; }

TypedKey<std::vector<std::string>> ModelFavoritesStorage::defaultsKey(const std::string& providerID) {
    return TypedKey<std::vector<std::string>>(key(providerID), {});
}

}  // namespace mirelunestorage
