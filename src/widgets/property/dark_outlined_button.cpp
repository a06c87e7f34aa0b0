/*
 * Styles a flat outlined push button for dark backgrounds and runs its press handler through
 * runGuarded with a failure prefix.
 */
#include "widgets/property/dark_outlined_button.h"

#include "core/debug_print.h"

namespace orv {

namespace {

QString rgba(const QColor &c)
{
    // Alpha is written as an integer 0–255 rather than a fraction.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

DarkOutlinedButton::DarkOutlinedButton(const QIcon &icon, const QString &label, std::function<void()> onPressed,
                                       bool destructive, QWidget *parent)
    : QPushButton(icon, label, parent)
{
    // The non-destructive text is white at alpha 178, about 70 % opacity.
    m_foreground = destructive ? QColor::fromRgba(kDestructiveColor) : QColor(255, 255, 255, 178);
    QColor outline = m_foreground;
    // The border takes half the text's opacity: 178 becomes about 89.
    outline.setAlphaF(m_foreground.alphaF() / 2);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 8px; padding: 6px 12px; }")
                      .arg(rgba(m_foreground), rgba(outline)));
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)] {
        // An empty handler is skipped; a non-empty one runs through runGuarded with the "按钮处理失败: "
        // prefix.
        if (onPressed)
            runGuarded(QStringLiteral("按钮处理失败: "), onPressed);
    });
}

} // namespace orv
