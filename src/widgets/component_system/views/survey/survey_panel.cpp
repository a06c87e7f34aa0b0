/*
 * Shows one SurveyAttempt as a column of header band, quiz toolbar, body and bottom bar. refresh()
 * brings every part in line with the attempt's current state. Parts are swapped through replace(),
 * which keeps each part's place in the column and defers the old part's deletion. The body is
 * remembered by a BodyKey, so a refresh that leaves the same screen only pushes the current
 * answers into the existing cards. Buttons, cards and the question sheet only call the attempt;
 * what they change is shown at the next refresh.
 */
#include "widgets/component_system/views/survey/survey_panel.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/views/survey/survey_attempt.h"
#include "widgets/component_system/views/survey/survey_card_list.h"
#include "widgets/component_system/views/survey/survey_completed_view.h"
#include "widgets/component_system/views/survey/survey_question_card.h"
#include "widgets/component_system/views/survey/survey_question_sheet.h"
#include "widgets/component_system/views/survey/survey_result_view.h"
#include "widgets/component_system/views/survey/survey_start_view.h"
#include "widgets/component_system/views/survey/survey_style.h"
#include "widgets/component_system/views/survey/survey_surface.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace orv {

using namespace survey_style;

namespace {

enum BodyKind { resultBody, completedBody, startBody, quizBody, questionnaireBody };

} // namespace

SurveyPanel::SurveyPanel(SurveyAttempt &attempt, bool interactive, std::function<QWidget *()> hostWindow,
                         QWidget *parent)
    : QWidget(parent)
    , m_attempt(attempt)
    , m_interactive(interactive)
    , m_hostWindow(std::move(hostWindow))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The toolbar is built once here and only updated afterwards in refreshToolbar.
    m_toolbar = new QWidget(this);
    auto *tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(12, 6, 16, 6);
    tools->setSpacing(6);
    m_listButton = new QPushButton(m_toolbar);
    m_listButton->setText(QStringLiteral("题目列表"));
    m_listButton->setCursor(Qt::PointingHandCursor);
    QFont font = m_listButton->font();
    font.setPixelSize(15);
    m_listButton->setFont(font);
    m_listButton->setFlat(true);
    connect(m_listButton, &QPushButton::clicked, this, &SurveyPanel::showQuestionList);
    tools->addWidget(m_listButton);
    tools->addStretch(1);
    m_remainingIcon = makeIcon(AppIconGlyph::timer, Qt::black, 18, m_toolbar);
    tools->addWidget(m_remainingIcon);
    m_remaining = makeLabel({}, Qt::black, 15, QFont::DemiBold, m_toolbar);
    m_remaining->setWordWrap(false);
    tools->addWidget(m_remaining);
    tools->addSpacing(12);
    m_progress = makeLabel({}, Qt::black, 15, 400, m_toolbar);
    m_progress->setWordWrap(false);
    tools->addWidget(m_progress);
    m_column->addWidget(m_toolbar);
    // With every slot still empty, the header goes in at 0 above the toolbar, then the body and
    // the bottom bar are appended below it.
    refresh();
}

SurveyPanel::~SurveyPanel()
{
    // The sheet may be parented to the host window rather than to the panel, so the panel deletes
    // it itself.
    delete m_sheet.data();
}

void SurveyPanel::setInteractive(bool interactive)
{
    // The flag is part of the body key, so a change rebuilds the body with or without input and
    // restart actions.
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    refresh();
}

void SurveyPanel::setBackground(const QImage &image)
{
    m_background = image;
    // Only a repaint: the image is drawn in paintEvent.
    update();
}

void SurveyPanel::refresh()
{
    rebuildHeader();
    refreshToolbar();
    refreshBody();
    refreshBottom();
}

void SurveyPanel::replace(QWidget *&slot, QWidget *with, int stretch)
{
    // Without an old part the new one goes at the end of the column.
    int at = m_column->count();
    if (slot) {
        at = m_column->indexOf(slot);
        m_column->removeWidget(slot);
        // Hidden at once, because its deletion waits for the event loop.
        slot->hide();
        // The old part may be running the click that led here.
        slot->deleteLater();
    }
    slot = with;
    // A null replacement just empties the slot, as for the bottom bar when there is nothing to
    // show.
    if (with)
        m_column->insertWidget(at, with, stretch);
}

