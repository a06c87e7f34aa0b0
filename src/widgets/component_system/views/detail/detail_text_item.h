#pragma once

#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/detail/detail_rich_text.h"

#include <QTextLayout>

namespace orv {

// One paragraph of styled runs, wrapped to the item's width with a line alignment
// (left, centre, right or justified). Each line is lineHeight times its largest font size
// high, the glyphs centred in it.
class DetailTextItem : public ComponentView
{
    Q_OBJECT
public:
    DetailTextItem(QList<DetailTextRun> runs, Qt::Alignment lineAlignment, double lineHeight,
                   QGraphicsItem *parent = nullptr);

    const QList<DetailTextRun> &runs() const { return m_runs; }
    QString plainText() const;
    Qt::Alignment lineAlignment() const { return m_alignment; }
    // The height of the paragraph at a width.
    double heightForWidth(double width) const;
    // The lines laid out at the current width, for tests: (text, box) per line.
    QList<std::pair<QString, QRectF>> lines() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void layOut(double width) const;

    QList<DetailTextRun> m_runs;
    Qt::Alignment m_alignment;
    double m_lineHeight;
    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
    mutable QTextLayout m_layout;
    mutable double m_laidOutWidth = -1;
    mutable double m_height = 0;
};

} // namespace orv
