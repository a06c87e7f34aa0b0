// The survey's question dialog and question list dialog: what saving stores, what it
// refuses, and how imported questions join the list.

#include "support/fake_clock.h"
#include "support/xlsx_workbook.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/toast_view.h"
#include "widgets/property/survey_question_dialog.h"
#include "widgets/property/survey_question_list_dialog.h"
#include "widgets/scripted_pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {

// Titles each question after its id, so every test question has a non-empty title. Saving the text
// question later fails on its options, not its title.
SurveyQuestion question(const QString &id, SurveyQuestionType type, QStringList options = {},
                        const QString &answer = {})
{
    SurveyQuestion q;
    q.id = id;
    q.title = QStringLiteral("题目 ") + id;
    q.type = type;
    q.options = std::move(options);
    q.correctAnswer = answer;
    return q;
}

// Presses the button with the text on the next modal dialog once it is open.
void pressOnNextDialog(const QString &text)
{
    // The function holds a shared pointer to itself so each singleShot copy can re-arm it.
    // Clearing it after the click drops the stored function and ends the cycle.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, text] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                if (button->text() == text) {
                    button->click();
                    *poll = nullptr; // ends the cycle
                    return;
                }
            }
        }
        // Polls every 10 ms, with no limit, until a modal dialog with a button of that text
        // appears. Tests call this before the call that opens the dialog.
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Shares a shown 1280×800 host for toasts, a fake clock that toasts run on, scripted file pickers
// and a temporary directory for workbook files.
class SurveyQuestionDialogsTest : public ::testing::Test
{
protected:
    SurveyQuestionDialogsTest()
    {
        host.resize(1280, 800);
        host.show();
        // Refusals are read back through AppToast, so the host and clock must be set before any
        // dialog submits.
        AppToast::setHost(&host);
        AppToast::setClock(&clock);
    }
    ~SurveyQuestionDialogsTest() override
    {
        // Dismisses and unhooks toasts in the destructor, so none outlives the host or clock it
        // points to.
        AppToast::dismiss();
        AppToast::setHost(nullptr);
        AppToast::setClock(nullptr);
    }
    QString toast()
    {
        // Runs pending events first so a toast raised by the last action is current. Returns an
        // empty string when no toast is shown.
        QCoreApplication::processEvents();
        return AppToast::current() ? AppToast::current()->message() : QString();
    }
    // Writes the bytes into the temporary directory and returns the path. A failed open is flagged
    // by the expectation, but the path is still returned.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    QWidget host;
    FakeClock clock;
    // Tests put the paths to hand back in files and read the requests made from fileRequests.
    ScriptedPickers pickers;
    QTemporaryDir dir;
};

// Multiple and text questions open as single choice with the conversion notice. Saving keeps the
// options, key and id unchanged under the single type. The text question has no options, so saving
// it is refused with a toast and no result.
TEST_F(SurveyQuestionDialogsTest, MultipleAndTextQuestionsOpenAsSingleAndSaveConverted)
{
    SurveyQuestionDialog multiple(question("q1", SurveyQuestionType::multiple, {"甲", "乙", "丙"}, "A;C"));
    ASSERT_NE(multiple.conversionNotice(), nullptr);
    EXPECT_EQ(multiple.conversionNotice()->text(), SurveyQuestionDialog::kConversionNotice);
    EXPECT_EQ(multiple.typeBox()->currentText(), "单选题");
    EXPECT_EQ(multiple.windowTitle(), "编辑题目");
    // Switching to judge and back must not hide the notice.
    multiple.setType(SurveyQuestionType::judge);
    multiple.setType(SurveyQuestionType::single);
    EXPECT_FALSE(multiple.conversionNotice()->isHidden()) << "stays while the dialog is open";
    multiple.submit();
    ASSERT_TRUE(multiple.result());
    EXPECT_EQ(multiple.result()->type, SurveyQuestionType::single);
    EXPECT_EQ(multiple.result()->options, QStringList({"甲", "乙", "丙"}));
    EXPECT_EQ(multiple.result()->correctAnswer, "A;C");
    EXPECT_EQ(multiple.result()->id, "q1");

    SurveyQuestionDialog text(question("q2", SurveyQuestionType::text));
    EXPECT_TRUE(text.conversionFlag());
    text.submit();
    EXPECT_FALSE(text.result());
    EXPECT_EQ(toast(), "提示：至少需要一个选项");
}

