#pragma once

#include <QPushButton>

#include <functional>

namespace orv {

// An outlined button with a 16-unit icon before its label, for the dark survey dialogs:
// white at 70 % opacity, or red (0xFFFF6B6B) when destructive; the outline in the same
// colour at half opacity.
class DarkOutlinedButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr QRgb kDestructiveColor = 0xFFFF6B6B;

    DarkOutlinedButton(const QIcon &icon, const QString &label, std::function<void()> onPressed,
                       bool destructive = false, QWidget *parent = nullptr);

    QColor foreground() const { return m_foreground; }

private:
    QColor m_foreground;
};

} // namespace orv
