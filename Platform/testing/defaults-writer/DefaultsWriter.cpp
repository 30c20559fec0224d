// mirelune-defaults-writer NAME VALUE
//
// Stores VALUE under NAME in the standard user defaults the way the program does, then ends by
// returning from main once its application object is gone, which is how every program of ours
// ends: the store's writer thread must stop without the event loop, and the value reach the file.
#include <platform/UserDefaults.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    {
        QCoreApplication application(argc, argv);
        platform::UserDefaults::standard().setString(argv[1], argv[2]);
    }
    return 0;
}
