// The main() of every test program: the programs' own application object (whose net
// shows an exception that reached the event loop) on the offscreen platform, and
// a message handler that turns every Qt warning into a test failure.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include "forms/Application.h"

#include <QtWidgets/QApplication>

#include <cstdio>

namespace
{

void failOnQtWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        return;
    }
    // Fontconfig on a bare machine and the offscreen platform's missing clipboard
    // are facts of the test machine, not faults of the program.
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("This plugin does not support"))) {
        return;
    }
    std::fprintf(stderr, "Qt message: %s\n", qPrintable(message));
    ADD_FAILURE() << "Qt warning during the test: " << message.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    qInstallMessageHandler(failOnQtWarning);
    return RUN_ALL_TESTS();
}
