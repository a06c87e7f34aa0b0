#include "app_entry.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace orv {

namespace {

// Stands in for the root view until the application's start-up is wired in.
QWidget *createPlaceholderRoot(QWidget *parent)
{
    auto *root = new QLabel(QStringLiteral("Orvanta"), parent);
    root->setObjectName(QStringLiteral("orvantaRoot"));
    root->setAlignment(Qt::AlignCenter);
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x16, 0x1f));
    palette.setColor(QPalette::WindowText, QColor(0xe5, 0xe7, 0xeb));
    root->setPalette(palette);
    QFont font = root->font();
    font.setPixelSize(48);
    root->setFont(font);
    return root;
}

} // namespace

bool appMain(const AppLaunchContext &context)
{
    if (!context.host || !context.host->layout() || !context.messenger)
        return false;
    context.host->layout()->addWidget(createPlaceholderRoot(context.host));
    return true;
}

} // namespace orv
