/*
 * Builds the quiz start screen from a scroll area, a centring holder and one shadowed card, capped
 * at 420 pixels wide. The card stacks the quiz icon, the title, an optional description, a row of
 * rule chips, and then either the start button or the preview note. The caller's onStart runs only
 * from that button. The button exists only when the view is interactive and a callback was given;
 * otherwise startButton() returns null.
 */
#include "widgets/component_system/views/survey/survey_start_view.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/views/survey/survey_style.h"
#include "widgets/component_system/views/survey/survey_surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace orv {

using namespace survey_style;

namespace {

// A rounded pill with a small icon and text in dark grey.
QWidget *makeRuleChip(AppIconGlyph glyph, const QString &text, QWidget *parent)
{
    // The object name scopes the stylesheet to this chip alone, so its child labels do not pick up
    // the pill background. WA_StyledBackground is needed for a plain QWidget to paint a stylesheet
    // background at all.
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("surveyRuleChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#surveyRuleChip { background: #F3F5F9; border-radius: 14px; }"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(5);
    row->addWidget(makeIcon(glyph, QColor(kDarkGrey), 16, chip));
    auto *label = makeLabel(text, QColor(kDarkGrey), 14, 400, chip);
    // makeLabel wraps by default, so the chip turns wrapping off to keep its text on one line and
    // the pill at its natural width.
    label->setWordWrap(false);
    row->addWidget(label);
    return chip;
}

} // namespace

SurveyStartView::SurveyStartView(const SurveyComponent &component, int questionCount, bool interactive,
                                 std::function<void()> onStart, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = SurveySurface::makeScrollArea(this);
    outer->addWidget(scroll);

    // The holder is created without a parent; setWidget below hands it to the scroll area, which
    // then owns it.
    auto *holder = new QWidget;
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(20, 20, 20, 20);
    auto *card = new SurveySurface(QColor(255, 255, 255, 235), 18, holder);
    card->setMaximumWidth(420);
    SurveySurface::addSoftShadow(card, 24, 6, 40);
    // Equal stretches above and below centre the card vertically when it is shorter than the
    // viewport; when it is taller, the area scrolls instead.
    centre->addStretch(1);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    scroll->setWidget(holder);

    const QColor accent = QColor::fromRgba(component.accentColor);
    const QColor text = QColor::fromRgba(component.textColor);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    column->addWidget(makeIcon(AppIconGlyph::quiz, accent, 64, card), 0, Qt::AlignHCenter);
    auto *title = makeLabel(component.title, text, 24, QFont::Bold, card);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // A description of only whitespace counts as none, so no empty label adds spacing to the card.
    if (!component.description.trimmed().isEmpty()) {
        auto *description = makeLabel(component.description, QColor(kGrey), 16, 400, card);
        description->setAlignment(Qt::AlignCenter);
        column->addWidget(description);
    }
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addStretch(1);
    chips->addWidget(makeRuleChip(kList, QStringLiteral("共 %1 题").arg(questionCount), card));
    // The time-limit chip appears only for a positive limit. With 10 questions, no limit and a
    // passRate of 60, the row shows just the count chip and the 60% chip.
    if (component.timeLimit > 0)
        chips->addWidget(makeRuleChip(AppIconGlyph::timer, QStringLiteral("限时 %1 分钟").arg(component.timeLimit), card));
    chips->addWidget(makeRuleChip(kCheckCircleOutline, QStringLiteral("及格 %1%").arg(component.passRate), card));
    chips->addStretch(1);
    column->addLayout(chips);
    // Both conditions are needed: an interactive view without a callback still shows the preview
    // note, and m_start stays null.
    if (interactive && onStart) {
        m_start = makeFilledButton(AppIconGlyph::playArrow, QStringLiteral("开始答题"), accent, card);
        // The callback is moved into the lambda, and the connection uses this view as its context,
        // so it is dropped with the view.
        connect(m_start, &QPushButton::clicked, this, [onStart = std::move(onStart)] { onStart(); });
        column->addWidget(m_start);
    } else {
        auto *note = makeLabel(QStringLiteral("（预览模式，无法作答）"), QColor(kGrey), 15, 400, card);
        note->setAlignment(Qt::AlignCenter);
        column->addWidget(note);
    }
}

} // namespace orv