void SurveyPanel::rebuildHeader()
{
    const SurveyComponent &component = m_attempt.component();
    // The header is rebuilt only when the attempt refers to another component object, compared by
    // address.
    if (m_headerOf != &component) {
        m_headerOf = &component;
        auto *band = new QWidget(this);
        band->setObjectName(QStringLiteral("surveyHeader"));
        band->setAttribute(Qt::WA_StyledBackground);
        band->setStyleSheet(QStringLiteral("#surveyHeader { background: %1; }")
                                .arg(cssColor(QColor::fromRgba(component.accentColor))));
        auto *column = new QVBoxLayout(band);
        column->setContentsMargins(20, 14, 20, 14);
        column->setSpacing(4);
        auto *title = makeLabel({}, Qt::white, 22, QFont::Bold, band);
        title->setWordWrap(false);
        title->setMinimumWidth(1);
        // An ignored horizontal policy and a minimum width of 1 let a long title be cut off
        // instead of widening the panel.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setText(component.title);
        column->addWidget(title);
        if (!component.description.trimmed().isEmpty()) {
            auto *description = makeLabel(component.description, faded(Qt::white, 0.85), 15, 400, band);
            // The description is limited to two lines' height plus 2 pixels.
            description->setMaximumHeight(2 * description->fontMetrics().lineSpacing() + 2);
            column->addWidget(description);
        }
        if (m_header) {
            replace(m_header, band, 0);
        } else {
            m_header = band;
            m_column->insertWidget(0, band);
        }
    }
    // Visibility is updated on every refresh, even when the band is kept.
    m_header->setVisible(!m_attempt.startScreenShowing());
}

void SurveyPanel::refreshToolbar()
{
    // The toolbar shows only while a quiz runs: started and not finished.
    const bool shown = m_attempt.isQuiz() && m_attempt.started() && !m_attempt.finished();
    m_toolbar->setVisible(shown);
    if (!shown)
        return;
    const SurveyComponent &component = m_attempt.component();
    const QColor text = QColor::fromRgba(component.textColor);
    m_listButton->setVisible(m_interactive);
    m_listButton->setIcon(appIcon(kNumberedList, QColor::fromRgba(component.accentColor)));
    m_listButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }")
                                    .arg(cssColor(QColor::fromRgba(component.accentColor))));
    const bool timed = component.timeLimit > 0;
    m_remainingIcon->setVisible(timed);
    m_remaining->setVisible(timed);
    if (timed) {
        // With 60 seconds or less left, the icon and label turn to the wrong-answer colour.
        const bool urgent = m_attempt.remainingSeconds() <= 60;
        const QColor iconColor = urgent ? QColor(kWrong) : faded(text, 0.6);
        const QColor labelColor = urgent ? QColor(kWrong) : faded(text, 0.7);
        m_remainingIcon->setPixmap(appIcon(AppIconGlyph::timer, iconColor).pixmap(18, 18));
        m_remaining->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(labelColor)));
        m_remaining->setText(QStringLiteral("剩余 ") + m_attempt.remainingLabel());
    }
    m_progress->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(faded(text, 0.6))));
    // Example: the first of 10 questions reads "1/10".
    m_progress->setText(QStringLiteral("%1/%2").arg(m_attempt.currentIndex() + 1).arg(m_attempt.questionCount()));
}

void SurveyPanel::refreshBody()
{
    BodyKey key;
    // The generation makes a restart rebuild the body even when the screen kind is the same.
    key.generation = m_attempt.generation();
    key.interactive = m_interactive;
    if (m_attempt.finished())
        key.kind = m_attempt.scored() ? resultBody : completedBody;
    else if (m_attempt.startScreenShowing())
        key.kind = startBody;
    else if (m_attempt.isQuiz()) {
        // Index and revealed are only set for a quiz, so moving to another question or revealing
        // its feedback rebuilds the single card.
        key.kind = quizBody;
        key.index = m_attempt.currentIndex();
        key.revealed = m_attempt.isCurrentRevealed();
    } else {
        key.kind = questionnaireBody;
    }
    // Answers go to every card built so far; the card list holds only the cards it has built.
    if (key == m_bodyKey) {
        // Same screen: only the choices of the cards changed.
        for (auto *card : m_body->findChildren<SurveyQuestionCard *>())
            card->setAnswers(m_attempt.answersOf(card->index()));
        return;
    }
    m_bodyKey = key;
    replace(m_body, buildBody(key.kind), 1);
}

QWidget *SurveyPanel::buildBody(int kind)
{
    const SurveyComponent &component = m_attempt.component();
    // The restart action goes only to an interactive panel; otherwise null, so no restart button
    // appears.
    auto restart = [this] { m_attempt.restart(); };
    switch (kind) {
    case resultBody:
        return new SurveyResultView(component, m_attempt.questions(), m_attempt.answers(), m_attempt.correctCount(),
                                    m_interactive, m_interactive ? std::function<void()>(restart) : nullptr, this);
    case completedBody:
        return new SurveyCompletedView(component, m_interactive ? std::function<void()>(restart) : nullptr, this);
    case startBody:
        return new SurveyStartView(component, m_attempt.questionCount(), m_interactive,
                                   m_interactive ? std::function<void()>([this] { m_attempt.startQuiz(); }) : nullptr,
                                   this);
    case quizBody: {
        // A quiz shows just the current question's card in a scroll area.
        auto *scroll = SurveySurface::makeScrollArea(this);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(buildCard(m_attempt.currentIndex(), m_attempt.isCurrentRevealed()));
        column->addStretch(1);
        scroll->setWidget(content);
        return scroll;
    }
    default:
        // A questionnaire builds its cards lazily, none revealed.
        return new SurveyCardList(m_attempt.questionCount(), [this](int i) { return buildCard(i, false); }, this);
    }
}

