/*
 * Presents a signature component as a scene item in one of two modes. In the editor it only paints
 * a preview through SignaturePreviewPainter. Interactive, it owns a SignatureBoard and three
 * children: the board item for drawing, a hint shown while the board is empty, and the control
 * bar, embedded through a proxy widget below the drawing area. Confirming exports the board to PNG
 * at the drawing area's size, publishes it through the share service and opens the result dialog;
 * the dialog's retry clears the board, and closing the dialog stops the share. updateComponent
 * pushes new settings into the existing children rather than rebuilding them.
 */
#include "widgets/component_system/views/signature/signature_pad_view.h"

#include "core/debug_print.h"
#include "core/signature/signature_board.h"
#include "core/signature/signature_share_service.h"
#include "core/ui/app_icons.h"
#include "models/components/signature_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/signature/signature_board_item.h"
#include "widgets/component_system/views/signature/signature_control_bar.h"
#include "widgets/component_system/views/signature/signature_preview_painter.h"
#include "widgets/component_system/views/signature/signature_result_dialog.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPushButton>

#include <exception>

namespace orv {

namespace {

// The hint on an empty board: the pen icon above the hint text, both faint in the pen
// colour. Touches pass through to the board.
class SignatureHint : public QGraphicsItem
{
public:
    // Accepting no buttons lets presses fall through to the board item underneath, so a stroke can
    // start on top of the hint.
    explicit SignatureHint(QGraphicsItem *parent) : QGraphicsItem(parent) { setAcceptedMouseButtons(Qt::NoButton); }

    void set(const QSizeF &size, const QColor &color, const QString &text)
    {
        // This must come before m_size changes, because boundingRect is derived from m_size.
        prepareGeometryChange();
        m_size = size;
        m_color = color;
        m_text = text;
        update();
    }
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QPointF centre = boundingRect().center();
        QColor icon = m_color;
        icon.setAlphaF(0.35);
        // The 40-pixel icon box ends 4 pixels above the centre, and the text starts 2 pixels below
        // it.
        paintAppIcon(*painter, QRectF(centre.x() - 20, centre.y() - 44, 40, 40), AppIconGlyph::draw, 36, icon);
        QColor text = m_color;
        text.setAlphaF(0.45);
        QFont font = painter->font();
        font.setPixelSize(13);
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(QRectF(0, centre.y() + 2, m_size.width(), 20), Qt::AlignHCenter | Qt::AlignTop, m_text);
    }

private:
    QSizeF m_size;
    QColor m_color;
    QString m_text;
};

} // namespace

SignaturePadView::SignaturePadView(std::shared_ptr<const SignatureComponent> component, bool interactive,
                                   SignatureShareService *share)
    : m_component(std::move(component)), m_interactive(interactive), m_share(share)
{
    // Editor views create no children, so every child pointer stays null; board(), controlBar()
    // and hintShown() rely on that.
    if (!m_interactive)
        return;
    m_board = std::make_unique<SignatureBoard>(QColor::fromRgba(m_component->penColor), m_component->penWidth);
    m_boardItem = new SignatureBoardItem(m_board.get(), QColor::fromRgba(m_component->backgroundColor), this);
    m_hint = new SignatureHint(this);
    // The bar is created without a parent; setWidget on the proxy below takes it over.
    auto *bar = new SignatureControlBar(m_board.get(), m_component->confirmText, m_component->showClearButton,
                                        m_component->showConfirmButton);
    connect(bar, &SignatureControlBar::clearRequested, this, &SignaturePadView::clear);
    connect(bar, &SignatureControlBar::confirmRequested, this,
            [this] { runGuarded(QStringLiteral("确认签字"), [this] { confirm(); }); });
    m_bar = new QGraphicsProxyWidget(this);
    m_bar->setWidget(bar);
    // Hint visibility is only updated on the board's changed signal. Until the first change the
    // hint keeps its default, visible state.
    connect(m_board.get(), &SignatureBoard::changed, this,
            [this] { m_hint->setVisible(!m_board->hasSignature()); });
}

SignaturePadView::~SignaturePadView()
{
    // The dialog is parented to the window rather than to this view, so it is closed here so that
    // it does not stay open after the view is gone.
    if (m_dialog)
        m_dialog->close();
}

SignatureControlBar *SignaturePadView::controlBar() const
{
    // Only the constructor sets the proxy's widget, and it is always a SignatureControlBar, which
    // makes this cast hold.
    return m_bar ? static_cast<SignatureControlBar *>(m_bar->widget()) : nullptr;
}

SignatureResultDialog *SignaturePadView::resultDialog() const
{
    return m_dialog.data();
}

bool SignaturePadView::hintShown() const
{
    return m_hint && m_hint->isVisible();
}

