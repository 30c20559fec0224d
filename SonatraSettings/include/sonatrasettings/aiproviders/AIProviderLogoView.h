#pragma once

#include <sonatrasettings/aiproviders/AIProviderLogoViewModel.h>

#include <QWidget>

class QPainter;

namespace sonatrasettings {

// Paints an AIProviderLogoViewModel at its size; takes no clicks and is left out of the
// accessibility tree, since callers show the provider's name beside it. Main thread.
class AIProviderLogoView final : public QWidget {
    Q_OBJECT

public:
    explicit AIProviderLogoView(AIProviderLogoViewModel model, QWidget* parent = nullptr);
    const AIProviderLogoViewModel& model() const { return model_; }
    void setModel(AIProviderLogoViewModel model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void paintTile(QPainter& painter, const AIProviderLogoViewModel& model);

    AIProviderLogoViewModel model_;
};

}  // namespace sonatrasettings
