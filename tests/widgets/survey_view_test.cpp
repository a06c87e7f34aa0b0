/*
 * Drives a SurveyView placed in a real scene and shown graphics view. Buttons are clicked and
 * option tiles are tapped through the view as a user would, and the test reads back labels, tile
 * marks and the attempt. A fake clock drives the countdown, so time passes only through
 * clock.advance. The cases cover revealed answers while answering, the countdown toolbar, results,
 * the editor preview, component updates, a long questionnaire whose cards are built as needed, and
 * the question list sheet.
 */
#include "survey_fixture.h"
#include "support/fake_clock.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/survey/survey_card_list.h"
#include "widgets/component_system/views/survey/survey_option_tile.h"
#include "widgets/component_system/views/survey/survey_panel.h"
#include "widgets/component_system/views/survey/survey_question_sheet.h"
#include "widgets/component_system/views/survey/survey_result_view.h"
#include "widgets/component_system/views/survey/survey_view.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::fiveKeyedQuestions;
using test::surveyOf;
using test::surveyQuestion;
using T = SurveyQuestionType;

// A survey view in a shown graphics view, driven through its widgets.
class SurveyViewTest : public ::testing::Test
{
protected:
    // The context's asset resolver throws for every path and no source counts as network, so the
    // view never gets a background image from a path. The scene takes ownership of the view, and
    // m_view keeps only a raw pointer.
    SurveyView &show(std::shared_ptr<const SurveyComponent> survey, bool interactive = true)
    {
        ComponentBuildContext context;
        context.clock = &clock;
        context.resolveAssetPath = [](const QString &) -> QString { throw std::runtime_error("refused"); };
        context.isNetworkSource = [](const QString &) { return false; };
        auto view = std::make_unique<SurveyView>(context, std::move(survey), interactive);
        m_view = view.get();
        m_view->setSize(QSizeF(600, 800));
        scene.addItem(view.release());
        window.setScene(&scene);
        window.resize(640, 840);
        window.show();
        settle();
        return *m_view;
    }

    // Runs pending events and then pending deferred deletes, so widgets replaced by a click are
    // gone before the next lookup.
    void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *panel() const { return m_view->panel(); }

    // With no root, every label under the panel counts, visible or not. With a root, only labels
    // visible relative to the panel count.
    QStringList texts(QWidget *root = nullptr) const
    {
        QStringList out;
        for (QLabel *label : (root ? root : panel())->findChildren<QLabel *>())
            if (label->isVisibleTo(panel()) || !root)
                out.append(label->text());
        return out;
    }

    bool anyTextStartsWith(const QString &prefix, QWidget *root = nullptr) const
    {
        const QStringList all = texts(root);
        return std::any_of(all.cbegin(), all.cend(), [&](const QString &t) { return t.startsWith(prefix); });
    }

    // Returns the first button under the panel with that text that is visible relative to the
    // panel, or null.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *b : panel()->findChildren<QPushButton *>())
            if (b->text() == text && b->isVisibleTo(panel()))
                return b;
        return nullptr;
    }

    void click(const QString &text)
    {
        QPushButton *b = button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        b->click();
        settle();
    }

    // Looks only under the panel's body, the area that holds the current question or cards.
    QList<SurveyOptionTile *> tiles() const
    {
        QList<SurveyOptionTile *> out;
        for (SurveyOptionTile *t : m_view->panel()->body()->findChildren<SurveyOptionTile *>())
            out.append(t);
        return out;
    }

    SurveyOptionTile *tile(const QString &text) const
    {
        for (SurveyOptionTile *t : tiles())
            if (t->text() == text)
                return t;
        return nullptr;
    }

    void tap(const QString &option)
    {
        SurveyOptionTile *t = tile(option);
        ASSERT_NE(t, nullptr) << option.toStdString();
        // Through the graphics view, as a finger would: the scene hands it to the proxy.
        const QPoint inPanel = t->mapTo(m_view->panel(), t->rect().center());
        // Maps the tile's centre into the panel, then through the view item into scene and
        // viewport coordinates.
        const QPoint at = window.mapFromScene(m_view->mapToScene(QPointF(inPanel)));
        QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    FakeClock clock;
    QGraphicsScene scene;
    QGraphicsView window;
    SurveyView *m_view = nullptr;
};

