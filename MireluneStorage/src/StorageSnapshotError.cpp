/*
 * Turns a failure kind and a detail text into a base error whose message is a prefix picked by the
 * kind followed by the detail, and keeps both inputs beside it.
 */
#include <mirelunestorage/StorageSnapshotError.h>

namespace mirelunestorage {
namespace {

std::string description(StorageSnapshotError::Kind kind, const std::string& text) {
    return (kind == StorageSnapshotError::Kind::encodingFailed ? "Failed to encode storage snapshot: "
                                                                : "Failed to decode storage snapshot: ") +
           text;
}

}  // namespace

StorageSnapshotError::StorageSnapshotError(Kind kind, const std::string& text)
    : base::Error("MireluneStorage.StorageSnapshotError", static_cast<int>(kind), description(kind, text)), kind_(kind), text_(text) {}

}  // namespace mirelunestorage
