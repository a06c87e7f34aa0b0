/*
 * Implements the three kinds of schedule row: duty cards, meeting date headings, and meeting rows
 * on a time rail. For each kind, heightFor repeats the sizes that paint uses — the same fonts,
 * paddings and gaps — so the list layout and the drawing agree, and a change to one has to be made
 * in both. The chip flows of cards and meeting rows are built once, in their constructors, from
 * the row's data.
 */
#include "widgets/component_system/views/board/schedule_rows.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/board_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

// Padding inside duty and meeting cards.
constexpr double kPadding = 10;
// Width of the coloured stripe on the left edge of a duty card.
constexpr double kStripe = 5;
// Space under each duty card; it counts in the row height but is left unpainted.
constexpr double kBelowCard = 8;

// The time and person chips are always present, with placeholder text when empty; department,
// phone and remark follow, in that order, only when they are set.
QList<InfoChipFlow::Chip> dutyChips(const DutyShift &shift)
{
    QList<InfoChipFlow::Chip> chips{
        {AppIconGlyph::accessTime, shift.timeRange.isEmpty() ? QStringLiteral("全天") : shift.timeRange},
        {AppIconGlyph::person, shift.person.isEmpty() ? QStringLiteral("值班人未设置") : shift.person},
    };
    if (!shift.department.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::business, shift.department};
    if (!shift.phone.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::phone, shift.phone};
    if (!shift.remark.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::notes, shift.remark};
    return chips;
}

// Only fields that are set become chips, so a meeting with none has an empty flow, and both
// cardHeight and paint skip it.
QList<InfoChipFlow::Chip> meetingChips(const MeetingItem &meeting)
{
    QList<InfoChipFlow::Chip> chips;
    if (!meeting.location.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::place, meeting.location};
    if (!meeting.host.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::person, QStringLiteral("主持人：") + meeting.host};
    if (!meeting.attendees.isEmpty())
        chips << InfoChipFlow::Chip{AppIconGlyph::groups, meeting.attendees};
    return chips;
}

double lineHeightOf(double pixelSize, QFont::Weight weight)
{
    return QFontMetricsF(componentFont(QString(), pixelSize, weight)).height();
}

} // namespace

DutyShiftCard::DutyShiftCard(DutyShift shift, bool today, Argb accentColor, Argb textColor)
    : m_shift(std::move(shift))
    , m_today(today)
    , m_accent(argbColor(accentColor))
    , m_text(argbColor(textColor))
    , m_chips(dutyChips(m_shift), kDutyInfoChip)
{
}

QString DutyShiftCard::dateText() const
{
    // Placeholder text when the shift has no date.
    return m_shift.date.isEmpty() ? QStringLiteral("日期未设置") : m_shift.date;
}

double DutyShiftCard::heightFor(double width) const
{
    const double inner = std::max(0.0, width - kStripe - 2 * kPadding);
    // On today's card the first line is at least 20 high, the height of the badge.
    const double firstLine = std::max(lineHeightOf(13, QFont::Bold), m_today ? 20.0 : 0.0);
    // With a 17-pixel date line and one 16-pixel line of chips: 10 + 17 + 4 + 16 + 10 + 8 = 65.
    return kPadding + firstLine + 4 + m_chips.height(inner) + kPadding + kBelowCard;
}

void DutyShiftCard::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The card leaves out the kBelowCard space at the bottom of the row.
    const QRectF card = boxRect().adjusted(0, 0, 0, -kBelowCard);
    if (m_today) {
        painter->setBrush(withAlpha(m_accent, 0.12));
        painter->setPen(QPen(m_accent, 1.2));
    } else {
        painter->setBrush(QColor(255, 255, 255, 140));
        painter->setPen(QPen(QColor(0, 0, 0, 31), 1));
    }
    // The half-pixel inset keeps the pen stroke inside the card.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The stripe of the shift's colour, rounded where the card is.
    painter->save();
    QPainterPath clip;
    clip.addRoundedRect(card, 8, 8);
    // Clipping to the rounded card makes the stripe's corners follow the card's.
    painter->setClipPath(clip);
    painter->fillRect(QRectF(card.left(), card.top(), kStripe, card.height()), argbColor(m_shift.color));
    painter->restore();

    const QRectF inner = card.adjusted(kStripe + kPadding, kPadding, -kPadding, -kPadding);
    const QFont dateFont = componentFont(QString(), 13, QFont::Bold);
    const double firstLine = std::max(lineHeightOf(13, QFont::Bold), m_today ? 20.0 : 0.0);
    double badgeWidth = 0;
    if (m_today) {
        const QFont badgeFont = componentFont(QString(), 11, QFont::Normal);
        // The badge is the text's advance plus 16 wide, sits against the right edge, and is
        // centred vertically in the first line.
        badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(QStringLiteral("今天")) + 16;
        const QRectF badge(inner.right() - badgeWidth, inner.top() + (firstLine - 20) / 2, badgeWidth, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_accent);
        painter->drawRoundedRect(badge, 10, 10);
        painter->setFont(badgeFont);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("今天"));
    }
    painter->setFont(dateFont);
    painter->setPen(m_text);
    // The date gives up the badge's width plus a 6-pixel gap; when the card is not today,
    // badgeWidth is 0.
    const QRectF dateBox(inner.left(), inner.top(), std::max(0.0, inner.width() - badgeWidth - 6), firstLine);
    painter->drawText(dateBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(dateFont).elidedText(dateText(), Qt::ElideRight, dateBox.width()));
    // Chips start 4 pixels under the first line, as in heightFor.
    m_chips.paint(*painter, QPointF(inner.left(), inner.top() + firstLine + 4), inner.width());
}

