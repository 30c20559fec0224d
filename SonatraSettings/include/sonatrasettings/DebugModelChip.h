#pragma once

#include <sonatrasettings/DebuggerValues.h>

#include <QWidget>

namespace sonatrasettings {

// A capsule with the model's source symbol and its name, middle-truncated when narrow.
class DebugModelChip final : public QWidget {
    Q_OBJECT

public:
    DebugModelChip(DebugModelMetadata metadata, bool showsParenthesizedName, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString name() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DebugModelMetadata metadata_;
    QString name_;
};

}  // namespace sonatrasettings
