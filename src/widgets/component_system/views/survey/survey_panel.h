#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {

class SurveyAttempt;
class SurveyQuestionSheet;

// The screens of an attempt in one column over the background: the header band, the quiz
// toolbar (question list, time left, progress), the body (start screen, the current
// question, the list of all questions or an end screen) and the bottom bar of actions.
// It follows the attempt: a change rebuilds only what it touched, so a text field being
// typed into stays.
class SurveyPanel : public QWidget
{
    Q_OBJECT
public:
    // hostWindow: the widget the question list lies over (null: this panel).
    SurveyPanel(SurveyAttempt &attempt, bool interactive, std::function<QWidget *()> hostWindow,
                QWidget *parent = nullptr);
    ~SurveyPanel() override;

    void setInteractive(bool interactive);
    // The loaded background (null: the plain background colour).
    void setBackground(const QImage &image);
    bool hasBackgroundImage() const { return !m_background.isNull(); }

    // Brings every part up to date with the attempt.
    void refresh();
    void showQuestionList();

    QWidget *header() const { return m_header; }
    QWidget *toolbar() const { return m_toolbar; }
    QWidget *body() const { return m_body; }
    QWidget *bottomBar() const { return m_bottom; }
    QLabel *remainingLabel() const { return m_remaining; }
    QLabel *progressLabel() const { return m_progress; }
    QPushButton *listButton() const { return m_listButton; }
    SurveyQuestionSheet *questionSheet() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct BodyKey
    {
        int generation = -1;
        int kind = -1;
        int index = -1;
        bool revealed = false;
        bool interactive = false;
        bool operator==(const BodyKey &) const = default;
    };

    void rebuildHeader();
    void refreshToolbar();
    void refreshBody();
    void refreshBottom();
    QWidget *buildBody(int kind);
    QWidget *buildCard(int index, bool revealed);
    void replace(QWidget *&slot, QWidget *with, int stretch);

    SurveyAttempt &m_attempt;
    bool m_interactive;
    std::function<QWidget *()> m_hostWindow;
    QImage m_background;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_toolbar = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_remainingIcon = nullptr;
    QLabel *m_progress = nullptr;
    QPushButton *m_listButton = nullptr;
    QPointer<QWidget> m_sheet; // the open question list
    BodyKey m_bodyKey;
    const void *m_headerOf = nullptr;
};

} // namespace orv
