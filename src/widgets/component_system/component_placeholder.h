#pragma once

#include "core/ui/app_icons.h"
#include "widgets/component_system/component_view.h"

#include <functional>

namespace orv {

struct ComponentBuildContext;

// The shared view of an empty, not yet loaded or failed component: the box filled with
// the theme's highest surface-container colour, an icon and a message in the centre and,
// when both a label and an action are given, an outlined retry button.
class ComponentPlaceholder : public ComponentView
{
    Q_OBJECT
public:
    ComponentPlaceholder(const ComponentBuildContext &context, AppIconGlyph icon, QString message,
                         QString actionLabel = {}, std::function<void()> onAction = {});

    AppIconGlyph icon() const { return m_icon; }
    const QString &message() const { return m_message; }
    bool hasActionButton() const { return !m_actionLabel.isEmpty() && m_onAction; }
    // The retry button's box in the view's coordinates (empty without one).
    QRectF actionButtonRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Layout
    {
        QRectF icon;
        QRectF message;
        QRectF button;
    };
    Layout layout() const;

    QColor m_background;
    QColor m_foreground;
    QColor m_outline;
    AppIconGlyph m_icon;
    QString m_message;
    QString m_actionLabel;
    std::function<void()> m_onAction;
};

} // namespace orv
