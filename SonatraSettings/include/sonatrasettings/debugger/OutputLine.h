#pragma once

#include <sonatrasettings/debugger/DebuggerValues.h>

#include <QWidget>

class QLabel;

namespace sonatrasettings {

class DebugModelChip;

// One row of the pipeline debugger: label, time and model chip over the step's text in a
// faint rounded field, at most two lines, selectable.
class OutputLine final : public QWidget {
    Q_OBJECT

public:
    explicit OutputLine(OutputLineModel line, QWidget* parent = nullptr);

    const OutputLineModel& line() const { return line_; }
    QString shownText() const;
    QString shownTiming() const;
    DebugModelChip* chip() const { return chip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OutputLineModel line_;
    QLabel* value_;
    QLabel* timing_ = nullptr;
    DebugModelChip* chip_ = nullptr;
};

}  // namespace sonatrasettings
