#pragma once

#include "widgets/property/property_controls.h"

#include <QList>
#include <QWidget>

namespace orv {

// Controls side by side in one row, each taking an equal share of the width. Adopts a row
// of the same length control by control, so a focused field in it keeps what is typed.
class PropertyRow : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    explicit PropertyRow(const QList<QWidget *> &controls, QWidget *parent = nullptr);

    const QList<QWidget *> &controls() const { return m_controls; }
    bool adoptFrom(QWidget &fresh) override;

private:
    QList<QWidget *> m_controls;
};

} // namespace orv