QWidget *SurveyPanel::buildCard(int index, bool revealed)
{
    const SurveyComponent &component = m_attempt.component();
    SurveyQuestionCard::Params params;
    params.question = m_attempt.questions().at(index);
    params.index = index;
    // A revealed card takes no input.
    params.enabled = m_interactive && !revealed;
    params.revealed = revealed;
    params.answers = m_attempt.answersOf(index);
    params.accent = QColor::fromRgba(component.accentColor);
    params.textColor = QColor::fromRgba(component.textColor);
    // Each callback carries its card's index, so a card only answers its own question.
    params.onChoice = [this, index](const QString &option) { m_attempt.answerChoice(index, option); };
    params.onText = [this, index](const QString &text) { m_attempt.answerText(index, text); };
    return new SurveyQuestionCard(std::move(params));
}

void SurveyPanel::refreshBottom()
{
    QWidget *bar = nullptr;
    // No bar when the panel takes no input, after the end, or on the start screen.
    if (m_interactive && !m_attempt.finished() && !m_attempt.startScreenShowing()) {
        const QColor accent = QColor::fromRgba(m_attempt.component().accentColor);
        bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("surveyBottomBar"));
        auto *column = new QVBoxLayout(bar);
        column->setContentsMargins(16, 8, 16, 14);
        column->setSpacing(6);
        if (m_attempt.isQuiz()) {
            const int index = m_attempt.currentIndex();
            const bool multiple = m_attempt.questions().at(index).type == SurveyQuestionType::multiple;
            QPushButton *button = nullptr;
            // An unanswered quiz question gets a hint; an answered multiple-choice question needs
            // confirming first; otherwise next or, on the last question, see the results.
            if (!m_attempt.isAnswered(index)) {
                auto *hint = makeLabel(multiple ? QStringLiteral("请选择答案（可多选）") : QStringLiteral("请选择一个答案"),
                                       QColor(kGrey), 15, 400, bar);
                hint->setAlignment(Qt::AlignCenter);
                hint->setMinimumHeight(48);
                column->addWidget(hint);
            } else if (multiple && !m_attempt.multipleConfirmed()) {
                button = makeFilledButton(kCheck, QStringLiteral("确定答案"), accent, bar);
                connect(button, &QPushButton::clicked, this, [this] { m_attempt.confirmMultiple(); });
            } else {
                // Both labels call next(); only the icon and text differ on the last question.
                const bool last = index == m_attempt.questionCount() - 1;
                button = last ? makeFilledButton(kFlag, QStringLiteral("查看结果"), accent, bar)
                              : makeFilledButton(kArrowForward, QStringLiteral("下一题"), accent, bar);
                connect(button, &QPushButton::clicked, this, [this] { m_attempt.next(); });
            }
            if (button)
                column->addWidget(button);
        } else {
            // A questionnaire shows the attempt's error text, when there is one, above the submit
            // button.
            if (!m_attempt.errorText().isEmpty()) {
                auto *error = makeLabel(m_attempt.errorText(), QColor(kWrong), 15, 400, bar);
                error->setObjectName(QStringLiteral("surveyError"));
                column->addWidget(error);
            }
            auto *submit = makeFilledButton(kSend, m_attempt.component().submitText, accent, bar);
            connect(submit, &QPushButton::clicked, this, [this] { m_attempt.submit(); });
            column->addWidget(submit);
        }
    }
    // The bar is rebuilt on every refresh; a null bar removes the old one.
    replace(m_bottom, bar, 0);
}

SurveyQuestionSheet *SurveyPanel::questionSheet() const
{
    // m_sheet is only assigned a SurveyQuestionSheet, in showQuestionList, so the cast holds.
    return static_cast<SurveyQuestionSheet *>(m_sheet.data());
}

void SurveyPanel::showQuestionList()
{
    // An open sheet is dismissed first, so only one is tracked at a time.
    if (m_sheet)
        questionSheet()->dismiss();
    // The host callback may be empty or return null; the sheet then goes on the panel itself.
    QWidget *host = m_hostWindow ? m_hostWindow() : nullptr;
    m_sheet = new SurveyQuestionSheet(m_attempt, host ? host : this, [this](int index) { m_attempt.goToQuestion(index); });
}

void SurveyPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    const SurveyComponent &component = m_attempt.component();
    // A null image means the component's background colour is painted instead.
    if (m_background.isNull()) {
        // Also where the background image is missing or refused.
        painter.fillRect(box, QColor::fromRgba(component.backgroundColor));
    } else {
        // Scaled to cover the box, centred.
        const QSizeF scaled = QSizeF(m_background.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_background);
    }
    // The dark overlay goes on whenever the component names a background image, even when the
    // colour was painted instead.
    if (!component.backgroundImage.trimmed().isEmpty())
        painter.fillRect(box, QColor(0, 0, 0, 77));
}

} // namespace orv