// A new dialog has the add title, no conversion notice and the required switch on. An empty title
// is refused.
TEST_F(SurveyQuestionDialogsTest, SavingANewQuestion)
{
    SurveyQuestionDialog empty(std::nullopt);
    EXPECT_EQ(empty.windowTitle(), "添加题目");
    EXPECT_EQ(empty.conversionNotice(), nullptr);
    EXPECT_TRUE(empty.requiredSwitch()->isChecked());
    empty.submit();
    EXPECT_FALSE(empty.result());
    EXPECT_EQ(toast(), "提示：题目不能为空");

    SurveyQuestionDialog lines(std::nullopt);
    lines.titleField()->setText("  哪个对  ");
    // Lines are split on CR LF, blank ones dropped and each trimmed, so "A\r\n\r\n  B  \r\nC"
    // gives A, B, C. The title and key are trimmed as well.
    lines.optionsField()->setPlainText("A\r\n\r\n  B  \r\nC");
    lines.answerField()->setText(" b ");
    EXPECT_EQ(lines.answerField()->placeholderText(), "填对应选项字母，如 A / B / C / D");
    lines.submit();
    ASSERT_TRUE(lines.result());
    EXPECT_EQ(lines.result()->title, "哪个对");
    EXPECT_EQ(lines.result()->options, QStringList({"A", "B", "C"}));
    EXPECT_EQ(lines.result()->correctAnswer, "b");
    // A new question gets an id of "question-" followed by 16 digits.
    EXPECT_TRUE(QRegularExpression("^question-\\d{16}$").match(lines.result()->id).hasMatch()) << lines.result()->id.toStdString();

    // Lines typed before switching to judge do not count: its options are fixed.
    SurveyQuestionDialog judge(std::nullopt);
    judge.titleField()->setText("地球是圆的");
    judge.optionsField()->setPlainText("是\n否");
    // Index 1 of the type box is judge. The lines typed into the options field before the switch
    // are then ignored.
    judge.typeBox()->setCurrentIndex(1);
    EXPECT_EQ(judge.type(), SurveyQuestionType::judge);
    EXPECT_FALSE(judge.judgeInfo()->isHidden());
    EXPECT_EQ(judge.answerField()->placeholderText(), "如：正确 / 错误（或 A / B）");
    judge.submit();
    ASSERT_TRUE(judge.result());
    EXPECT_EQ(judge.result()->options, QStringList({"正确", "错误"}));
}

// The pixels of the widget's picture that stand out from the dark window behind it.
int contrastingPixels(QWidget &widget, const QColor &window)
{
    // Counts pixels whose lightness, on QColor's 0–255 scale, differs from the window's by more
    // than 90.
    const QImage picture = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (std::abs(QColor(picture.pixel(x, y)).lightness() - window.lightness()) > 90)
                ++count;
        }
    }
    return count;
}

// On a dark palette the required switch is at least 36 px wide and draws more than 40 contrasting
// pixels both on and off.
TEST_F(SurveyQuestionDialogsTest, TheRequiredSwitchShowsOnTheDarkThemeInBothStates)
{
    QPalette dark;
    const QColor window(0x12, 0x14, 0x18);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x20, 0x25));
    dark.setColor(QPalette::Button, QColor(0x2A, 0x2D, 0x33));
    dark.setColor(QPalette::WindowText, QColor(0xE2, 0xE2, 0xE6));
    dark.setColor(QPalette::Text, QColor(0xE2, 0xE2, 0xE6));
    dark.setColor(QPalette::PlaceholderText, QColor(0xC4, 0xC6, 0xD0));
    dark.setColor(QPalette::Highlight, QColor(0xAA, 0xC7, 0xFF));
    dark.setColor(QPalette::HighlightedText, QColor(0x0A, 0x30, 0x60));
    SurveyQuestionDialog dialog(std::nullopt);
    dialog.setPalette(dark);
    dialog.show();
    QCheckBox *required = dialog.requiredSwitch();
    ASSERT_NE(required, nullptr);
    EXPECT_GE(required->width(), 36) << "drawn as the forms' switch";
    for (const bool on : {true, false}) {
        required->setChecked(on);
        EXPECT_GT(contrastingPixels(*required, window), 40) << (on ? "on" : "off");
    }
    // The loop leaves the switch off, so one click at the centre of the track must turn it on.
    QTest::mouseClick(required, Qt::LeftButton, {}, required->rect().center());
    EXPECT_TRUE(required->isChecked()) << "a tap anywhere on the track toggles it";
}

