#pragma once

#include "core/ui/app_icons.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// The sizes of one kind of info chip: text size, widest text, gaps between chips and lines.
struct InfoChipStyle
{
    double fontSize;
    double maxTextWidth;
    double spacing;
    double runSpacing;
};

// DutyInfoChip and MeetingInfoChip.
inline constexpr InfoChipStyle kDutyInfoChip{12, 160, 12, 4};
inline constexpr InfoChipStyle kMeetingInfoChip{11, 150, 10, 3};

// A wrapping row of small chips: an icon of size 13 in black at 45 %, a gap of 3 and one
// line of text in black at 87 %, cut with an ellipsis at the style's widest text.
class InfoChipFlow
{
public:
    struct Chip
    {
        AppIconGlyph icon;
        QString text;
    };

    InfoChipFlow(QList<Chip> chips, InfoChipStyle style) : m_chips(std::move(chips)), m_style(style) {}

    const QList<Chip> &chips() const { return m_chips; }
    bool isEmpty() const { return m_chips.isEmpty(); }
    double height(double width) const;
    void paint(QPainter &painter, const QPointF &topLeft, double width) const;

private:
    // Each chip's box from the top left corner of the flow.
    QList<QRectF> layout(double width) const;
    double chipHeight() const;

    QList<Chip> m_chips;
    InfoChipStyle m_style;
};

} // namespace orv
