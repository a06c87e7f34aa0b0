#pragma once

#include "widgets/component_system/views/info/second_tick_view.h"

#include <QDateTime>

namespace orv {

struct TimeComponent;

// The current local date and time of a time component in its format, refreshed every
// second: the text centred in a box filled with the background colour.
class LiveTimeView : public SecondTickView
{
    Q_OBJECT
public:
    LiveTimeView(std::shared_ptr<const TimeComponent> component, ClockSource &clock);
    ~LiveTimeView() override;

    // The format with "yyyy", "MM", "dd", "HH", "mm" and "ss" replaced, in this order, by
    // the year (4 digits), month, day, hour (00..23), minute and second (2 digits each).
    // Case-sensitive and literal: every other character stays as written.
    static QString formatDateTime(const QDateTime &instant, const QString &format);

    const QString &text() const { return m_text; }

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    void refresh() override;

private:
    std::shared_ptr<const TimeComponent> m_component;
    QString m_text;
};

} // namespace orv