// Three questions are present and five are parsed. Appending gives 8, replacing gives 5, and
// cancelling keeps 3. The title shows the count, and the save callback runs once unless the import
// is cancelled.
TEST_F(SurveyQuestionDialogsTest, ImportedQuestionsAppendReplaceOrCancel)
{
    const QList<SurveyQuestion> present{question("1", SurveyQuestionType::single, {"a"}),
                                        question("2", SurveyQuestionType::single, {"a"}),
                                        question("3", SurveyQuestionType::judge, {"正确", "错误"})};
    QList<SurveyQuestion> parsed;
    for (int i = 0; i < 5; ++i)
        parsed << question(QStringLiteral("n%1").arg(i), SurveyQuestionType::single, {"x"});
    const std::vector<std::pair<QString, int>> choices{{"追加", 8}, {"替换现有", 5}, {"取消", 3}};
    for (const auto &[choice, expected] : choices) {
        QList<QList<SurveyQuestion>> written;
        // Collects every list the dialog writes, so the number of writes can be checked.
        SurveyQuestionListDialog dialog(present, [&](const QList<SurveyQuestion> &list) { written << list; });
        pressOnNextDialog(choice);
        dialog.takeImported(parsed);
        EXPECT_EQ(dialog.questions().size(), expected) << choice.toStdString();
        EXPECT_EQ(dialog.titleText(), QStringLiteral("题目列表（%1 题）").arg(expected));
        EXPECT_EQ(written.size(), choice == "取消" ? 0 : 1) << choice.toStdString();
        // Appending keeps the existing questions first.
        if (choice == "追加")
            EXPECT_EQ(dialog.questions().first().id, "1");
    }
}

TEST_F(SurveyQuestionDialogsTest, ImportFromAWorkbookFile)
{
    QList<SurveyQuestion> written;
    // open returns the overlay, and the dialog is its content. The callback keeps only the latest
    // list written.
    auto *overlay = SurveyQuestionListDialog::open(&host, {question("1", SurveyQuestionType::single, {"a"})},
                                                   [&](const QList<SurveyQuestion> &list) { written = list; });
    auto *dialog = qobject_cast<SurveyQuestionListDialog *>(overlay->content());
    ASSERT_NE(dialog, nullptr);
    QSignalSpy finished(dialog, &SurveyQuestionListDialog::importFinished);

    // Two workbook rows, a single-choice one with two options and a judge one with none, join the
    // one present question for 3 in all.
    pickers.files = {file("book.xlsx", xlsxFromRows({{"1", "单选", "第一题", "甲", "乙"}, {"2", "判断", "第二题"}}))};
    pressOnNextDialog("追加");
    dialog->import();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(dialog->titleLabel()->text(), "题目列表（3 题）");
    // The request recorded for the picker is the xlsx filter with the flag false.
    EXPECT_EQ(pickers.fileRequests.last(), qMakePair(QStringList{"xlsx"}, false));

    // An empty file and a header-only file each raise their own toast and leave the list at 3.
    const std::vector<std::pair<QByteArray, QString>> bad{
        {QByteArray(), "提示：无法读取文件内容"},
        {QByteArray("序号,题型,题目\n"), "提示：未解析到有效题目，请检查表头与列格式"},
    };
    for (const auto &[bytes, notice] : bad) {
        // Clears the previous toast so the wait only accepts the one this import raises.
        AppToast::dismiss();
        pickers.files = {file("bad.xlsx", bytes)};
        dialog->import();
        ASSERT_TRUE(QTest::qWaitFor([&] { return toast() == notice; }, 5000)) << notice.toStdString();
        EXPECT_EQ(dialog->questions().size(), 3);
    }

    // remove writes the shorter list at once, without asking.
    dialog->remove(0);
    EXPECT_EQ(dialog->titleLabel()->text(), "题目列表（2 题）");
    EXPECT_EQ(written.size(), 2);
    // deleteAll asks first, and the button 删除 confirms. A second call on the now empty list only
    // toasts.
    pressOnNextDialog("删除");
    dialog->deleteAll();
    EXPECT_TRUE(written.isEmpty());
    AppToast::dismiss();
    dialog->deleteAll();
    EXPECT_EQ(toast(), "提示：暂无题目");
    overlay->closeOverlay();
}

} // namespace
