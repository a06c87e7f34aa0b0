/*
 * A labelled minus/value/plus row that reports value plus or minus one to the owner's callback.
 * The stepper does not change its own value or label; the owner is expected to rebuild it with the
 * new value. The range is kept only by disabling the buttons when the stepper is built, and
 * minimum and maximum are not stored.
 */
#include "editor/program_settings/number_stepper.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace orv {

NumberStepper::NumberStepper(const QString &label, int value, int minimum, int maximum,
                             std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new QLabel(label, this));

    // Each button calls step with its fixed delta and takes no focus, so clicks do not move
    // keyboard focus.
    const auto button = [this](AppIconGlyph glyph, int delta) {
        auto *b = new QToolButton(this);
        b->setIcon(appIcon(glyph));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, delta] { step(delta); });
        return b;
    };
    m_minus = button(AppIconGlyph::remove, -1);
    m_minus->setObjectName(QStringLiteral("stepperMinus"));
    m_minus->setEnabled(value > minimum);
    row->addWidget(m_minus);

    auto *shown = new QLabel(QString::number(value), this);
    shown->setObjectName(QStringLiteral("stepperValue"));
    shown->setAlignment(Qt::AlignCenter);
    shown->setFixedWidth(44);
    QFont bold = shown->font();
    bold.setBold(true);
    shown->setFont(bold);
    row->addWidget(shown);

    m_plus = button(AppIconGlyph::add, 1);
    m_plus->setObjectName(QStringLiteral("stepperPlus"));
    m_plus->setEnabled(value < maximum);
    row->addWidget(m_plus);
}

void NumberStepper::step(int delta)
{
    if (!m_onChanged)
        return;
    // The owner may rebuild (and delete) this stepper from inside the callback.
    const auto callback = m_onChanged;
    // next is not clamped. A button disabled at the range edge is the only thing that keeps it in
    // range.
    const int next = m_value + delta;
    // The lambda captures only the local copies, so it reads no member once the callback has run.
    // The callback runs through runGuarded with an error message prefix.
    runGuarded(QStringLiteral("数值修改失败: "), [&] { callback(next); });
}

} // namespace orv
