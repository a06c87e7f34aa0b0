/*
 * Builds the end screen of a scored attempt inside a scroll area: a summary card on top, then one
 * review tile per question. The constructor computes the score once from correctCount, the
 * question count and the component's pass rate, and the ring and the pass pill both read it. Each
 * tile looks up its question's answers by surveyAnswerKey and judges them with the same helpers
 * the question card uses.
 */
#include "widgets/component_system/views/survey/survey_result_view.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/views/survey/survey_style.h"
#include "widgets/component_system/views/survey/survey_surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace orv {

using namespace survey_style;

namespace {

// The score ring: a track and an arc filled to the rate, the percentage in the middle.
class ScoreRing : public QWidget
{
public:
    ScoreRing(double rate, int percent, QColor color, QWidget *parent)
        : QWidget(parent), m_rate(rate), m_percent(percent), m_color(color)
    {
        setFixedSize(140, 140);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by 6 leaves room for half of the 12-pixel pen, so the round stroke is not
        // clipped.
        const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
        // The grey track is a full circle, and the coloured arc is drawn over it.
        painter.setPen(QPen(QColor(0xFFE5E7EB), 12, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(ring);
        // With a rate of zero or below, only the track is drawn.
        if (m_rate > 0) {
            painter.setPen(QPen(m_color, 12, Qt::SolidLine, Qt::RoundCap));
            // Qt angles are in sixteenths of a degree: the arc starts at 12 o'clock, and a
            // negative span runs clockwise. A rate of 0.75 gives -round(0.75 × 5760) = -4320,
            // three quarters of the ring; rates above 1 are capped to a full circle.
            painter.drawArc(ring, 90 * 16, -int(std::lround(std::min(m_rate, 1.0) * 360 * 16)));
        }
        QFont big = font();
        big.setPixelSize(34);
        big.setWeight(QFont::ExtraBold);
        painter.setFont(big);
        painter.setPen(m_color);
        // The percentage and its caption sit in fixed bands measured from the top of the 140-pixel
        // widget.
        painter.drawText(QRectF(0, 28, width(), 48), Qt::AlignCenter, QStringLiteral("%1%").arg(m_percent));
        QFont small = font();
        small.setPixelSize(14);
        painter.setFont(small);
        painter.setPen(QColor(kGrey));
        painter.drawText(QRectF(0, 80, width(), 24), Qt::AlignCenter, QStringLiteral("得分率"));
    }

private:
    double m_rate;
    int m_percent;
    QColor m_color;
};

// Stacks a centred value over its caption; the object names let the two labels be found with
// findChild.
QWidget *makeStat(const QString &label, const QString &value, const QColor &color, QWidget *parent)
{
    auto *stat = new QWidget(parent);
    stat->setObjectName(QStringLiteral("surveyStat"));
    auto *column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *valueLabel = makeLabel(value, color, 26, QFont::Bold, stat);
    valueLabel->setObjectName(QStringLiteral("value"));
    valueLabel->setAlignment(Qt::AlignCenter);
    auto *labelLabel = makeLabel(label, QColor(kGrey), 14, 400, stat);
    labelLabel->setObjectName(QStringLiteral("label"));
    labelLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(valueLabel);
    column->addWidget(labelLabel);
    return stat;
}

} // namespace

SurveyResultView::SurveyResultView(const SurveyComponent &component, const QList<SurveyQuestion> &questions,
                                   const SurveyAnswers &answers, int correctCount, bool interactive,
                                   std::function<void()> onRestart, QWidget *parent)
    : QWidget(parent)
    , m_score(SurveyScore::of(correctCount, int(questions.size()), component.passRate))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = SurveySurface::makeScrollArea(this);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(makeSummary(component, interactive, std::move(onRestart)));
    const QColor textColor = QColor::fromRgba(component.textColor);
    for (int i = 0; i < questions.size(); ++i)
        column->addWidget(makeReviewTile(questions.at(i), i, answers.value(surveyAnswerKey(questions.at(i), i)),
                                         textColor));
    column->addStretch(1);
    scroll->setWidget(content);
}

QWidget *SurveyResultView::makeSummary(const SurveyComponent &component, bool interactive,
                                       std::function<void()> onRestart)
{
    auto *card = new SurveySurface(QColor(255, 255, 255, 225), 18, this);
    card->setObjectName(QStringLiteral("surveySummary"));
    SurveySurface::addSoftShadow(card, 20, 4, 36);
    // The pass state picks one colour, shared by the ring and the pill.
    const QColor color(m_score.passed ? kRight : kFail);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 22, 20, 22);
    column->setSpacing(14);
    column->addWidget(new ScoreRing(m_score.rate, m_score.percent, color, card), 0, Qt::AlignHCenter);
    auto *stats = new QHBoxLayout;
    stats->addWidget(makeStat(QStringLiteral("总题数"), QString::number(m_score.questionCount),
                              QColor(0, 0, 0, 222), card));
    stats->addWidget(makeStat(QStringLiteral("正确"), QString::number(m_score.correctCount), QColor(kRight), card));
    stats->addWidget(makeStat(QStringLiteral("错误"), QString::number(m_score.wrongCount()), QColor(kWrong), card));
    column->addLayout(stats);
    // The first arg picks the phrase by the pass state, and the second inserts component.passRate.
    auto *pill = makeLabel(QStringLiteral("%1及格线（%2%）")
                               .arg(m_score.passed ? QStringLiteral("已达到") : QStringLiteral("未达到"))
                               .arg(component.passRate),
                           color, 15, QFont::DemiBold, card);
    pill->setObjectName(QStringLiteral("surveyPassPill"));
    pill->setWordWrap(false);
    pill->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 14px; padding: 5px 14px;")
                            .arg(cssColor(color), cssColor(faded(color, 0.12))));
    column->addWidget(pill, 0, Qt::AlignHCenter);
    // The restart button is created only when the view is interactive and a callback was given.
    if (interactive && onRestart) {
        m_restart = makeOutlinedButton(AppIconGlyph::refresh, QStringLiteral("重新答题"),
                                       QColor::fromRgba(component.accentColor), card);
        // The callback is moved into the lambda, which keeps it alive for as long as the
        // connection lasts.
        connect(m_restart, &QPushButton::clicked, this, [onRestart = std::move(onRestart)] { onRestart(); });
        column->addWidget(m_restart, 0, Qt::AlignHCenter);
    }
    return card;
}

