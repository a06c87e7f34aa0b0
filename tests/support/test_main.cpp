#include <gtest/gtest.h>

// ORV_TEST_APP_KIND: 0 the models (Qt Core), 1 the core and controllers (Qt Gui), 2 widgets.
#if ORV_TEST_APP_KIND == 2
#include <QApplication>
using TestApplication = QApplication;
#elif ORV_TEST_APP_KIND == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <clocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    // libmpv needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
