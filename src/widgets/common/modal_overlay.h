#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QGraphicsItem;

namespace orv {

// A modal layer over a whole window (the application's root view): it paints a barrier over everything beneath, takes
// every touch and key meant for the window below and holds one content widget at a rect of
// its own (the whole layer when none is set). A tap on the barrier beside the content closes
// it when asked for; Escape closes it. Closing hides it, emits closed() once and deletes it
// later. It lives in the window itself, so it needs no compositor to be see-through.
class ModalOverlay : public QWidget
{
    Q_OBJECT
public:
    // The barrier of a dialog over a screen that stays visible (black at 54 %).
    static constexpr QRgb kDimmedBarrier = 0x8A000000;

    // Covers the top-level window of the given widget; shows itself.
    ModalOverlay(QWidget *anyWidgetOfWindow, QColor barrier, bool closeOnBarrierTap);
    ~ModalOverlay() override;

    // Takes the content; rect in the layer's coordinates (empty: the whole layer).
    void setContent(QWidget *content, const QRect &rect = {});
    QWidget *content() const { return m_content; }
    void setContentRect(const QRect &rect);
    bool isClosing() const { return m_closing; }

    // The widget covered: the host when the given widget lies inside it, else its top-level
    // widget.
    static QWidget *hostWindow(QWidget *anyWidgetOfWindow);
    // The application's root view: overlays lie inside it, so layers it raises later (the
    // screensaver) cover them too.
    static void setHost(QWidget *host);
    // The graphics view that shows an item (a visible one first), or null while it is shown
    // nowhere; an overlay opened from the item covers that view's window.
    static QWidget *widgetOfItem(const QGraphicsItem *item);

public slots:
    void closeOverlay();

signals:
    void closed();
    // The layer took a new size (it follows its window); contents lay themselves out again.
    void layoutChanged(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_barrier;
    bool m_closeOnBarrierTap;
    bool m_barrierPressed = false;
    bool m_closing = false;
    QPointer<QWidget> m_content;
    QRect m_contentRect;
};

} // namespace orv
