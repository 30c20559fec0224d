#pragma once

#include <QWidget>

class GoodWidget : public QWidget {};
