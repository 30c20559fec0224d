/*
 * Loads the preview's two pictures from the SonatraSettings resources on first request and keeps
 * each result, a failed one included, so a missing picture is not looked for again until the
 * program restarts.
 */
#include <sonatrasettings/overlay/OverlayPreviewPictures.h>

#include <base/Resources.h>

namespace sonatrasettings::OverlayPreviewPictures {

namespace {

std::optional<QImage> resourcePicture(const char* name) {
    const auto path = base::Resources::path("SonatraSettings", name);
    if (!path) return std::nullopt;
    QImage image(QString::fromStdString(path->string()));
    // A file that exists but cannot be decoded counts as missing.
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

const std::optional<QImage>& macBookFrameImage() {
    static const std::optional<QImage> image = resourcePicture("MacBookAir.png");
    return image;
}

const std::optional<QImage>& siriSphereImage() {
    static const std::optional<QImage> image = resourcePicture("SiriSphere.png");
    return image;
}

}  // namespace sonatrasettings::OverlayPreviewPictures
