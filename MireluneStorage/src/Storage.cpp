#include <mirelunestorage/Storage.h>

#include <mirelunestorage/ModelFavoritesStorage.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <keelbase/languages/ASRLanguageSelection.h>
#include <keelbase/settings/SonatraDefaults.h>
#include <keelbase/settings/SonatraSettings.h>

#include "StoredJSON.h"

#include <base/JsonCoding.h>
#include <platform/Clock.h>

#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

namespace mirelunestorage {
namespace {

using Defaults = platform::UserDefaults;
using Favorites = std::map<std::string, std::vector<std::string>>;
using ModelConfigurations = std::map<std::string, keelbase::TranscriptionModelConfiguration>;

// The favourite lists are not indexed anywhere: they are found under the ids and the template
// ids of the stored AI provider configurations, each id once, in stored order.
std::vector<std::string> favoriteProviderIDs(const Defaults& defaults) {
    auto configurations = storedjson::decodeOr<std::vector<keelbase::AIProviderConfiguration>>(
        StorageKeys.aiProviderConfigurations.read(defaults), {});
    std::vector<std::string> ids;
    std::set<std::string> seen;
    auto add = [&](const std::string& id) {
        if (seen.insert(id).second) ids.push_back(id);
    };
    for (const auto& configuration : configurations) add(configuration.id);
    for (const auto& configuration : configurations) add(configuration.providerID);
    return ids;
}

Favorites captureFavorites(const Defaults& defaults) {
    Favorites favorites;
    for (const auto& id : favoriteProviderIDs(defaults)) {
        auto models = ModelFavoritesStorage::defaultsKey(id).read(defaults);
        if (!models.empty()) favorites[id] = std::move(models);
    }
    return favorites;
}

void resetAllFavorites(Defaults& defaults) {
    for (const auto& id : favoriteProviderIDs(defaults)) ModelFavoritesStorage::defaultsKey(id).reset(defaults);
}

void applyFavorites(const Favorites& favorites, Defaults& defaults) {
    resetAllFavorites(defaults);
    for (const auto& [id, models] : favorites) ModelFavoritesStorage::defaultsKey(id).write(models, defaults);
}

// Every catalogue provider without a configuration in the snapshot gets its default one, with
// the language that a document from before per-provider configurations recorded for it.
ModelConfigurations migratedModelConfigurations(const StorageSnapshot::SonatraDomain& domain) {
    ModelConfigurations configurations = domain.modelConfigurations;
    const auto defaultSettings = keelbase::SonatraSettings::defaultSettings();
    for (const auto& descriptor : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (configurations.contains(descriptor.id)) continue;
        auto configuration = defaultSettings.configuration(descriptor);

        std::optional<std::string> legacyCode;
        if (domain.legacyLanguageEnabledByProvider) {
            auto entry = domain.legacyLanguageEnabledByProvider->find(descriptor.id);
            if (entry != domain.legacyLanguageEnabledByProvider->end()) legacyCode = entry->second;
        }
        if (!legacyCode && descriptor.id == domain.selectedTranscriptionModel) legacyCode = domain.legacySelectedTranscriptionLanguage;
        if (legacyCode && !legacyCode->empty()) configuration.languageSelection = keelbase::ASRLanguageSelection({*legacyCode});

        configurations.emplace(descriptor.id, std::move(configuration));
    }
    return configurations;
}

// How a snapshot member meets its key: a member of the key's type is copied; an optional
// member over a plain key is always captured and applied only when present, as older documents
// may lack it; any other member is a record kept as its JSON bytes, captured as empty or absent
// when they do not decode and cleared when it cannot be encoded.
template <class M, class K>
void capture(M& member, const StorageKey<K>& key, const Defaults& defaults) {
    if constexpr (std::is_same_v<M, K> || std::is_same_v<M, std::optional<K>>) {
        member = key.read(defaults);
    } else if constexpr (base::detail::IsOptional<M>::value) {
        member = storedjson::decode<typename M::value_type>(key.read(defaults));
    } else {
        member = storedjson::decodeOr<M>(key.read(defaults), {});
    }
}

template <class M, class K>
void apply(const M& member, const StorageKey<K>& key, Defaults& defaults) {
    if constexpr (std::is_same_v<M, K>) {
        key.write(member, defaults);
    } else if constexpr (std::is_same_v<M, std::optional<K>>) {
        if (member) key.write(*member, defaults);
    } else {
        key.write(storedjson::encode(member), defaults);
    }
}

// The five domains that sit over keys, in snapshot order.
template <class Snapshot, class Visit>
void forEachKeyedDomain(Snapshot& snapshot, Visit&& visit) {
    visit(snapshot.app);
    visit(snapshot.keyboard);
    visit(snapshot.overlay);
    visit(snapshot.sonatra);
    visit(snapshot.bindings);
}

}  // namespace

StorageSnapshot Storage::captureSnapshot(const Defaults& defaults) {
    StorageSnapshot snapshot;
    forEachKeyedDomain(snapshot, [&]<class Domain>(Domain& domain) {
        base::forEachField<Domain>([&](const auto& field) { capture(domain.*field.member, *field.key, defaults); });
    });
    snapshot.favorites = captureFavorites(defaults);
    snapshot.createdAt = platform::Clock::shared().now();
    snapshot.schemaVersion = schemaVersion;
    return snapshot;
}

void Storage::applySnapshot(const StorageSnapshot& snapshot, Defaults& defaults) {
    StorageSnapshot applied = snapshot;
    applied.sonatra.modelConfigurations = migratedModelConfigurations(snapshot.sonatra);
    forEachKeyedDomain(std::as_const(applied), [&]<class Domain>(const Domain& domain) {
        base::forEachField<Domain>([&](const auto& field) { apply(domain.*field.member, *field.key, defaults); });
    });
    // Last: the favourites are found through the configurations just written.
    applyFavorites(snapshot.favorites, defaults);
}

base::Bytes Storage::encodeSnapshot(const StorageSnapshot& snapshot) {
    try {
        return storedjson::bytesOf(base::writeJson(base::encode(snapshot)));
    } catch (const base::Error& error) {
        throw StorageSnapshotError::encodingFailed(error.what());
    }
}

StorageSnapshot Storage::decodeSnapshot(const base::Bytes& data) {
    try {
        return base::decode<StorageSnapshot>(base::parseJson(storedjson::textOf(data)));
    } catch (const base::DecodingError& error) {
        throw StorageSnapshotError::decodingFailed(error.what());
    }
}

void Storage::resetUserModifiableState(Defaults& defaults) {
    // While the configurations are still stored: they name the favourite lists.
    resetAllFavorites(defaults);
    for (const auto* key : StorageKeys.rows())
        if (key->category() == StorageCategory::userModifiable) key->reset(defaults);

    try {
        VoiceOperationHistoryStore store(StoragePaths::voiceOperationHistoryStoreURL(), defaults);
        store.deleteAll();
    } catch (const base::Error&) {
        // A history that cannot be opened is left as it is.
    }
}

}  // namespace mirelunestorage
