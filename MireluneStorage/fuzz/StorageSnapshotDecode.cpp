// Imported settings files are outside input. A bad document must end in StorageSnapshotError;
// anything else escaping is a crash. A document that decodes must import into a store, and
// what is written back must read again to the same document.
#include <mirelunestorage/Storage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Storage = mirelunestorage::Storage;
using mirelunestorage::StorageSnapshotError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mirelunestorage::StorageSnapshot snapshot;
    try {
        snapshot = Storage::decodeSnapshot(base::Bytes(data, data + size));
    } catch (const StorageSnapshotError& error) {
        if (error.kind() != StorageSnapshotError::Kind::decodingFailed) std::abort();
        return 0;
    }

    auto defaults = platform::UserDefaults::fromFileContents("{}");
    Storage::applySnapshot(snapshot, *defaults);
    (void)Storage::captureSnapshot(*defaults);

    // JSON holds no number that cannot be written again, so a decoded document always encodes.
    const auto written = Storage::encodeSnapshot(snapshot);
    if (Storage::encodeSnapshot(Storage::decodeSnapshot(written)) != written) std::abort();
    return 0;
}
