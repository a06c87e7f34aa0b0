/*
 * Builds a modal layer as a child of the covered window. The constructor picks that window through
 * hostWindow, sizes itself to it and watches the window's resizes through an event filter, so the
 * layer and its content follow the window. Mouse presses and releases are judged against the
 * content's geometry to tell a barrier tap. closeOverlay is the single way out, and m_closing
 * makes any second call (from Escape, a tap or the slot) do nothing.
 */
#include "widgets/common/modal_overlay.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orv {

namespace {

QPointer<QWidget> &host()
{
    // One host shared by every overlay in the process. QPointer turns it null once the host widget
    // is destroyed, and hostWindow then falls back to the top-level window.
    static QPointer<QWidget> widget;
    return widget;
}

} // namespace

ModalOverlay::ModalOverlay(QWidget *anyWidgetOfWindow, QColor barrier, bool closeOnBarrierTap)
    : QWidget(hostWindow(anyWidgetOfWindow)), m_barrier(barrier), m_closeOnBarrierTap(closeOnBarrierTap)
{
    // Mouse events the layer receives stay here and do not travel on to the window beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    if (QWidget *window = parentWidget()) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

ModalOverlay::~ModalOverlay() = default;

void ModalOverlay::setHost(QWidget *widget)
{
    host() = widget;
}

QWidget *ModalOverlay::hostWindow(QWidget *anyWidgetOfWindow)
{
    if (!anyWidgetOfWindow)
        return nullptr;
    QWidget *root = host();
    // The host itself, or any widget inside it, maps to the host. A widget in another top-level
    // window maps to that window instead.
    if (root && (root == anyWidgetOfWindow || root->isAncestorOf(anyWidgetOfWindow)))
        return root;
    return anyWidgetOfWindow->window();
}

QWidget *ModalOverlay::widgetOfItem(const QGraphicsItem *item)
{
    if (!item || !item->scene())
        return nullptr;
    const QList<QGraphicsView *> views = item->scene()->views();
    for (QGraphicsView *view : views) {
        if (view->isVisible())
            return view;
    }
    return views.isEmpty() ? nullptr : views.first();
}

void ModalOverlay::setContent(QWidget *content, const QRect &rect)
{
    m_content = content;
    content->setParent(this);
    setContentRect(rect);
    content->show();
}

void ModalOverlay::setContentRect(const QRect &rect)
{
    m_contentRect = rect;
    if (m_content)
        m_content->setGeometry(rect.isEmpty() ? this->rect() : rect);
}

void ModalOverlay::closeOverlay()
{
    if (m_closing)
        return;
    m_closing = true;
    // The filter is dropped before hiding, so the window's later resizes stop reaching this layer
    // while its deletion is pending.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    emit closed();
    deleteLater();
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_closing) {
        setGeometry(parentWidget()->rect());
        emit layoutChanged(size());
    }
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    if (m_barrier.alpha() > 0)
        QPainter(this).fillRect(rect(), m_barrier);
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape)
        closeOverlay();
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Records whether the press began outside the content. A release counts as a tap only if it
    // also ends outside, so a press that starts in the content and is dragged out does not close
    // the layer.
    m_barrierPressed = !m_content || !m_content->geometry().contains(event->position().toPoint());
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_barrierPressed && (!m_content || !m_content->geometry().contains(event->position().toPoint()));
    m_barrierPressed = false;
    if (tap && m_closeOnBarrierTap)
        closeOverlay();
}

} // namespace orv
