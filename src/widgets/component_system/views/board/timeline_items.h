#pragma once

#include "models/components/timeline_entry.h"
#include "models/json_readers.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <QColor>
#include <QFont>

namespace orv {

// What every part of a timeline shares: its colours, fonts and the card's share of an item.
struct TimelineItemStyle
{
    double sizeRatio = 1;
    double dateFontSize = 14;
    bool dateBold = true;
    QString fontFamily;
    Argb nodeColor = 0xFFFF7043;
    Argb textColor = 0xFFFFFFFF;
    Argb cardColor = 0x22000000;
    Argb lineColor = 0xFF42A5F5;
};

// A dated entry's card: title (two lines at most), then its image or else its description
// (four lines at most), an accent bar on the side it aligns to, and a highlighted border,
// shadow and slight enlargement when selected. Taps reach it through its list.
class TimelineCard : public ComponentView
{
    Q_OBJECT
public:
    TimelineCard(const ComponentBuildContext &context, const TimelineEntry &entry, bool alignEnd, bool selected,
                 const TimelineItemStyle &style, bool tappable);

    bool isSelected() const { return m_selected; }
    bool isTappable() const { return m_tappable; }
    bool alignsToEnd() const { return m_alignEnd; }
    // The image view of an entry with an image (null otherwise).
    ComponentView *image() const { return m_image; }
    // The title's and description's lines as drawn.
    QStringList titleLines() const;
    QStringList descriptionLines() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    QRectF textBox() const;

    TimelineEntry m_entry;
    bool m_alignEnd;
    bool m_selected;
    TimelineItemStyle m_style;
    bool m_tappable;
    ComponentView *m_image = nullptr;
};

// A date label on a pill of its colour at 18 %, placed in its box by the alignment:
// horizontally centred, at the end or at the start; vertically -1 (top) .. 1 (bottom).
class TimelineDate : public ComponentView
{
    Q_OBJECT
public:
    TimelineDate(QString text, bool alignEnd, bool centred, double verticalAlign, double verticalMargin,
                 const TimelineItemStyle &style, Argb color);

    const QString &text() const { return m_text; }
    QRectF pillRect() const;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    double textWidth() const;

    QString m_text;
    bool m_alignEnd;
    bool m_centred;
    double m_verticalAlign;
    double m_verticalMargin;
    QFont m_font;
    QColor m_color;
};

// The round marker on the line: 24 across with a check mark when selected, else 20.
class TimelineNode : public ComponentView
{
    Q_OBJECT
public:
    TimelineNode(bool selected, Argb color);
    bool isSelected() const { return m_selected; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_selected;
    QColor m_color;
};

// One entry of the vertical list: [card | node | date] (alternating sides) or
// [date column | node | card]. The card and the date take sizeRatio of the height, centred.
class VerticalTimelineItem : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kNodeSlot = 34;

    VerticalTimelineItem(const ComponentBuildContext &context, const TimelineEntry &entry, bool alternate,
                         bool cardOnLeft, double dateWidth, bool selected, const TimelineItemStyle &style,
                         bool tappable);

    TimelineCard *card() const { return m_card; }
    TimelineDate *date() const { return m_date; }
    TimelineNode *node() const { return m_node; }

protected:
    void resized() override;

private:
    bool m_alternate;
    bool m_cardOnLeft;
    double m_dateWidth;
    double m_sizeRatio;
    TimelineCard *m_card;
    TimelineDate *m_date;
    TimelineNode *m_node;
};

// One entry of the horizontal list: two halves around the line with the node between
// them, the card in one half against the line, the date in the other.
class HorizontalTimelineItem : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kInset = 6;

    HorizontalTimelineItem(const ComponentBuildContext &context, const TimelineEntry &entry, bool cardAbove,
                           bool selected, const TimelineItemStyle &style, bool tappable);

    TimelineCard *card() const { return m_card; }
    TimelineDate *date() const { return m_date; }
    TimelineNode *node() const { return m_node; }

protected:
    void resized() override;

private:
    bool m_cardAbove;
    double m_sizeRatio;
    TimelineCard *m_card;
    TimelineDate *m_date;
    TimelineNode *m_node;
};

} // namespace orv
