/*
 * A centred label on an auto-filled background in the palette's window colour, shown in place of a
 * route's screen.
 */
#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace orv
