#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>

namespace orv {

class SignatureBoard;

// The drawing area of a signature pad: the background box and the board's strokes, drawn
// with the mouse or a finger. Finished strokes are kept in an image at the device's
// resolution, so a new segment costs the same however full the board is; only the stroke
// under the pen is drawn afresh, and only where it grew.
class SignatureBoardItem : public QGraphicsObject
{
    Q_OBJECT
public:
    SignatureBoardItem(SignatureBoard *board, QColor background, QGraphicsItem *parent = nullptr);

    void setSize(const QSizeF &size);
    QSizeF size() const { return m_size; }
    void setBackground(const QColor &color);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void boardChanged();
    QPointF clamped(QPointF point) const;
    void ensureCache(const QTransform &deviceTransform);
    int finishedCount() const;

    QPointer<SignatureBoard> m_board;
    QColor m_background;
    QSizeF m_size;
    QImage m_cache;
    QTransform m_cacheTransform;
    int m_cachedStrokes = 0;
};

} // namespace orv
