/*
 * Lays out the finished screen as a centred column between two stretches: an 80-pixel check icon,
 * the component's completed text in its text colour, and a restart button only when a restart
 * action is given.
 */
#include "widgets/component_system/views/survey/survey_completed_view.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/views/survey/survey_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

using namespace survey_style;

SurveyCompletedView::SurveyCompletedView(const SurveyComponent &component, std::function<void()> onRestart,
                                         QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(makeIcon(kCheckCircleOutline, QColor(kRight), 80, this), 0, Qt::AlignHCenter);
    auto *text = makeLabel(component.completedText, QColor::fromRgba(component.textColor), 20, 500, this);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Without an action m_restart stays null, and restartButton() returns null.
    if (onRestart) {
        m_restart = makeOutlinedButton(kReplay, QStringLiteral("重新填写"), QColor::fromRgba(component.accentColor),
                                       this);
        // The action is moved into the click handler, which then calls it on each click.
        connect(m_restart, &QPushButton::clicked, this, [onRestart = std::move(onRestart)] { onRestart(); });
        column->addWidget(m_restart, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

} // namespace orv
