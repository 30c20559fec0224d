#pragma once

#include <sonatrasettings/debugger/DebuggerValues.h>

#include <QWidget>

namespace sonatrasettings {

// A capsule with the model's source symbol and its name, which shrinks to 82 % of its size where
// the chip is narrow and only then is cut in its middle.
class DebugModelChip final : public QWidget {
    Q_OBJECT

public:
    // The name as the chip draws it at its width.
    struct ShownName {
        QString text;
        double pointSize = 0;
        friend bool operator==(const ShownName&, const ShownName&) = default;
    };

    DebugModelChip(DebugModelMetadata metadata, bool showsParenthesizedName, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString name() const { return name_; }
    ShownName shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textLeft() const;

    DebugModelMetadata metadata_;
    QString name_;
};

}  // namespace sonatrasettings
