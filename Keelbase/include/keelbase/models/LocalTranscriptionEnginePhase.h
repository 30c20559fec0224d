/*
 * Describes the most recent loading event as a tagged union: nothing loaded, or a load that
 * started, completed or failed. Each loading case carries the model ID, and a failure adds its
 * message. One object holds a single event, so a new phase replaces the previous one and keeps no
 * trace of it. The specialisations below supply case names and payload fields.
 */
#pragma once

#include <base/Fields.h>

#include <cstddef>
#include <string>
#include <variant>

namespace keelbase {

// The latest loading event of the on-device engine store.
struct LocalTranscriptionEnginePhase {
    struct Unloaded {
        friend bool operator==(const Unloaded&, const Unloaded&) = default;
    };
    struct LoadingStarted {
        std::string modelID;
        friend bool operator==(const LoadingStarted&, const LoadingStarted&) = default;
    };
    // Has the same payload as LoadingStarted but is its own type, so loadingStarted("a") and
    // loadingCompleted("a") compare unequal.
    struct LoadingCompleted {
        std::string modelID;
        friend bool operator==(const LoadingCompleted&, const LoadingCompleted&) = default;
    };
    struct LoadingFailed {
        std::string modelID;
        std::string message;
        friend bool operator==(const LoadingFailed&, const LoadingFailed&) = default;
    };

    // Unloaded comes first, which makes it the state of a default-constructed phase.
    std::variant<Unloaded, LoadingStarted, LoadingCompleted, LoadingFailed> value;

    static LocalTranscriptionEnginePhase unloaded() { return {Unloaded{}}; }
    static LocalTranscriptionEnginePhase loadingStarted(std::string modelID) { return {LoadingStarted{std::move(modelID)}}; }
    static LocalTranscriptionEnginePhase loadingCompleted(std::string modelID) { return {LoadingCompleted{std::move(modelID)}}; }
    // Both parameters are strings, so swapping them compiles and would put the message in modelID.
    static LocalTranscriptionEnginePhase loadingFailed(std::string modelID, std::string message) {
        return {LoadingFailed{std::move(modelID), std::move(message)}};
    }

    friend bool operator==(const LocalTranscriptionEnginePhase&, const LocalTranscriptionEnginePhase&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::LocalTranscriptionEnginePhase> {
    // Keep in step with the variant's alternatives, since only the position pairs a name with its
    // case.
    static constexpr std::string_view names[] = {"unloaded", "loadingStarted", "loadingCompleted", "loadingFailed"};
};

template <>
struct base::Fields<keelbase::LocalTranscriptionEnginePhase::LoadingStarted> {
    using R = keelbase::LocalTranscriptionEnginePhase::LoadingStarted;
    static constexpr std::tuple list{Field{"modelID", &R::modelID}};
};

template <>
struct base::Fields<keelbase::LocalTranscriptionEnginePhase::LoadingCompleted> {
    using R = keelbase::LocalTranscriptionEnginePhase::LoadingCompleted;
    static constexpr std::tuple list{Field{"modelID", &R::modelID}};
};

template <>
struct base::Fields<keelbase::LocalTranscriptionEnginePhase::LoadingFailed> {
    using R = keelbase::LocalTranscriptionEnginePhase::LoadingFailed;
    static constexpr std::tuple list{
        Field{"modelID", &R::modelID},
        Field{"message", &R::message},
    };
};
