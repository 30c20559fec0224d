#pragma once

#include <mirelunestorage/StorageSnapshot.h>
#include <mirelunestorage/StorageSnapshotError.h>

#include <base/Base64.h>
#include <platform/UserDefaults.h>

#include <cstdint>

namespace mirelunestorage {

// All user settings as one document: capture from the user defaults, apply back, encode and
// decode, and reset to the factory state. An export is capture then encode; an import is
// decode then apply, so a document that does not decode changes nothing.
namespace Storage {

inline constexpr std::int64_t schemaVersion = 3;

// A stored record that no longer decodes is captured as empty or absent.
StorageSnapshot captureSnapshot(const platform::UserDefaults& defaults = platform::UserDefaults::standard());
// Writes every field back to its key, then the favourites. Speech providers of the built-in
// catalogue that the snapshot has no configuration for get one, with the language of the
// document's legacy fields where it names one.
void applySnapshot(const StorageSnapshot& snapshot, platform::UserDefaults& defaults = platform::UserDefaults::standard());

// Compact JSON. Throws StorageSnapshotError::encodingFailed (a number that is not finite).
base::Bytes encodeSnapshot(const StorageSnapshot& snapshot);
// Throws StorageSnapshotError::decodingFailed for bytes that are not such a document.
StorageSnapshot decodeSnapshot(const base::Bytes& data);

// Clears the favourites, the user's settings, the analytics counters and the privacy
// switches, then deletes the voice operation history with its recordings. Main thread only:
// the history store is bound to it.
void resetUserModifiableState(platform::UserDefaults& defaults = platform::UserDefaults::standard());

}  // namespace Storage

}  // namespace mirelunestorage
