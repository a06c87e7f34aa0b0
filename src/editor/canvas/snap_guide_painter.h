#pragma once

#include "core/utils/geometry_snapper.h"

#include <QGraphicsItem>

#include <vector>

namespace orv {

// The snap guides of a running gesture: red lines 1 unit wide across the whole page.
// Takes no input. A change repaints only the lines that went and came, not the page.
class SnapGuidePainter : public QGraphicsItem
{
public:
    static inline const QColor kColor{0xFF, 0x3B, 0x30};

    explicit SnapGuidePainter(const QSizeF &pageSize, QGraphicsItem *parent = nullptr);

    void setPageSize(const QSizeF &size);
    void setGuides(const std::vector<SnapGuide> &guides);
    const std::vector<SnapGuide> &guides() const { return m_guides; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The area a guide's line covers, in item coordinates.
    QRectF lineRect(const SnapGuide &guide) const;

    QSizeF m_size;
    std::vector<SnapGuide> m_guides;
};

} // namespace orv
