#pragma once

#include <QImage>

#include <optional>

namespace sonatrasettings::OverlayPreviewPictures {

// The laptop frame ("MacBookAir.png", 3207 × 1942, its screen opening transparent) and the
// sphere ("SiriSphere.png"), read from the library's resources on first use by any thread and
// kept for the process; none when missing or unreadable.
const std::optional<QImage>& macBookFrameImage();
const std::optional<QImage>& siriSphereImage();

}  // namespace sonatrasettings::OverlayPreviewPictures