// Tile marks: after a wrong answer every chosen tile is red, even one the key names, and a right
// option left unchosen is green.
const QColor kGreen = QColor::fromRgba(0xFF00C48C);
const QColor kRed = QColor::fromRgba(0xFFD64545);

// Key A;B names x and y, and the answer is x and z. Both chosen tiles turn red, y turns green, the
// tiles lock, and the right answer is written out.
TEST_F(SurveyViewTest, RevealedAnswersMarkChosenOptionsAndTheMissedRightOnes)
{
    show(surveyOf({surveyQuestion(QStringLiteral("多"), T::multiple, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")},
                                  QStringLiteral("A;B"), QStringLiteral("m")),
                   surveyQuestion(QStringLiteral("单"), T::single, {QStringLiteral("p"), QStringLiteral("q")}, QStringLiteral("A")),
                   surveyQuestion(QStringLiteral("无键"), T::single, {QStringLiteral("u"), QStringLiteral("v")})}));
    EXPECT_TRUE(anyTextStartsWith(QStringLiteral("请选择答案（可多选）")));
    tap(QStringLiteral("x"));
    tap(QStringLiteral("z"));
    // Multiple choice waits for the confirm button, so tapping alone marks nothing.
    EXPECT_FALSE(tile(QStringLiteral("x"))->mark().has_value());
    click(QStringLiteral("确定答案"));
    EXPECT_EQ(tile(QStringLiteral("x"))->mark(), kRed);
    EXPECT_EQ(tile(QStringLiteral("z"))->mark(), kRed);
    EXPECT_EQ(tile(QStringLiteral("y"))->mark(), kGreen);
    EXPECT_FALSE(tile(QStringLiteral("x"))->isTapEnabled());
    EXPECT_TRUE(anyTextStartsWith(QStringLiteral("正确答案：x，y")));

    click(QStringLiteral("下一题"));
    // Single choice is judged on the tap itself. A right answer shows no right-answer line.
    tap(QStringLiteral("p"));
    EXPECT_TRUE(texts().contains(QStringLiteral("回答正确")));
    EXPECT_FALSE(anyTextStartsWith(QStringLiteral("正确答案：")));
    EXPECT_EQ(tile(QStringLiteral("p"))->mark(), kGreen);

    click(QStringLiteral("下一题"));
    // With no key any answer is wrong, the right-answer label stays empty, and no tile is marked
    // right.
    tap(QStringLiteral("u"));
    EXPECT_TRUE(texts().contains(QStringLiteral("回答错误")));
    EXPECT_TRUE(texts().contains(QStringLiteral("正确答案：")));
    EXPECT_FALSE(tile(QStringLiteral("v"))->mark().has_value());
    EXPECT_NE(button(QStringLiteral("查看结果")), nullptr);
}

