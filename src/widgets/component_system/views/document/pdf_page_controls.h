#pragma once

#include <QGraphicsObject>

namespace orv {

// What lies over a shown PDF document: the page label ("3 / 10") 8 units from the
// bottom-left corner, white on translucent black, and the round "back to the first page"
// button 8 units from the bottom-right corner. Presses outside the button reach the
// document beneath.
class PdfPageControls : public QGraphicsObject
{
    Q_OBJECT
public:
    static constexpr double kInset = 8;
    static constexpr double kButtonSide = 40;

    explicit PdfPageControls(QGraphicsItem *parent = nullptr);

    void setSize(const QSizeF &size);
    void setPage(int page, int count);
    void setButtonEnabled(bool enabled);

    QString label() const;
    bool isButtonEnabled() const { return m_buttonEnabled; }
    QRectF labelRect() const;
    QRectF buttonRect() const;
    static QString buttonToolTip();

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void firstPageRequested();

protected:
    bool sceneEvent(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QSizeF m_size;
    int m_page = 1;
    int m_count = 1;
    bool m_buttonEnabled = false;
};

} // namespace orv
