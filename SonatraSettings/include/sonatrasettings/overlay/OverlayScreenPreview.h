#pragma once

#include <sonatrasettings/overlay/DesktopWallpaperLoader.h>
#include <sonatrasettings/overlay/OverlayPreviewLayout.h>

#include <QImage>
#include <QWidget>

#include <optional>

namespace sonatrasettings {

// The miniature of the overlay page: the laptop frame, the main screen's desktop picture (or
// the grey of the appearance) and the mock overlay of the inputs. The picture is loaded on the
// main thread when the preview shows and when the rounded screen size changes; a load for an
// older size is dropped. Nothing in it animates. Main thread.
class OverlayScreenPreview final : public QWidget {
    Q_OBJECT

public:
    struct Pictures {
        std::optional<QImage> frame;
        std::optional<QImage> sphere;
    };

    // The process's resource pictures.
    explicit OverlayScreenPreview(QWidget* parent = nullptr);
    OverlayScreenPreview(Pictures pictures, QWidget* parent = nullptr);

    void setInputs(const OverlayPreviewInputs& inputs);
    const OverlayPreviewInputs& inputs() const { return inputs_; }
    OverlayPreviewLayout currentLayout() const;
    const std::optional<DesktopWallpaper>& desktopWallpaper() const { return desktopWallpaper_; }
    // The sample transcription, "Overlay.PreviewTranscription" of this library's table.
    static const std::string& transcriptionSample();

    QSize sizeHint() const override { return {350, 212}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void requestWallpaper();
    void paintOverlay(QPainter& painter, const OverlayPreviewLayout& layout) const;

    Pictures pictures_;
    OverlayPreviewInputs inputs_;
    std::optional<DesktopWallpaper> desktopWallpaper_;
    std::string loadedKey_;
    std::string requestedKey_;
};

}  // namespace sonatrasettings