// A limit of 2 shows 02:00. The label turns red by 01:00 left, and at zero the result replaces the
// body with a score of 0, every question unanswered, and a restart button.
TEST_F(SurveyViewTest, ToolbarCountsDownTurnsRedAndEndsOnTheResult)
{
    show(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) { s.timeLimit = 2; }));
    SurveyPanel &p = *m_view->panel();
    EXPECT_EQ(p.remainingLabel()->text(), QStringLiteral("剩余 02:00"));
    EXPECT_EQ(p.progressLabel()->text(), QStringLiteral("1/5"));
    // The same red as kRed, written as it appears in the style sheet.
    EXPECT_FALSE(p.remainingLabel()->styleSheet().contains(QStringLiteral("rgba(214,69,69,255)")));
    clock.advance(60'000);
    EXPECT_EQ(p.remainingLabel()->text(), QStringLiteral("剩余 01:00"));
    EXPECT_TRUE(p.remainingLabel()->styleSheet().contains(QStringLiteral("rgba(214,69,69,255)")));
    clock.advance(59'000);
    EXPECT_EQ(p.remainingLabel()->text(), QStringLiteral("剩余 00:01"));
    // The last second runs out, and settle lets the swap to the result view finish.
    clock.advance(1'000);
    settle();
    auto *result = p.body()->findChild<SurveyResultView *>();
    ASSERT_NE(qobject_cast<SurveyResultView *>(p.body()), nullptr);
    Q_UNUSED(result);
    EXPECT_EQ(qobject_cast<SurveyResultView *>(p.body())->score().percent, 0);
    EXPECT_TRUE(texts().contains(QStringLiteral("你的答案：未作答   正确答案：对1")));
    EXPECT_NE(button(QStringLiteral("重新答题")), nullptr);
}

// The text question counts as wrong, so four right taps give 80%. The result marks it unscored,
// never shows what was typed, and restarting returns to 1/5.
TEST_F(SurveyViewTest, ResultCountsATextQuestionWrongWithAGreyTile)
{
    QList<SurveyQuestion> list = fiveKeyedQuestions().mid(0, 4);
    list.append(surveyQuestion(QStringLiteral("感想"), T::text, {}, {}, QStringLiteral("t")));
    show(surveyOf(list));
    for (int i = 1; i <= 4; ++i) {
        // Tapping 对N is the right answer for question N, as the score of 4 confirms.
        tap(QStringLiteral("对%1").arg(i));
        click(QStringLiteral("下一题"));
    }
    auto *field = m_view->panel()->body()->findChild<QPlainTextEdit *>();
    ASSERT_NE(field, nullptr);
    field->setPlainText(QStringLiteral("秘密的话"));
    settle();
    // A typed text answer is shown as wrong at once.
    EXPECT_TRUE(texts().contains(QStringLiteral("回答错误")));
    click(QStringLiteral("查看结果"));
    auto *result = qobject_cast<SurveyResultView *>(m_view->panel()->body());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score().percent, 80);
    EXPECT_EQ(result->score().correctCount, 4);
    EXPECT_EQ(result->score().wrongCount(), 1);
    EXPECT_NE(result->findChild<QLabel *>(QStringLiteral("unscored")), nullptr);
    EXPECT_FALSE(texts().join(u'|').contains(QStringLiteral("秘密的话")));
    click(QStringLiteral("重新答题"));
    EXPECT_EQ(m_view->panel()->progressLabel()->text(), QStringLiteral("1/5"));
}

// Without interaction the view shows the preview notice and no start button, even with the start
// screen on.
TEST_F(SurveyViewTest, EditorShowsAPreviewWhoseCountdownStillEndsIt)
{
    show(surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) { s.showStartScreen = true; }), false);
    EXPECT_TRUE(texts().contains(QStringLiteral("（预览模式，无法作答）")));
    EXPECT_EQ(button(QStringLiteral("开始答题")), nullptr);

    auto timed = surveyOf(fiveKeyedQuestions(), [](SurveyComponent &s) { s.timeLimit = 1; });
    // With the editor context there is no bottom bar, the list button is hidden and tiles cannot
    // be tapped. A one-minute limit starts in red, and when it runs out the result has no restart
    // button.
    ASSERT_TRUE(m_view->updateComponent(timed, ComponentRenderContext::editor()));
    settle();
    SurveyPanel &p = *m_view->panel();
    EXPECT_EQ(p.bottomBar(), nullptr);
    EXPECT_FALSE(p.listButton()->isVisibleTo(&p));
    EXPECT_TRUE(p.remainingLabel()->styleSheet().contains(QStringLiteral("rgba(214,69,69,255)")));
    for (SurveyOptionTile *t : tiles())
        EXPECT_FALSE(t->isTapEnabled());
    clock.advance(60'000);
    settle();
    auto *result = qobject_cast<SurveyResultView *>(p.body());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->restartButton(), nullptr);
}

