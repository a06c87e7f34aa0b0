#pragma once

#include <QGraphicsView>

namespace orv {

// Shows a page scene at its design size, scaled to fit the widget and centred, with
// bars of the background colour around it (above and below, or left and right).
// Whatever lies outside the design area is covered by the bars.
class DesignViewport : public QGraphicsView
{
    Q_OBJECT
public:
    explicit DesignViewport(QWidget *parent = nullptr);
    DesignViewport(QGraphicsScene *scene, const QSizeF &designSize, QWidget *parent = nullptr);

    void setDesignSize(const QSizeF &designSize);
    QSizeF designSize() const { return m_designSize; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // The scale of the page and where it lies in the widget.
    double scale() const;
    QRectF pageRect() const;

    // The fit of a design size into an area: the scale and the centred page box.
    struct Fit
    {
        double scale = 1;
        QRectF page;
    };
    static Fit fit(const QSizeF &designSize, const QSizeF &area);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    void relayout();

    QSizeF m_designSize{1920, 1080};
    QColor m_background = Qt::black;
};

} // namespace orv