MeetingDateHeading::MeetingDateHeading(QString date, Argb accentColor)
    : m_date(std::move(date)), m_accent(argbColor(accentColor))
{
}

double MeetingDateHeading::heightFor(double) const
{
    // 6 pixels above the bold line and 8 below it.
    return 6 + lineHeightOf(13, QFont::Bold) + 8;
}

void MeetingDateHeading::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QFont font = componentFont(QString(), 13, QFont::Bold);
    painter->setFont(font);
    painter->setPen(m_accent);
    // The text line starts at y 6, matching the space above in heightFor.
    const QRectF line(0, 6, size().width(), lineHeightOf(13, QFont::Bold));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(m_date, Qt::ElideRight, line.width()));
}

MeetingTimelineRow::MeetingTimelineRow(MeetingItem meeting, Argb accentColor, Argb textColor)
    : m_meeting(std::move(meeting))
    , m_accent(argbColor(accentColor))
    , m_text(argbColor(textColor))
    , m_chips(meetingChips(m_meeting), kMeetingInfoChip)
{
}

QString MeetingTimelineRow::startText() const
{
    return m_meeting.startTime.isEmpty() ? QStringLiteral("--:--") : m_meeting.startTime;
}

namespace {

BoardText meetingTitle(const MeetingItem &meeting)
{
    return {meeting.title, componentFont(QString(), 13, QFont::Bold), 1.3, 0, Qt::AlignLeft};
}

BoardText meetingDescription(const MeetingItem &meeting)
{
    return {meeting.description, componentFont(QString(), 12, QFont::Normal), 1.45, 3, Qt::AlignLeft};
}

} // namespace

double MeetingTimelineRow::cardHeight(double cardWidth) const
{
    // The inner width never falls below 1, even on a very narrow card.
    const double inner = std::max(1.0, cardWidth - 2 * kPadding);
    // The title takes at least one bold line, even when it is empty.
    double height = kPadding + std::max(meetingTitle(m_meeting).height(inner), lineHeightOf(13, QFont::Bold));
    if (!m_chips.isEmpty())
        height += 5 + m_chips.height(inner);
    if (!m_meeting.description.isEmpty())
        height += 5 + meetingDescription(m_meeting).height(inner);
    return height + kPadding;
}

double MeetingTimelineRow::heightFor(double width) const
{
    // The time column is the start line plus an end line, but only when an end time is set.
    const double times = lineHeightOf(12, QFont::Bold) + (m_meeting.endTime.isEmpty() ? 0 : lineHeightOf(11, QFont::Normal));
    const double cardWidth = std::max(0.0, width - kTimeColumn - kRail - kCardGap);
    // The row is the taller of card and time column, plus 10 of spacing; cardRect takes those 10
    // back off.
    return std::max(cardHeight(cardWidth), times) + 10;
}

QRectF MeetingTimelineRow::cardRect() const
{
    const double left = kTimeColumn + kRail + kCardGap;
    // The card sits to the right of the time column, the rail and the gap, and fills the row less
    // its 10 pixels of spacing.
    return QRectF(left, 0, std::max(0.0, size().width() - left), std::max(0.0, size().height() - 10));
}

void MeetingTimelineRow::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor color = argbColor(m_meeting.color);
    // Times.
    const QFont start = componentFont(QString(), 12, QFont::Bold);
    painter->setFont(start);
    painter->setPen(m_text);
    const double startHeight = lineHeightOf(12, QFont::Bold);
    painter->drawText(QRectF(0, 0, kTimeColumn, startHeight), Qt::AlignLeft | Qt::AlignVCenter, startText());
    if (!m_meeting.endTime.isEmpty()) {
        painter->setFont(componentFont(QString(), 11, QFont::Normal));
        painter->setPen(withAlpha(m_text, 0.6));
        painter->drawText(QRectF(0, startHeight, kTimeColumn, lineHeightOf(11, QFont::Normal)),
                          Qt::AlignLeft | Qt::AlignVCenter, m_meeting.endTime);
    }
    // The rail runs the row's full height, so successive rows join.
    const double railX = kTimeColumn + kRail / 2;
    // The rail starts at y 14, where the dot (centre y 9, radius 5) ends, and runs to the row's
    // bottom, spacing included.
    painter->fillRect(QRectF(railX - 1, 4 + 10, 2, size().height() - 14), withAlpha(m_accent, 0.3));
    painter->setBrush(color);
    painter->setPen(QPen(Qt::white, 1.5));
    // The dot is filled with the meeting's colour and ringed in white over the rail.
    painter->drawEllipse(QPointF(railX, 4 + 5), 5, 5);
    // The card.
    const QRectF card = cardRect();
    painter->setBrush(QColor(255, 255, 255, 153));
    painter->setPen(QPen(withAlpha(color, 0.45), 1));
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const BoardText title = meetingTitle(m_meeting);
    title.paint(*painter, inner, m_text);
    // y follows the same steps as cardHeight: the title, at least one bold line high, then 5 plus
    // the chips.
    double y = inner.top() + std::max(title.height(inner.width()), lineHeightOf(13, QFont::Bold));
    if (!m_chips.isEmpty()) {
        m_chips.paint(*painter, QPointF(inner.left(), y + 5), inner.width());
        y += 5 + m_chips.height(inner.width());
    }
    if (!m_meeting.description.isEmpty())
        meetingDescription(m_meeting)
            .paint(*painter, QRectF(inner.left(), y + 5, inner.width(), inner.bottom() - y - 5), withAlpha(m_text, 0.75));
}

} // namespace orv
