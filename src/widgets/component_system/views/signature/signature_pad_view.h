#pragma once

#include "widgets/component_system/component_view.h"

#include <QPointer>

#include <memory>

class QGraphicsProxyWidget;

namespace orv {

struct SignatureComponent;
class SignatureBoard;
class SignatureBoardItem;
class SignatureControlBar;
class SignatureResultDialog;
class SignatureShareService;

// The view of a signature pad. In the editor it shows sample strokes on the background;
// interactive, a visitor signs on the drawing area above the control bar and confirms:
// the drawing goes out as PNG through the sharing service, and the result dialog shows
// it with its download QR code. The drawing lives as long as the view.
class SignaturePadView : public ComponentView
{
    Q_OBJECT
public:
    SignaturePadView(std::shared_ptr<const SignatureComponent> component, bool interactive,
                     SignatureShareService *share);
    ~SignaturePadView() override;

    bool interactive() const { return m_interactive; }
    // Null in the editor.
    SignatureBoard *board() const { return m_board.get(); }
    SignatureBoardItem *boardItem() const { return m_boardItem; }
    SignatureControlBar *controlBar() const;
    bool hintShown() const;
    QRectF drawingArea() const;
    SignatureResultDialog *resultDialog() const;

    // Exports, publishes and opens the result dialog (when the view is still shown).
    void confirm();
    void clear();

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    void openDialog(std::optional<QByteArray> png, const struct SignatureShareInfo &info,
                    std::optional<QString> error);

    std::shared_ptr<const SignatureComponent> m_component;
    bool m_interactive;
    QPointer<SignatureShareService> m_share;
    std::unique_ptr<SignatureBoard> m_board;
    SignatureBoardItem *m_boardItem = nullptr;
    QGraphicsItem *m_hint = nullptr;
    QGraphicsProxyWidget *m_bar = nullptr;
    QPointer<SignatureResultDialog> m_dialog;
};

} // namespace orv
