/*
 * Lays out and paints the shared timer face: an optional bold title and a main text, each laid out
 * into its own QTextLayout by layOut and stacked as a column centred vertically in the box.
 * setFace and resized both lead to relayout, which rebuilds both layouts and stores the two rects;
 * paint only draws those stored layouts and never lays out again. parseInstant and between are
 * static helpers that subclasses use to turn configured instants into durations.
 */
#include "widgets/component_system/views/info/timer_text_view.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/text_style.h"

#include <QPainter>
#include <QRegularExpression>

namespace orv {

namespace {

constexpr double kTitleSize = 18;
constexpr double kTitleGap = 6;

// Lays the text out centre-aligned in lines of the width, at most maxLines of them (0:
// all); returns the height taken.
double layOut(QTextLayout &layout, const QString &text, const QFont &font, double width, int maxLines)
{
    layout.clearLayout();
    // Newlines become line separators, so each one breaks the line inside this single paragraph
    // layout.
    layout.setText(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
    layout.setFont(font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double y = 0;
    layout.beginLayout();
    // With maxLines 2 the loop stops after two lines, and any remaining text is neither laid out
    // nor drawn.
    for (int n = 0; maxLines == 0 || n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A zero or negative box width is clamped to 0.
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

TimerTextView::TimerTextView(ClockSource &clock, int maxLines) : SecondTickView(clock), m_maxLines(maxLines) {}

TimerTextView::~TimerTextView() = default;

std::optional<QDateTime> TimerTextView::parseInstant(const QString &text)
{
    QString iso = text.trimmed();
    if (iso.isEmpty())
        return std::nullopt;
    // "2026-08-14 09:30" is read as "2026-08-14T09:30".
    static const QRegularExpression blankBeforeTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) +(?=\\d)"));
    iso.replace(blankBeforeTime, QStringLiteral("\\1T"));
    QDateTime instant = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toLocalTime();
}

std::chrono::microseconds TimerTextView::between(const QDateTime &from, const QDateTime &to)
{
    return std::chrono::milliseconds(from.msecsTo(to));
}

void TimerTextView::setFace(Face face)
{
    // m_hasFace makes the first call lay out even when the face equals a default-constructed one.
    if (m_hasFace && face == m_face)
        return;
    m_hasFace = true;
    m_face = std::move(face);
    relayout();
}

void TimerTextView::resized()
{
    relayout();
}

void TimerTextView::relayout()
{
    const double width = size().width();
    double titleHeight = 0;
    if (!m_face.title.isEmpty()) {
        titleHeight = layOut(m_title, m_face.title, componentFont({}, kTitleSize, QFont::Bold), width, 0);
    } else {
        m_title.clearLayout();
        m_title.setText({});
    }
    const double mainHeight =
        layOut(m_main, m_face.mainText, componentFont({}, m_face.fontSize, QFont::Bold), width, m_maxLines);
    const double gap = titleHeight > 0 ? kTitleGap : 0;
    // The column is centred: a box 200 high with title 24, gap 6 and main 40 gives top (200 - 70)
    // / 2 = 65; content taller than the box gives a negative top.
    const double top = (size().height() - (titleHeight + gap + mainHeight)) / 2;
    m_titleRect = titleHeight > 0 ? QRectF(0, top, width, titleHeight) : QRectF();
    m_mainRect = QRectF(0, top + titleHeight + gap, width, mainHeight);
    update();
}

void TimerTextView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
    painter->fillRect(boxRect(), argbColor(m_face.backgroundColor));
    painter->setPen(argbColor(m_face.textColor));
    if (!m_titleRect.isEmpty())
        m_title.draw(painter, m_titleRect.topLeft());
    m_main.draw(painter, m_mainRect.topLeft());
}

} // namespace orv
