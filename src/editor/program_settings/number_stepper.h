#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace orv {

// A bounded whole number with minus and plus buttons. It keeps no value of its own: it shows
// the value given and reports value - 1 or value + 1; the owner stores it and rebuilds.
// A button is disabled once the value reaches its bound; a value outside the bounds is shown
// as it is and can be stepped back towards them.
class NumberStepper : public QWidget
{
    Q_OBJECT
public:
    NumberStepper(const QString &label, int value, int minimum, int maximum,
                  std::function<void(int)> onChanged, QWidget *parent = nullptr);

    int value() const { return m_value; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }

private:
    void step(int delta);

    int m_value;
    std::function<void(int)> m_onChanged;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
};

} // namespace orv
