#pragma once

#include <QGraphicsItem>
#include <QImage>

namespace orv {

// Beneath the page: its black shadow (54 %, blur 24) and a white border 2 units wide
// around it. The shadow is blurred once per page size and then drawn from that image.
class PageFrame : public QGraphicsItem
{
public:
    static constexpr double kBorder = 2;
    static constexpr double kBlur = 24;

    explicit PageFrame(const QSizeF &pageSize, QGraphicsItem *parent = nullptr);

    void setPageSize(const QSizeF &size);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void renderShadow();

    QSizeF m_size;
    QImage m_shadow; // covers the page grown by twice the blur, at a reduced scale
};

} // namespace orv
