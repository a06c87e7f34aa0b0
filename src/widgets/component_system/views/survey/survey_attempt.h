#pragma once

#include "widgets/component_system/views/survey/survey_judging.h"

#include <QObject>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;
struct SurveyComponent;

// One attempt at a survey: the questions drawn for it, the answers by answer key, where a
// quiz stands and its countdown. Kept apart from the screens so that the rules can be
// exercised without a window; every change of state emits changed().
class SurveyAttempt : public QObject
{
    Q_OBJECT
public:
    // Puts the questions into a random order (production: a new unseeded order each time).
    using Shuffle = std::function<void(QList<SurveyQuestion> &)>;

    explicit SurveyAttempt(ClockSource &clock, Shuffle shuffle = {});
    ~SurveyAttempt() override;

    // Starts a new attempt at the component: new draw of questions, no answers, the
    // countdown started when a quiz runs without a start screen and has a time limit.
    void begin(std::shared_ptr<const SurveyComponent> component);

    const SurveyComponent &component() const { return *m_component; }
    const std::shared_ptr<const SurveyComponent> &componentPtr() const { return m_component; }
    const QList<SurveyQuestion> &questions() const { return m_questions; }
    int questionCount() const { return int(m_questions.size()); }
    const SurveyAnswers &answers() const { return m_answers; }
    QString answerKey(int index) const;
    QStringList answersOf(int index) const;

    // Some question of the attempt has a key: one question at a time, scored at the end.
    bool isQuiz() const;
    bool isAnswered(int index) const;
    // The quiz's current question shows its feedback and takes no input.
    bool isCurrentRevealed() const;
    bool startScreenShowing() const;

    // Counts the attempts begun and restarted, so screens know when to start afresh.
    int generation() const { return m_generation; }
    int currentIndex() const { return m_currentIndex; }
    bool started() const { return m_started; }
    bool finished() const { return m_finished; }
    bool scored() const { return m_scored; }
    int correctCount() const { return m_correctCount; }
    bool multipleConfirmed() const { return m_multipleConfirmed; }
    const QString &errorText() const { return m_errorText; }
    qint64 remainingSeconds() const { return m_remainingSeconds; }
    bool timerRunning() const;
    // "mm:ss" of the time left, minutes not capped ("125:00").
    QString remainingLabel() const;
    // The time limit in seconds, saturated rather than overflowing; 0 without a limit.
    static qint64 limitSeconds(std::int64_t minutes);

    void answerChoice(int index, const QString &option);
    void answerText(int index, const QString &text);
    void submit();
    void confirmMultiple();
    void next();
    void goToQuestion(int index);
    void startQuiz();
    void restart();
    void finish();

signals:
    void changed();

private:
    void buildQuestions();
    void resetProgress();
    void startTimerIfDue();
    void startTimer();
    void cancelTimer();
    void tick();
    void evaluate();

    ClockSource &m_clock;
    Shuffle m_shuffle;
    std::shared_ptr<const SurveyComponent> m_component;
    QList<SurveyQuestion> m_questions;
    SurveyAnswers m_answers;
    std::unique_ptr<ClockTimer> m_timer;
    int m_generation = 0;
    int m_currentIndex = 0;
    bool m_started = true;
    bool m_finished = false;
    bool m_scored = false;
    bool m_multipleConfirmed = false;
    int m_correctCount = 0;
    QString m_errorText;
    qint64 m_remainingSeconds = 0;
};

} // namespace orv
