#pragma once

#include "core/ui/app_icons.h"
#include "models/json_readers.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

namespace orv {

class ScrollViewport;

// A row of a schedule list that knows its height at a width (its spacing below included).
class ScheduleRow : public ComponentView
{
    Q_OBJECT
public:
    virtual double heightFor(double width) const = 0;
};

// The frame both schedules share: a header bar with a white icon and the title over the
// background, and under it a vertically scrolling list of rows with a margin around it.
// The list scrolls by hand in presentation only: in the editor presses reach the canvas.
class ScheduleBoardView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 40;

    ScheduleBoardView(const ComponentBuildContext &context, AppIconGlyph icon, QString title, Argb headerColor,
                      Argb backgroundColor, double listMargin, bool interactive);

    ScrollViewport *scroll() const { return m_scroll; }
    const QList<ScheduleRow *> &rows() const { return m_rows; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    // Takes the rows, top to bottom.
    void setRows(std::vector<std::unique_ptr<ScheduleRow>> rows);
    void resized() override;

    ComponentBuildContext m_context;

private:
    void layoutRows();

    AppIconGlyph m_icon;
    QString m_title;
    Argb m_headerColor;
    Argb m_backgroundColor;
    double m_listMargin;
    ScrollViewport *m_scroll = nullptr;
    QList<ScheduleRow *> m_rows;
};

} // namespace orv
