/*
 * Lays out a fixed list of controls in one row and carries the values of a fresh row into them,
 * one control at a time.
 */
#include "widgets/property/property_row.h"

#include <QHBoxLayout>

namespace orv {

PropertyRow::PropertyRow(const QList<QWidget *> &controls, QWidget *parent) : QWidget(parent), m_controls(controls)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget *control : controls)
        row->addWidget(control, 1);
}

bool PropertyRow::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<PropertyRow *>(&fresh);
    // A row of a different length cannot be matched control by control, so the caller replaces it.
    if (!other || other->m_controls.size() != m_controls.size())
        return false;
    // Only when every control can take its counterpart; otherwise the row is replaced whole.
    for (int i = 0; i < m_controls.size(); ++i) {
        auto *mine = dynamic_cast<AdoptingControl *>(m_controls[i]);
        if (!mine || !dynamic_cast<AdoptingControl *>(other->m_controls[i]))
            return false;
    }
    // The first pass ensures every cast here succeeds, but a child can still refuse. A refusal
    // partway returns false after the earlier controls have already adopted their counterparts.
    for (int i = 0; i < m_controls.size(); ++i) {
        if (!dynamic_cast<AdoptingControl *>(m_controls[i])->adoptFrom(*other->m_controls[i]))
            return false;
    }
    return true;
}

} // namespace orv
