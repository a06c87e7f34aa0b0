#pragma once

#include "models/field_io.h"

#include <QList>

namespace orv {

// One shift of a duty schedule. The date and hours are free texts, never parsed.
struct DutyShift : JsonRecordBase<DutyShift>
{
    QString date;
    QString timeRange;
    QString person;
    QString department;
    QString phone;
    QString remark;
    Argb color = 0xFF2E7CF6;

    template <class F>
    void fields(F &f)
    {
        f("date", date);
        f("timeRange", timeRange);
        f("person", person);
        f("department", department);
        f("phone", phone);
        f("remark", remark);
        f("color", color);
    }
    bool operator==(const DutyShift &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<DutyShift> jsonDutyShiftList(const Json &value);

} // namespace orv
