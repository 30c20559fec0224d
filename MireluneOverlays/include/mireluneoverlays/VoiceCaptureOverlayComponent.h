#pragma once

#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <memory>

namespace mireluneoverlays {

class VoiceCaptureOverlayModel;

// A capture overlay view as a component hands it out: it knows the size it needs.
class VoiceCaptureOverlay {
public:
    virtual ~VoiceCaptureOverlay() = default;
    virtual platform::Size contentSize(const VoiceCaptureOverlayContext& context) const = 0;
};

// The capture overlay view over a model, a presentation and a screen. Its widget is the capture
// indicator; the size rule lives here so that the panel and the indicator agree.
class VoiceCaptureOverlayAdapterView final : public VoiceCaptureOverlay {
public:
    VoiceCaptureOverlayAdapterView(std::shared_ptr<VoiceCaptureOverlayModel> model, VoiceCaptureOverlayPresentation presentation,
                                   platform::ui::Screen targetScreen);

    std::shared_ptr<VoiceCaptureOverlayModel> model;
    VoiceCaptureOverlayPresentation presentation;
    platform::ui::Screen targetScreen;

    // The size of a view over a fresh default model with the context's presentation and screen:
    // nothing else of the context, nor this view's own model, enters.
    platform::Size contentSize(const VoiceCaptureOverlayContext& context) const override;

    // The size the capture overlay view needs for the model's style, the presentation and the
    // screen: the orb square or the armed pill for siri, else the island or capsule layout.
    static platform::Size contentSize(const VoiceCaptureOverlayModel& model, const VoiceCaptureOverlayPresentation& presentation,
                                      const platform::ui::Screen& targetScreen);
};

// A look of the capture overlay, as the capture panel asks it for its basic geometry.
class VoiceCaptureOverlayComponent {
public:
    virtual ~VoiceCaptureOverlayComponent() = default;

    virtual VoiceCaptureOverlayComponentID identifier() const = 0;
    // A view over `model`, or over a new default model when none is set.
    std::unique_ptr<VoiceCaptureOverlay> makeView(const VoiceCaptureOverlayContext& context) const;
    virtual platform::Size initialContentSize(const platform::ui::Screen& screen, platform::Size notchSize) const = 0;
    virtual bool snapsToScreenEdge() const { return true; }

    // Nothing of the system sets it.
    std::shared_ptr<VoiceCaptureOverlayModel> model;
};

class SiriOverlayComponent final : public VoiceCaptureOverlayComponent {
public:
    VoiceCaptureOverlayComponentID identifier() const override { return VoiceCaptureOverlayComponentID::siri; }
    platform::Size initialContentSize(const platform::ui::Screen& screen, platform::Size notchSize) const override;
    bool snapsToScreenEdge() const override { return false; }
};

class DynamicIslandOverlayComponent final : public VoiceCaptureOverlayComponent {
public:
    VoiceCaptureOverlayComponentID identifier() const override { return VoiceCaptureOverlayComponentID::dynamicIsland; }
    platform::Size initialContentSize(const platform::ui::Screen& screen, platform::Size notchSize) const override;
};

class CapsuleOverlayComponent final : public VoiceCaptureOverlayComponent {
public:
    explicit CapsuleOverlayComponent(CapsuleVerticalPosition verticalPosition) : verticalPosition_(verticalPosition) {}
    VoiceCaptureOverlayComponentID identifier() const override { return VoiceCaptureOverlayComponentID::capsule; }
    CapsuleVerticalPosition verticalPosition() const { return verticalPosition_; }
    platform::Size initialContentSize(const platform::ui::Screen& screen, platform::Size notchSize) const override;

private:
    CapsuleVerticalPosition verticalPosition_;
};

}  // namespace mireluneoverlays
