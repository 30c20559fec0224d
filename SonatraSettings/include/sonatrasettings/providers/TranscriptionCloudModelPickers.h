#pragma once

#include <sonatrasettings/providers/TranscriptionCloudModelPickersModel.h>

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace sonatrasettings {

// The model list of a cloud provider with its custom entry and field. Main thread.
class TranscriptionCloudModelPickers final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionCloudModelPickers(TranscriptionCloudModelPickersModel model, QWidget* parent = nullptr);
    TranscriptionCloudModelPickersModel& model() { return model_; }
    QComboBox* picker() const { return picker_; }
    QLineEdit* customField() const { return field_; }
    void refresh();

private:
    TranscriptionCloudModelPickersModel model_;
    QComboBox* picker_ = nullptr;
    QLineEdit* field_ = nullptr;
};

}  // namespace sonatrasettings