TEST_F(SurveyViewTest, SameComponentKeepsTheAttemptAndANewValueStartsAfresh)
{
    auto survey = surveyOf(fiveKeyedQuestions());
    show(survey);
    tap(QStringLiteral("对1"));
    // The same shared pointer keeps the attempt, so question 0 stays answered.
    ASSERT_TRUE(m_view->updateComponent(survey, ComponentRenderContext::presentation({}, true)));
    EXPECT_TRUE(m_view->attempt()->isAnswered(0));
    // A new pointer to an equal value starts a fresh attempt.
    ASSERT_TRUE(m_view->updateComponent(surveyOf(fiveKeyedQuestions()), ComponentRenderContext::presentation({}, true)));
    settle();
    EXPECT_FALSE(m_view->attempt()->isAnswered(0));
    // Emptied: the placeholder takes the view's place.
    ASSERT_TRUE(m_view->updateComponent(surveyOf({}), ComponentRenderContext::presentation({}, true)));
    auto placeholders = m_view->childItems();
    ASSERT_EQ(placeholders.size(), 1);
    auto *placeholder = dynamic_cast<ComponentPlaceholder *>(placeholders.front());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->message(), QStringLiteral("请添加问卷题目"));
}

// A thousand questions build only a few cards, between 1 and 39. Submitting with nothing answered
// names question 1 as required, and tapping 是 clears that message and selects the first tile of
// the first card.
TEST_F(SurveyViewTest, QuestionnaireBuildsOnlyTheCardsInViewAndChecksRequiredAnswers)
{
    QList<SurveyQuestion> many;
    for (int i = 0; i < 1000; ++i)
        many.append(surveyQuestion(QStringLiteral("问题%1").arg(i + 1), T::single, {QStringLiteral("是"), QStringLiteral("否")}));
    show(surveyOf(many, [](SurveyComponent &s) { s.backgroundImage = QStringLiteral("../outside.png"); }));
    // The resolver refuses every path, so the relative background path leaves the panel without an
    // image.
    EXPECT_FALSE(m_view->panel()->hasBackgroundImage());
    auto *list = qobject_cast<SurveyCardList *>(m_view->panel()->body());
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->builtCount(), 0);
    EXPECT_LT(list->builtCount(), 40);
    click(QStringLiteral("提交答卷"));
    EXPECT_TRUE(texts().contains(QStringLiteral("请完成必答题：第 1 题")));
    tap(QStringLiteral("是"));
    EXPECT_FALSE(texts().contains(QStringLiteral("请完成必答题：第 1 题")));
    EXPECT_TRUE(list->cards().front()->findChildren<SurveyOptionTile *>().front()->isSelected());
}

// The sheet is parented to the top-level window, is at most 70% of the window's height plus one
// pixel, and lists all five questions. Picking question 3 jumps there and closes the sheet.
TEST_F(SurveyViewTest, QuestionListSheetLiesOverTheWindowAndJumps)
{
    show(surveyOf(fiveKeyedQuestions()));
    tap(QStringLiteral("对1"));
    click(QStringLiteral("题目列表"));
    SurveyQuestionSheet *sheet = m_view->panel()->questionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), window.window());
    EXPECT_LE(sheet->sheet()->height(), int(window.height() * 0.7) + 1);
    EXPECT_TRUE(anyTextStartsWith(QStringLiteral("题目列表（5 题）"), sheet));
    EXPECT_EQ(sheet->rows().size(), 5);
    sheet->pick(3);
    settle();
    EXPECT_EQ(m_view->attempt()->currentIndex(), 3);
    EXPECT_EQ(m_view->panel()->questionSheet(), nullptr);
    // Back on the first: answered single choice stays revealed and locked.
    m_view->attempt()->goToQuestion(0);
    settle();
    EXPECT_FALSE(tile(QStringLiteral("对1"))->isTapEnabled());
}

} // namespace
} // namespace orv
