#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanta"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));

    QWidget window;
    window.setWindowTitle(QStringLiteral("orvanta"));
    window.resize(1280, 720);
    window.move(10, 10);
    window.show();
    return app.exec();
}
