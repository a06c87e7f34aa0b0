/*
 * Shows the question list as a dimmed overlay that covers a host widget, with a white sheet pinned
 * to the host's bottom edge. The constructor builds one tappable row per question from the
 * attempt's state at that moment, then watches the host's resizes so that place() keeps the
 * overlay and the sheet sized. A tap on a row goes through pick(), which dismisses and then
 * reports the index. A release outside the sheet only dismisses, and dismissing hides the overlay
 * and schedules its deletion.
 */
#include "widgets/component_system/views/survey/survey_question_sheet.h"

#include "models/components/survey_component.h"
#include "widgets/component_system/views/survey/survey_attempt.h"
#include "widgets/component_system/views/survey/survey_style.h"
#include "widgets/component_system/views/survey/survey_surface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace orv {

using namespace survey_style;

namespace {

// A row that reports a tap.
class SheetRow : public QWidget
{
public:
    SheetRow(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Accepting the press makes Qt deliver the matching release to this row. The tap fires only if
    // the release lands inside the row, so dragging off it cancels the tap.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

SurveyQuestionSheet::SurveyQuestionSheet(const SurveyAttempt &attempt, QWidget *host, std::function<void(int)> onPick)
    : QWidget(host)
    , m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("surveyQuestionSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    const SurveyComponent &component = attempt.component();
    const QColor accent = QColor::fromRgba(component.accentColor);

    m_sheet = new SurveySurface(Qt::white, 20, this, true);
    auto *column = new QVBoxLayout(m_sheet);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    column->addWidget(makeLabel(QStringLiteral("题目列表（%1 题）").arg(attempt.questionCount()), QColor(0xFF1F2937),
                                19, QFont::Bold, m_sheet));
    auto *divider = new QWidget(m_sheet);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    column->addWidget(divider);

    auto *scroll = SurveySurface::makeScrollArea(m_sheet);
    // The list has no parent until setWidget hands it to the scroll area.
    auto *list = new QWidget;
    list->setStyleSheet(QStringLiteral("background: white;"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (int i = 0; i < attempt.questionCount(); ++i) {
        const SurveyQuestion &question = attempt.questions().at(i);
        const bool answered = attempt.isAnswered(i);
        const bool current = i == attempt.currentIndex();
        auto *row = new SheetRow([this, i] { pick(i); }, list);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        line->setSpacing(10);
        // The current question takes the accent even if it is answered, an answered one takes the
        // right-answer colour, and any other gets a light grey with dark text.
        const QColor badgeFill = current ? accent : answered ? QColor(kRight) : QColor(0xFFE5E7EB);
        auto *badge = makeLabel(QString::number(i + 1), current || answered ? Qt::white : QColor(kDarkGrey), 14,
                                QFont::Bold, row);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(30, 30);
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 15px;")
                                 .arg(cssColor(current || answered ? QColor(Qt::white) : QColor(kDarkGrey)),
                                      cssColor(badgeFill)));
        line->addWidget(badge);
        auto *title = makeLabel(question.title, QColor(0xFF1F2937), 16, 400, row);
        title->setWordWrap(false);
        title->setMinimumWidth(1);
        // An ignored horizontal size policy and the 600-pixel elision keep a long title from
        // widening the row; the layout squeezes the title into whatever width is left.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setText(title->fontMetrics().elidedText(question.title, Qt::ElideRight, 600));
        line->addWidget(title, 1);
        line->addWidget(makeTypeBadge(question.type, accent, row));
        line->addWidget(answered ? makeIcon(kCheckCircle, QColor(kRight), 22, row)
                                 : makeIcon(kRadioOff, QColor(kGrey), 22, row));
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // The filter lets place() follow every resize of the host.
    host->installEventFilter(this);
    place();
    show();
    // Raising keeps the overlay above sibling widgets that were added before it.
    raise();
}

void SurveyQuestionSheet::place()
{
    QWidget *host = parentWidget();
    setGeometry(host->rect());
    // Example: a 900-pixel host caps the sheet at 630, so a sheet wanting 800 pixels is 630 high
    // and starts at y 270, while a sheet wanting 400 keeps its 400.
    const int wanted = m_sheet->sizeHint().height();
    const int height = qMin(wanted, int(host->height() * kMaxHeightShare));
    m_sheet->setGeometry(0, host->height() - height, host->width(), height);
}

void SurveyQuestionSheet::pick(int index)
{
    // The callback is copied before dismiss(), so the call does not depend on the members of a
    // sheet that is already scheduled for deletion.
    auto onPick = m_onPick;
    dismiss();
    if (onPick)
        onPick(index);
}

void SurveyQuestionSheet::dismiss()
{
    hide();
    deleteLater();
}

bool SurveyQuestionSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the host matter; the event is passed on unchanged.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SurveyQuestionSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void SurveyQuestionSheet::mousePressEvent(QMouseEvent *event)
{
    // Modal: no press reaches what lies beneath.
    event->accept();
}

void SurveyQuestionSheet::mouseReleaseEvent(QMouseEvent *event)
{
    // A release on the sheet itself but outside any row does nothing; only a release on the dimmed
    // area closes the list.
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        dismiss();
}

} // namespace orv
