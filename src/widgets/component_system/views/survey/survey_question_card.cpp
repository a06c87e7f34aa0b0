/*
 * Builds one question card from its Params in a single pass: a head row with the number, title and
 * type badge, then either a text field, a notice that there are no options, or one option tile per
 * option. A revealed card marks its tiles right or wrong and adds a feedback banner at the end.
 * Taps and typing only call back through onChoice and onText, and setAnswers later re-syncs tile
 * selection without rebuilding the card.
 */
#include "widgets/component_system/views/survey/survey_question_card.h"

#include "widgets/component_system/views/survey/survey_judging.h"
#include "widgets/component_system/views/survey/survey_option_tile.h"
#include "widgets/component_system/views/survey/survey_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace orv {

using namespace survey_style;

namespace {

// A box that fills and outlines itself in a colour, for the feedback banner.
class TintedBox : public QWidget
{
public:
    TintedBox(QColor color, QWidget *parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is the colour at 40 % and the fill at 10 %; the half-pixel inset keeps the
        // 1-pixel pen inside the widget so no edge is clipped.
        painter.setPen(QPen(faded(m_color, 0.4), 1));
        painter.setBrush(faded(m_color, 0.1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QColor m_color;
};

} // namespace

SurveyQuestionCard::SurveyQuestionCard(Params params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    const SurveyQuestion &q = m_params.question;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    // Numbers are shown from 1, so index 0 reads as 1.
    auto *number = makeLabel(QString::number(m_params.index + 1), Qt::white, 15, QFont::Bold, this);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(28, 28);
    number->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px;")
                              .arg(cssColor(m_params.accent)));
    head->addWidget(number, 0, Qt::AlignTop);
    // A required question gets a trailing asterisk; the title takes the spare width (stretch 1)
    // while the number and the badge stay top-aligned.
    head->addWidget(makeLabel(q.required ? q.title + QStringLiteral(" *") : q.title, m_params.textColor, 18,
                              QFont::DemiBold, this),
                    1);
    head->addWidget(makeTypeBadge(q.type, m_params.accent, this), 0, Qt::AlignTop);
    column->addLayout(head);

    if (q.type == SurveyQuestionType::text) {
        m_field = new QPlainTextEdit(this);
        m_field->setPlaceholderText(QStringLiteral("请输入文字回答"));
        QFont font = m_field->font();
        font.setPixelSize(17);
        m_field->setFont(font);
        // The field's height stays between two and four text lines plus 16 pixels for padding and
        // border, so a longer answer scrolls instead of growing the card.
        const int line = m_field->fontMetrics().lineSpacing();
        m_field->setMinimumHeight(2 * line + 16);
        m_field->setMaximumHeight(4 * line + 16);
        // A text answer lives in the first entry of answers; with no entry the field starts empty.
        m_field->setPlainText(m_params.answers.value(0));
        m_field->setEnabled(m_params.enabled);
        m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(255,255,255,220); color: %1;"
                                              " border: 1px solid %2; border-radius: 8px; padding: 4px; }")
                                   .arg(cssColor(m_params.textColor), cssColor(QColor(0xFFBFC5D0))));
        // Every edit sends the whole current text, not just the change.
        connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
            if (m_params.onText)
                m_params.onText(m_field->toPlainText());
        });
        column->addWidget(m_field);
    } else if (q.options.isEmpty()) {
        column->addWidget(makeLabel(QStringLiteral("该题暂无选项"), faded(m_params.textColor, 0.5), 15, 400, this));
    } else {
        // Marks follow the correctness of the whole answer, not of each option. In a multiple
        // question where A is right and C is wrong, choosing both marks both selected tiles wrong,
        // and an unselected right option B is marked right.
        const bool correct = m_params.revealed && isSurveyAnswerCorrect(q, m_params.answers);
        const QStringList rightOptions = m_params.revealed ? surveyCorrectOptionTexts(q) : QStringList{};
        for (const QString &option : q.options) {
            SurveyOptionTile::Params tile;
            tile.text = option;
            tile.selected = m_params.answers.contains(option);
            tile.enabled = m_params.enabled;
            tile.multiple = q.type == SurveyQuestionType::multiple;
            tile.accent = m_params.accent;
            tile.textColor = m_params.textColor;
            if (m_params.revealed) {
                if (tile.selected)
                    tile.mark = QColor(correct ? kRight : kWrong);
                else if (rightOptions.contains(option))
                    tile.mark = QColor(kRight);
            }
            // The option text is captured by value, so each tile reports its own option.
            tile.onTap = [this, option] {
                if (m_params.onChoice)
                    m_params.onChoice(option);
            };
            auto *widget = new SurveyOptionTile(std::move(tile), this);
            m_tiles.append(widget);
            column->addWidget(widget);
        }
    }
    // The banner computes correctness again on its own and appears only on a revealed card.
    if (m_params.revealed)
        column->addWidget(makeBanner(isSurveyAnswerCorrect(q, m_params.answers)));
}

QWidget *SurveyQuestionCard::makeBanner(bool correct)
{
    const QColor signal(correct ? kRight : kWrong);
    auto *banner = new TintedBox(signal, this);
    banner->setObjectName(QStringLiteral("surveyFeedback"));
    auto *column = new QVBoxLayout(banner);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(makeIcon(correct ? kCheckCircle : kCancel, signal, 22, banner));
    head->addWidget(makeLabel(correct ? QStringLiteral("回答正确") : QStringLiteral("回答错误"), signal, 17,
                              QFont::Bold, banner),
                    1);
    column->addLayout(head);
    // A right answer shows only the head row. A wrong one adds the correct answer, and the
    // explanation too if its trimmed text is not empty.
    if (!correct) {
        column->addWidget(makeLabel(QStringLiteral("正确答案：") + formatSurveyCorrect(m_params.question), signal,
                                    16, 400, banner));
        const QString explanation = m_params.question.explanation.trimmed();
        if (!explanation.isEmpty())
            column->addWidget(makeLabel(QStringLiteral("解析：") + explanation, QColor(kDarkGrey), 15, 400, banner));
    }
    return banner;
}

void SurveyQuestionCard::setAnswers(const QStringList &answers)
{
    m_params.answers = answers;
    // Tiles are matched to answers by their option text, the same rule the constructor used to set
    // their first selection.
    for (SurveyOptionTile *tile : std::as_const(m_tiles))
        tile->setSelected(answers.contains(tile->text()));
}

void SurveyQuestionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A translucent white fill with no outline lets the background show through slightly.
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
}

} // namespace orv