QWidget *SurveyResultView::makeReviewTile(const SurveyQuestion &question, int index, const QStringList &answers,
                                          const QColor &textColor)
{
    auto *tile = new SurveySurface(QColor(255, 255, 255, 225), 12, this);
    tile->setObjectName(QStringLiteral("surveyReview"));
    // Scorable and correct are judged separately, which gives three states: right, wrong or
    // unscored.
    const bool scorable = isSurveyScorable(question);
    const bool correct = isSurveyAnswerCorrect(question, answers);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    // Correct is tested first, so a correct verdict wins even over the scorable test. A wrong
    // scorable answer gets the cancel icon, and anything else gets the help icon in grey.
    auto *status = correct    ? makeIcon(kCheckCircle, QColor(kRight), 22, tile)
                   : scorable ? makeIcon(kCancel, QColor(kWrong), 22, tile)
                              : makeIcon(kHelp, QColor(kGrey), 22, tile);
    // The object name mirrors the icon's state, so that state can be read back from the widget.
    status->setObjectName(correct ? QStringLiteral("right") : scorable ? QStringLiteral("wrong")
                                                                       : QStringLiteral("unscored"));
    head->addWidget(status, 0, Qt::AlignTop);
    head->addWidget(makeLabel(QStringLiteral("%1. %2").arg(index + 1).arg(question.title), textColor, 17,
                              QFont::DemiBold, tile),
                    1);
    column->addLayout(head);
    // An unscored question shows no answer line; a wrong answer appends the correct one after
    // three spaces.
    if (scorable) {
        QString line = QStringLiteral("你的答案：") + formatSurveyAnswer(answers, question);
        if (!correct)
            line += QStringLiteral("   正确答案：") + formatSurveyCorrect(question);
        column->addWidget(makeLabel(line, QColor(correct ? kRight : kWrong), 15, 400, tile));
    }
    const QString explanation = question.explanation.trimmed();
    // The explanation appears on every tile whose trimmed text is not empty, whether the answer is
    // right or wrong.
    if (!explanation.isEmpty())
        column->addWidget(makeLabel(QStringLiteral("解析：") + explanation, QColor(kGrey), 14, 400, tile));
    return tile;
}

} // namespace orv