QRectF SignaturePadView::drawingArea() const
{
    // The bar takes 56 pixels from the bottom but never more than the whole height: a view 40 high
    // gets a drawing area of zero height.
    const double barHeight = m_interactive ? std::min<double>(SignatureControlBar::kHeight, size().height()) : 0;
    return QRectF(0, 0, size().width(), size().height() - barHeight);
}

void SignaturePadView::resized()
{
    // In the editor only a repaint of the preview at the new size is needed.
    if (!m_interactive)
        return update();
    const QRectF area = drawingArea();
    m_boardItem->setSize(area.size());
    static_cast<SignatureHint *>(m_hint)->set(area.size(), QColor::fromRgba(m_component->penColor),
                                              m_component->hintText);
    // The bar fills whatever drawingArea leaves below it: in a view 200 high it spans y 144 to
    // 200.
    m_bar->setGeometry(QRectF(0, area.bottom(), size().width(), size().height() - area.height()));
}

void SignaturePadView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_interactive) {
        // In interactive mode only a flat box is painted here; the children draw on top of it.
        painter->fillRect(boxRect(), QColor(0xFFF5F6F8));
        return;
    }
    SignaturePreviewPainter(QColor::fromRgba(m_component->penColor), m_component->penWidth,
                            QColor::fromRgba(m_component->backgroundColor))
        .paint(*painter, size());
}

void SignaturePadView::clear()
{
    if (m_board)
        m_board->clear();
}

void SignaturePadView::confirm()
{
    // An empty board does nothing: there is no export and no dialog.
    if (!m_board || !m_board->hasSignature())
        return;
    std::optional<QByteArray> png;
    SignatureShareInfo info;
    std::optional<QString> error;
    try {
        // The export uses the drawing area's current size and the component's background colour.
        const QByteArray bytes = m_board->toPng(drawingArea().size(), QColor::fromRgba(m_component->backgroundColor));
        // Empty bytes count as a failed export: the error is set, nothing is published and png
        // stays empty.
        if (bytes.isEmpty()) {
            error = QStringLiteral("签名图片导出失败，请重试");
        } else {
            png = bytes;
            // png is stored before publishing, so a failed publish still shows the picture
            // alongside the error.
            if (!m_share)
                throw std::runtime_error("签名分享服务不可用");
            info = m_share->publish(bytes);
        }
    } catch (const std::exception &e) {
        error = QStringLiteral("签名导出失败：") + QString::fromUtf8(e.what());
    }
    // This is checked after the export and publish. If the view was hidden or left its scene in
    // the meantime, no dialog opens, because the dialog needs a view's window as its parent.
    if (!isVisible() || !scene() || scene()->views().isEmpty())
        return;
    openDialog(std::move(png), info, std::move(error));
}

void SignaturePadView::openDialog(std::optional<QByteArray> png, const SignatureShareInfo &info,
                                  std::optional<QString> error)
{
    // Only one result dialog is open at a time.
    if (m_dialog)
        m_dialog->close();
    // "重新签字": the dialog goes, then the board is cleared.
    auto opened = std::make_shared<QPointer<SignatureResultDialog>>();
    auto retry = [opened, self = QPointer<SignaturePadView>(this)] {
        if (*opened)
            (*opened)->close();
        if (self)
            self->clear();
    };
    auto *dialog = new SignatureResultDialog(std::move(png), info, std::move(error), std::move(retry),
                                             scene()->views().first()->window());
    *opened = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The share ends with the dialog, however it closes.
    connect(dialog, &QDialog::finished, dialog, [share = m_share] {
        if (share)
            share->stop();
    });
    m_dialog = dialog;
    dialog->open();
    const QRect window = dialog->parentWidget()->geometry();
    // Centres the dialog on its parent window's geometry.
    dialog->move(window.center() - dialog->rect().center());
}

bool SignaturePadView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                       const ComponentRenderContext &renderContext)
{
    auto next = std::dynamic_pointer_cast<const SignatureComponent>(component);
    // Returns false for a component of another type or a change of mode, which leaves the caller
    // to replace the view.
    if (!next || renderContext.interactive() != m_interactive)
        return false;
    const auto previous = std::exchange(m_component, next);
    if (m_interactive) {
        // The pen is reset only when the component's pen settings changed, so a colour or width
        // picked on the control bar survives updates to unrelated settings.
        if (next->penColor != previous->penColor || next->penWidth != previous->penWidth) {
            m_board->setPenColor(QColor::fromRgba(next->penColor));
            m_board->setPenWidth(next->penWidth);
        }
        m_boardItem->setBackground(QColor::fromRgba(next->backgroundColor));
        controlBar()->setConfirmText(next->confirmText);
        controlBar()->setButtonsShown(next->showClearButton, next->showConfirmButton);
        // resized lays the children out again, so new hint text and changed button visibility take
        // effect.
        resized();
    }
    update();
    return true;
}

} // namespace orv
