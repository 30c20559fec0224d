#pragma once

#include <QGuiApplication>
#include <QObject>

#include <functional>

namespace prefalda {

// Calls `activated` each time the program becomes the active application, for as long as
// `context` lives.
inline QMetaObject::Connection onApplicationActivation(QObject* context, std::function<void()> activated) {
    return QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, context, [activated](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) activated();
    });
}

}  // namespace prefalda
