/*
 * Runs one attempt at a survey or quiz. begin copies the component's questions, optionally
 * shuffles and trims them, resets progress and may start a countdown. Answers are stored per
 * question under answerKey; submit, next on the last question and the timer's expiry all end the
 * attempt through evaluate, which fills in the correct count. The attempt counts as a quiz when
 * any question has a non-blank correct answer, and that decides how choices are recorded, whether
 * the start screen applies and whether a time limit runs. Each state change emits changed.
 */
#include "widgets/component_system/views/survey/survey_attempt.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/survey_component.h"

#include <algorithm>
#include <limits>
#include <random>

namespace orv {
namespace {

void shuffleUnseeded(QList<SurveyQuestion> &questions)
{
    // One engine is shared by all attempts and seeded once from random_device.
    static std::mt19937 engine{std::random_device{}()};
    std::shuffle(questions.begin(), questions.end(), engine);
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

// An empty Shuffle falls back to the unseeded shuffle, so a deterministic one can be injected.
SurveyAttempt::SurveyAttempt(ClockSource &clock, Shuffle shuffle)
    : m_clock(clock)
    , m_shuffle(shuffle ? std::move(shuffle) : Shuffle(shuffleUnseeded))
{
}

SurveyAttempt::~SurveyAttempt() = default;

void SurveyAttempt::begin(std::shared_ptr<const SurveyComponent> component)
{
    m_component = std::move(component);
    buildQuestions();
    resetProgress();
    startTimerIfDue();
    emit changed();
}

void SurveyAttempt::buildQuestions()
{
    m_questions = m_component->questions;
    if (m_component->randomMode)
        m_shuffle(m_questions);
    const std::int64_t count = m_component->questionCount;
    // A count of zero or less, or at least the number of questions, keeps them all; with 10
    // questions and a count of 3, the first 3 after shuffling remain.
    if (count > 0 && count < m_questions.size())
        m_questions.resize(qsizetype(count));
}

void SurveyAttempt::resetProgress()
{
    cancelTimer();
    ++m_generation;
    m_answers.clear();
    m_finished = false;
    m_errorText.clear();
    m_correctCount = 0;
    m_scored = false;
    m_multipleConfirmed = false;
    m_currentIndex = 0;
    // Without a start screen the attempt counts as started at once, so startTimerIfDue can begin
    // the countdown immediately.
    m_started = !m_component->showStartScreen;
}

void SurveyAttempt::startTimerIfDue()
{
    if (isQuiz() && m_started && m_component->timeLimit > 0)
        startTimer();
}

QString SurveyAttempt::answerKey(int index) const
{
    return surveyAnswerKey(m_questions.at(index), index);
}

QStringList SurveyAttempt::answersOf(int index) const
{
    return m_answers.value(answerKey(index));
}

bool SurveyAttempt::isQuiz() const
{
    return std::any_of(m_questions.cbegin(), m_questions.cend(),
                       [](const SurveyQuestion &q) { return !q.correctAnswer.trimmed().isEmpty(); });
}

bool SurveyAttempt::isAnswered(int index) const
{
    if (index < 0 || index >= m_questions.size())
        return false;
    const QStringList answers = answersOf(index);
    if (m_questions.at(index).type != SurveyQuestionType::text)
        return !answers.isEmpty();
    // A text answer counts only when it is non-blank, so "  " leaves the question unanswered.
    return std::any_of(answers.cbegin(), answers.cend(), [](const QString &a) { return !a.trimmed().isEmpty(); });
}

bool SurveyAttempt::isCurrentRevealed() const
{
    if (!isAnswered(m_currentIndex))
        return false;
    // A multiple-choice question is revealed only after confirmMultiple; other types are revealed
    // as soon as they are answered.
    return m_questions.at(m_currentIndex).type != SurveyQuestionType::multiple || m_multipleConfirmed;
}

bool SurveyAttempt::startScreenShowing() const
{
    return !m_finished && isQuiz() && m_component->showStartScreen && !m_started;
}

bool SurveyAttempt::timerRunning() const
{
    return m_timer && m_timer->isActive();
}

QString SurveyAttempt::remainingLabel() const
{
    // 125 seconds gives "02:05"; minutes above 99 print with more digits, so 6000 seconds gives
    // "100:00".
    return twoDigits(m_remainingSeconds / 60) + u':' + twoDigits(m_remainingSeconds % 60);
}

qint64 SurveyAttempt::limitSeconds(std::int64_t minutes)
{
    if (minutes <= 0)
        return 0;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // Minutes above max / 60 saturate instead of overflowing the multiplication.
    return minutes > most / 60 ? most : minutes * 60;
}

void SurveyAttempt::answerChoice(int index, const QString &option)
{
    if (index < 0 || index >= m_questions.size())
        return;
    m_errorText.clear();
    const SurveyQuestionType type = m_questions.at(index).type;
    // In a quiz every type except multiple replaces the answer; in a survey only single and judge
    // do, and every other type toggles, so picking the same option twice removes it.
    const bool replace = isQuiz() ? type != SurveyQuestionType::multiple
                                  : type == SurveyQuestionType::single || type == SurveyQuestionType::judge;
    // operator[] creates an empty list on the first answer. After a toggle removes the last option
    // the empty list stays behind, and isAnswered treats it as unanswered.
    QStringList &list = m_answers[answerKey(index)];
    if (replace) {
        list = QStringList{option};
    } else if (const qsizetype at = list.indexOf(option); at >= 0) {
        list.removeAt(at);
    } else {
        list.append(option);
    }
    emit changed();
}

void SurveyAttempt::answerText(int index, const QString &text)
{
    if (index < 0 || index >= m_questions.size())
        return;
    m_errorText.clear();
    m_answers.insert(answerKey(index), QStringList{text});
    emit changed();
}

void SurveyAttempt::submit()
{
    for (int i = 0; i < m_questions.size(); ++i) {
        // Submission stops at the first unanswered required question, numbered from 1, and the
        // attempt stays unfinished.
        if (m_questions.at(i).required && !isAnswered(i)) {
            m_errorText = QStringLiteral("请完成必答题：第 %1 题").arg(i + 1);
            emit changed();
            return;
        }
    }
    evaluate();
    m_finished = true;
    m_errorText.clear();
    emit changed();
}

void SurveyAttempt::confirmMultiple()
{
    m_multipleConfirmed = true;
    emit changed();
}

void SurveyAttempt::next()
{
    // next on the last question finishes the attempt. With no questions, size() - 1 is -1, so the
    // first next finishes at once.
    if (m_currentIndex < m_questions.size() - 1) {
        ++m_currentIndex;
        m_multipleConfirmed = false;
        emit changed();
    } else {
        finish();
    }
}

void SurveyAttempt::goToQuestion(int index)
{
    if (index < 0 || index >= m_questions.size())
        return;
    m_currentIndex = index;
    m_multipleConfirmed = false;
    emit changed();
}

void SurveyAttempt::startQuiz()
{
    // Any running countdown is dropped so the limit starts again from its full length.
    cancelTimer();
    m_started = true;
    m_multipleConfirmed = false;
    if (isQuiz() && m_component->timeLimit > 0)
        startTimer();
    emit changed();
}

void SurveyAttempt::restart()
{
    resetProgress();
    startTimerIfDue();
    emit changed();
}

void SurveyAttempt::finish()
{
    cancelTimer();
    evaluate();
    m_finished = true;
    m_errorText.clear();
    emit changed();
}

void SurveyAttempt::evaluate()
{
    const SurveyEvaluation evaluation = evaluateSurvey(m_questions, m_answers);
    m_correctCount = evaluation.correctCount;
    m_scored = evaluation.scored;
}

void SurveyAttempt::startTimer()
{
    cancelTimer();
    m_remainingSeconds = limitSeconds(m_component->timeLimit);
    if (m_remainingSeconds <= 0)
        return;
    m_timer = m_clock.createTimer();
    m_timer->setInterval(1000);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { runGuarded(QStringLiteral("问卷组件: "), [this] { tick(); }); });
    m_timer->start();
}

void SurveyAttempt::cancelTimer()
{
    if (m_timer) {
        m_timer->stop();
        // The timer is released and deleted later, because cancelTimer can run from tick inside
        // the timer's own timeout, where destroying it at once would not be allowed.
        m_timer.release()->deleteLater();
    }
}

void SurveyAttempt::tick()
{
    // With one second left, the next tick finishes the attempt: a one-minute limit gives 59
    // decrements, and the 60th tick finishes.
    if (m_remainingSeconds > 1) {
        --m_remainingSeconds;
        emit changed();
    } else {
        m_remainingSeconds = 0;
        finish();
    }
}

} // namespace orv
