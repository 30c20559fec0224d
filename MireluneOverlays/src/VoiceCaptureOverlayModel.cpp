/*
 * Holds the overlay's state as observable properties and derives further values from them on
 * demand. Two macro lists generate the member initialisers and setters, so a property added to a
 * list gets both. Derived values are not stored: the constructor forwards the change signals of
 * their inputs, and a listener then calls the getter to read the current value.
 */
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <mireluneoverlays/console/AutomationConsoleWindowLayout.h>

namespace mireluneoverlays {

// Each list entry expands to an initialiser with its own leading comma, which is why the lists can
// follow QObject() directly.
VoiceCaptureOverlayModel::VoiceCaptureOverlayModel()
#define MIRELUNE_OVERLAY_MODEL_INITIAL(type, name, initial) , name##_(initial)
    : QObject() MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_OVERLAY_MODEL_INITIAL)
          MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_OVERLAY_MODEL_INITIAL)
#undef MIRELUNE_OVERLAY_MODEL_INITIAL
{
    // Connects signal to signal. A derived signal therefore means that an input changed, and the
    // derived value itself may turn out the same. A new input to a getter below needs an entry
    // here, or its listeners go stale.
    const auto derived = [this](auto input, std::initializer_list<void (VoiceCaptureOverlayModel::*)()> outputs) {
        for (auto output : outputs) connect(this, input, this, output);
    };
    derived(&VoiceCaptureOverlayModel::overlayStyleChanged, {&VoiceCaptureOverlayModel::resolvedVoiceOverlayStyleChanged});
    derived(&VoiceCaptureOverlayModel::resolvedStyleChanged, {&VoiceCaptureOverlayModel::resolvedOverlayComponentChanged});
    derived(&VoiceCaptureOverlayModel::showPromptNameChanged, {&VoiceCaptureOverlayModel::voiceCaptureOverlayPromptNameChanged});
    derived(&VoiceCaptureOverlayModel::promptNameResolverChanged, {&VoiceCaptureOverlayModel::voiceCaptureOverlayPromptNameChanged});
    derived(&VoiceCaptureOverlayModel::terminalContentChanged, {&VoiceCaptureOverlayModel::isAutomationConsoleContentExpandedChanged,
                                                                &VoiceCaptureOverlayModel::hasPersistentAutomationTerminalChanged});
    derived(&VoiceCaptureOverlayModel::isAutomationConsoleDetailsExpandedChanged,
            {&VoiceCaptureOverlayModel::isAutomationConsoleContentExpandedChanged});
    derived(&VoiceCaptureOverlayModel::stageChanged, {&VoiceCaptureOverlayModel::usesAutomationConsoleWindowChromeChanged});
}

#define MIRELUNE_OVERLAY_MODEL_COMPARING_SETTER(type, name, initial)   \
    void VoiceCaptureOverlayModel::set_##name(type value) {            \
        if (value == name##_) return;                                  \
        name##_ = std::move(value);                                    \
        Q_EMIT name##Changed();                                        \
    }
// These setters stay silent on an equal value, which stops a listener that writes the same value
// back from looping. The second list emits on each call. Both store before emitting, so listeners
// read the new value.
MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_OVERLAY_MODEL_COMPARING_SETTER)
#undef MIRELUNE_OVERLAY_MODEL_COMPARING_SETTER

#define MIRELUNE_OVERLAY_MODEL_NOTIFYING_SETTER(type, name, initial)   \
    void VoiceCaptureOverlayModel::set_##name(type value) {            \
        name##_ = std::move(value);                                    \
        Q_EMIT name##Changed();                                        \
    }
MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_OVERLAY_MODEL_NOTIFYING_SETTER)
#undef MIRELUNE_OVERLAY_MODEL_NOTIFYING_SETTER

VoiceOverlayVisualStyle VoiceCaptureOverlayModel::resolvedVoiceOverlayStyle() const {
    // The qualified name is required: inside the class the member of the same name hides the free
    // function.
    return mireluneoverlays::resolvedVoiceOverlayStyle(overlayStyle_);
}

// Builds a new component on each call and hands it to the caller, so it must not be used to keep
// state between calls.
std::unique_ptr<VoiceCaptureOverlayComponent> VoiceCaptureOverlayModel::resolvedOverlayComponent() const {
    switch (resolvedStyle_) {
    case VoiceOverlayVisualStyle::siri: return std::make_unique<SiriOverlayComponent>();
    case VoiceOverlayVisualStyle::dynamicIsland: return std::make_unique<DynamicIslandOverlayComponent>();
    case VoiceOverlayVisualStyle::top: return std::make_unique<CapsuleOverlayComponent>(CapsuleVerticalPosition::top);
    case VoiceOverlayVisualStyle::bottom: return std::make_unique<CapsuleOverlayComponent>(CapsuleVerticalPosition::bottom);
    }
    // Reached only if resolvedStyle_ holds a value outside the cases above.
    return std::make_unique<SiriOverlayComponent>();
}

// The resolver is not consulted while names are hidden, but it must be callable once they are
// shown.
std::optional<std::string> VoiceCaptureOverlayModel::voiceCaptureOverlayPromptName(const keelbase::VoiceCaptureStage& stage) const {
    if (!showPromptName_) return std::nullopt;
    return promptNameResolver_(stage);
}

bool VoiceCaptureOverlayModel::isAutomationConsoleContentExpanded() const {
    // Terminal content forces the expanded state, so clearing the details flag does not collapse
    // the console while such content exists.
    return terminalContent_.has_value() || isAutomationConsoleDetailsExpanded_;
}

bool VoiceCaptureOverlayModel::hasPersistentAutomationTerminal() const { return terminalContent_.has_value(); }

bool VoiceCaptureOverlayModel::usesAutomationConsoleWindowChrome() const {
    return mireluneoverlays::usesAutomationConsoleWindowChrome(stage_);
}

}  // namespace mireluneoverlays
