#pragma once

#include <QWidget>

class QScrollArea;

namespace orv {

// A plain rounded surface (card, sheet) of one fill colour; squareBottom leaves the lower
// corners square, for a sheet that rises from the bottom edge.
class SurveySurface : public QWidget
{
    Q_OBJECT
public:
    SurveySurface(QColor fill, int radius, QWidget *parent = nullptr, bool squareBottom = false);

    // Gives the widget a soft drop shadow below it.
    static void addSoftShadow(QWidget *widget, int blur, int offsetY, int alpha);
    // A frameless vertical scroll area over a transparent background.
    static QScrollArea *makeScrollArea(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    int m_radius;
    bool m_squareBottom;
};

} // namespace orv
