#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace orv {

// A picture of the screen shown before a route change, laid over the new screen and faded
// out; it lets every input through and deletes itself when the fade ends.
class RouteFade : public QWidget
{
    Q_OBJECT
public:
    RouteFade(QPixmap picture, int durationMs, QWidget *parent);

    QVariantAnimation *animation() const { return m_animation; }
    qreal opacity() const { return m_opacity; }
    // Ends the fade at once.
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    qreal m_opacity = 1;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace orv
