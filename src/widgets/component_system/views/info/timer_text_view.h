#pragma once

#include "models/json_readers.h"
#include "widgets/component_system/views/info/second_tick_view.h"

#include <QDateTime>
#include <QTextLayout>

#include <chrono>
#include <optional>

namespace orv {

// The shared face of the countdown and the count-up: a box filled with the background
// colour and, centred in it, a column only as tall as its content: the title (bold, 18
// pixels, then a gap of 6) when shown and not empty, and the main text (bold, at the
// component's size, centre-aligned, wrapped at the box width, at most maxLines lines).
class TimerTextView : public SecondTickView
{
    Q_OBJECT
public:
    struct Face
    {
        QString title; // empty: no title and no gap
        double fontSize = 34;
        Argb textColor = 0xFFFFFFFF;
        Argb backgroundColor = 0;
        QString mainText;
        bool operator==(const Face &) const = default;
    };

    ~TimerTextView() override;

    const Face &face() const { return m_face; }
    // Where the title and the main text lie in the box (empty when not shown).
    QRectF titleRect() const { return m_titleRect; }
    QRectF mainRect() const { return m_mainRect; }
    int mainLineCount() const { return m_main.lineCount(); }

    // An ISO-8601 date-time text: a date, optionally a time after "T" or a blank, and
    // optionally a zone; without a zone it is local time. None when empty or unreadable.
    static std::optional<QDateTime> parseInstant(const QString &text);
    // to - from, in microseconds (the clock gives milliseconds).
    static std::chrono::microseconds between(const QDateTime &from, const QDateTime &to);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    // maxLines 0: the main text has no line limit.
    TimerTextView(ClockSource &clock, int maxLines);

    // Shows the face; lays it out again and repaints only when it changed.
    void setFace(Face face);

    void resized() override;

private:
    void relayout();

    int m_maxLines;
    Face m_face;
    bool m_hasFace = false;
    QTextLayout m_title;
    QTextLayout m_main;
    QRectF m_titleRect;
    QRectF m_mainRect;
};

} // namespace orv
