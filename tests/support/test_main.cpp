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

#include <QFile>
#include <QTemporaryDir>

#include <clocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process keeps its temporary files in a folder of its own: ctest runs the
    // cases of one suite in parallel processes, and a case that looks for (or clears) files
    // of a kind in the temporary folder must not see another process's.
    QTemporaryDir temporary;
    if (temporary.isValid())
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    TestApplication app(argc, argv);
    // libmpv needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
