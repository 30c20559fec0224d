/*
 * Holds the current stage of a voice request as one variant, where each alternative carries its
 * own data. Recording, Transcribing and Processing hold the request id and the
 * VoiceCapturePurpose; the automation stages keep only the id, Idle holds nothing and Failed adds
 * a message. Static functions build the stages and is() tests for one. Nothing here enforces an
 * order of stages; the code that assigns the value decides what follows.
 */
#pragma once

#include <keelbase/presentation/VoiceCapturePurpose.h>

#include <base/Fields.h>
#include <base/UUID.h>

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace keelbase {

// The stage a voice request is in. `requestID` names the request from the moment it is armed.
struct VoiceCaptureStage {
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // Has the same members as Transcribing and Processing, yet stays a type of its own: the
    // variant tells stages apart by type, so a Recording and a Transcribing stage with equal id
    // and purpose compare unequal.
    struct Recording {
        base::UUID requestID;
        VoiceCapturePurpose purpose;
        friend bool operator==(const Recording&, const Recording&) = default;
    };
    struct Transcribing {
        base::UUID requestID;
        VoiceCapturePurpose purpose;
        friend bool operator==(const Transcribing&, const Transcribing&) = default;
    };
    struct Processing {
        base::UUID requestID;
        VoiceCapturePurpose purpose;
        friend bool operator==(const Processing&, const Processing&) = default;
    };
    // The automation stages do not carry the purpose, so code that still needs it has to keep it
    // from an earlier stage.
    struct AwaitingAutomationConfirmation {
        base::UUID requestID;
        friend bool operator==(const AwaitingAutomationConfirmation&, const AwaitingAutomationConfirmation&) = default;
    };
    struct AutomationRunning {
        base::UUID requestID;
        friend bool operator==(const AutomationRunning&, const AutomationRunning&) = default;
    };
    struct AutomationCompleted {
        base::UUID requestID;
        friend bool operator==(const AutomationCompleted&, const AutomationCompleted&) = default;
    };
    struct Failed {
        std::optional<base::UUID> requestID;  // absent when the failure belongs to no request
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    // Idle comes first and is therefore what a default-constructed stage holds. The order also has
    // to match the names in base::Cases below.
    std::variant<Idle, Recording, Transcribing, Processing, AwaitingAutomationConfirmation, AutomationRunning, AutomationCompleted,
                 Failed>
        value;

    static VoiceCaptureStage idle() { return {Idle{}}; }
    // The purpose is taken by value and then moved, so a prompt id string inside it is not copied
    // a second time.
    static VoiceCaptureStage recording(base::UUID requestID, VoiceCapturePurpose purpose) { return {Recording{requestID, std::move(purpose)}}; }
    static VoiceCaptureStage transcribing(base::UUID requestID, VoiceCapturePurpose purpose) {
        return {Transcribing{requestID, std::move(purpose)}};
    }
    static VoiceCaptureStage processing(base::UUID requestID, VoiceCapturePurpose purpose) {
        return {Processing{requestID, std::move(purpose)}};
    }
    static VoiceCaptureStage awaitingAutomationConfirmation(base::UUID requestID) { return {AwaitingAutomationConfirmation{requestID}}; }
    static VoiceCaptureStage automationRunning(base::UUID requestID) { return {AutomationRunning{requestID}}; }
    static VoiceCaptureStage automationCompleted(base::UUID requestID) { return {AutomationCompleted{requestID}}; }
    // requestID has no default, so a caller without a request must pass nullopt explicitly:
    // failed(std::nullopt, "no input") gives a Failed stage with that message and no id.
    static VoiceCaptureStage failed(std::optional<base::UUID> requestID, std::string message) {
        return {Failed{requestID, std::move(message)}};
    }

    // Looks at the alternative's type and not at its data: after recording(id, purpose),
    // is<Recording>() is true and is<Processing>() is false. A type outside the variant does not
    // compile.
    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    friend bool operator==(const VoiceCaptureStage&, const VoiceCaptureStage&) = default;
};

}  // namespace keelbase

template <>
struct base::Cases<keelbase::VoiceCaptureStage> {
    // Position links a name to its alternative, from 0 for Idle to 7 for Failed; a stage inserted
    // in the middle of the variant needs its name at the same index.
    static constexpr std::string_view names[] = {"idle", "recording", "transcribing", "processing", "awaitingAutomationConfirmation", "automationRunning", "automationCompleted", "failed"};
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::Recording> {
    using R = keelbase::VoiceCaptureStage::Recording;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"purpose", &R::purpose},
    };
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::Transcribing> {
    using R = keelbase::VoiceCaptureStage::Transcribing;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"purpose", &R::purpose},
    };
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::Processing> {
    using R = keelbase::VoiceCaptureStage::Processing;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"purpose", &R::purpose},
    };
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::AwaitingAutomationConfirmation> {
    using R = keelbase::VoiceCaptureStage::AwaitingAutomationConfirmation;
    static constexpr std::tuple list{Field{"requestID", &R::requestID}};
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::AutomationRunning> {
    using R = keelbase::VoiceCaptureStage::AutomationRunning;
    static constexpr std::tuple list{Field{"requestID", &R::requestID}};
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::AutomationCompleted> {
    using R = keelbase::VoiceCaptureStage::AutomationCompleted;
    static constexpr std::tuple list{Field{"requestID", &R::requestID}};
};

template <>
struct base::Fields<keelbase::VoiceCaptureStage::Failed> {
    using R = keelbase::VoiceCaptureStage::Failed;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"message", &R::message},
    };
};
