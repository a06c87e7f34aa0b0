#pragma once

#include <QLabel>

namespace orv {

// A small grey heading over a section of a dialog (12 units, semi-bold, letter spacing 1,
// 8 units of space below).
class SectionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SectionLabel(const QString &caption, QWidget *parent = nullptr);
};

} // namespace orv
