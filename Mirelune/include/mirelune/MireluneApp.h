#pragma once

#include <memory>

class QShortcut;
class QWidget;

namespace mirelune {

class AppDelegate;

// The application: it configures the analytics service once, before the delegate hears of
// anything, and gives the program its settings command (Ctrl+,, wherever the program has the
// focus). Main thread.
class MireluneApp {
public:
    explicit MireluneApp(AppDelegate& appDelegate);
    ~MireluneApp();

    AppDelegate& appDelegate;
    QShortcut* settingsCommand() const { return settingsCommand_; }

private:
    std::unique_ptr<QWidget> commandHost_;
    QShortcut* settingsCommand_ = nullptr;
};

// Builds the program and runs it to its end: its exit status.
int runMireluneApplication(int argc, char** argv);

}  // namespace mirelune
