/*
 * A PropertyPickers subclass that makes itself the current picker set when constructed and sets
 * the current set to null when destroyed, so code asking for the current pickers reaches it while
 * it lives. Each pick records what it was opened with in the public fields and returns the answer
 * queued there.
 */
#pragma once

#include "widgets/property/property_pickers.h"

#include <QList>
#include <QPair>

namespace orv::test {

// Answers the pickers with what the test queued, and records what they were opened with.
class ScriptedPickers : public PropertyPickers
{
public:
    ScriptedPickers() { PropertyPickers::setCurrent(this); }
    ~ScriptedPickers() override { PropertyPickers::setCurrent(nullptr); }

    std::optional<QDate> pickDate(QWidget *, const QDate &initial, const QDate &first, const QDate &last,
                                  const QString &help) override
    {
        dateOpenedAt = initial;
        dateRange = {first, last};
        helps << help;
        return date;
    }
    std::optional<QTime> pickTime(QWidget *, const QTime &initial, const QString &help) override
    {
        timeOpenedAt = initial;
        helps << help;
        return time;
    }
    std::optional<Argb> pickColor(QWidget *, Argb initial, const QString &) override
    {
        // Cancelling is the default because colorAccepted starts false. An accepted pick with no
        // colorChosen returns the initial colour unchanged.
        colorOpenedAt = initial;
        if (!colorAccepted)
            return std::nullopt;
        return colorChosen.value_or(initial);
    }
    QStringList pickFiles(QWidget *, const QStringList &extensions, bool multiple) override
    {
        // One entry is added per call, in call order. Only the date and time picks add to helps.
        fileRequests << qMakePair(extensions, multiple);
        return files;
    }

    std::optional<QDate> date;
    std::optional<QTime> time;
    bool colorAccepted = false;
    std::optional<Argb> colorChosen;
    QDate dateOpenedAt;
    QPair<QDate, QDate> dateRange;
    QTime timeOpenedAt;
    std::optional<Argb> colorOpenedAt;
    QStringList helps;
    QStringList files;
    QList<QPair<QStringList, bool>> fileRequests;
};

} // namespace orv::test
