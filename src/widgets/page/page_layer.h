#pragma once

#include <QGraphicsObject>

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// Holds what lies under a page's particle effect (background and components). While
// flattened it paints them as one layer: rendered into a pixmap in device coordinates and
// drawn from there until something inside changes. An animated effect above repaints the
// whole page on every frame; the layer makes that one copy instead of drawing every
// component again. Without such an effect it is better off: a small change then repaints
// only its own area instead of the whole layer.
//
// Content that changes nearly every frame (a video, a marquee, a looping animation) would
// make the layer render afresh each time, which costs more than it saves: when most of the
// recent frames needed a fresh layer, flattening pauses for a while and then tries again.
class PageLayer : public QGraphicsObject
{
    Q_OBJECT
public:
    // Frames looked back on, and how many of them with a fresh layer pause flattening.
    static constexpr int kWindow = 8;
    static constexpr int kFreshLimit = 4;
    static constexpr int kPauseMs = 3000;

    // `clock` times the pause; null means the system clock.
    explicit PageLayer(ClockSource *clock = nullptr, QGraphicsItem *parent = nullptr);
    ~PageLayer() override;

    void setSize(const QSizeF &size);
    QSizeF size() const { return m_size; }

    // Whether the layer should be flattened (the page shows a running effect).
    void setFlattened(bool flattened);
    bool isFlattened() const { return m_flattened; }
    // Flattened and not paused for live content.
    bool isDrawnAsLayer() const;
    bool isPaused() const;

    // Makes the process's shared pixmap cache large enough for a layer of that many device
    // pixels and the components' own caches beside it. The limit is only ever raised.
    static void reserveCacheRoom(const QSize &devicePixels);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class LayerEffect;
    friend class LayerEffect;

    // One frame drawn from the layer; `fresh` when it had to be rendered again first.
    void layerDrawn(bool fresh);
    void applyEffectState();

    QSizeF m_size;
    bool m_flattened = false;
    quint32 m_history = 0; // one bit per recent frame, set when fresh
    std::unique_ptr<ClockTimer> m_pause;
    LayerEffect *m_effect = nullptr;
};

} // namespace orv
