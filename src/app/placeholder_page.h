#pragma once

#include <QWidget>

namespace orv {

// Stands in for a route's screen until the screen exists: the theme's background with the
// route's name in the middle.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
};

} // namespace orv
