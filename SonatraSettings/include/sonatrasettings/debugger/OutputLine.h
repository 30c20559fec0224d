#pragma once

#include <sonatrasettings/debugger/DebuggerValues.h>

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace sonatrasettings {

class DebugModelChip;

// One row of the pipeline debugger: label, time and model chip over the step's text in a
// faint rounded field, at most two lines, selectable. It shows another line in place.
class OutputLine final : public QWidget {
    Q_OBJECT

public:
    explicit OutputLine(OutputLineModel line, QWidget* parent = nullptr);

    const OutputLineModel& line() const { return line_; }
    void setLine(OutputLineModel line);
    QString shownText() const;
    QString shownTiming() const;
    DebugModelChip* chip() const { return chip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLine(bool chipChanged);

    OutputLineModel line_;
    QLabel* label_;
    QLabel* timing_;
    QHBoxLayout* header_;
    QLabel* value_;
    DebugModelChip* chip_ = nullptr;
};

}  // namespace sonatrasettings
