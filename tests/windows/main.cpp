// The window tests run offscreen inside the program's own application object, so an
// error that ends the run goes through the same catch as in the program.
#include <QLocale>

#include <gtest/gtest.h>

#include "windows/Aplicatie.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Aplicatie aplicatie(argc, argv);
    aplicatie.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
