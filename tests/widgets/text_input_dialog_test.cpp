/*
 * Tests for TextInputDialog: a caller-supplied check that keeps the dialog open and raises an
 * error toast when it fails, which Enter key confirms, what value() returns after accept, cancel
 * or loss of the parent, the label texts and password echo, and the blocking prompt() helper. The
 * fixture points AppToast at a host widget and a FakeClock so a test can read the current toast
 * right after a failed confirm. Teardown removes the toast before it unhooks the host and clock,
 * so no toast is left pointing at them.
 */
#include "support/fake_clock.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/common/toast_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The host widget is never shown here; it only gives AppToast something to anchor toasts to.
class TextInputDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(800, 600);
        // Without a host, toast requests are dropped, so the hint checks below would see an empty
        // text.
        AppToast::setHost(&host);
        AppToast::setClock(&clock);
    }
    void TearDown() override
    {
        // Dismiss first, then run the deferred deletion, so the toast widget is gone while the
        // host and clock it uses still exist.
        AppToast::dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The host and clock are members that die with the fixture, so AppToast must not keep
        // pointers to them into the next test.
        AppToast::setClock(nullptr);
        AppToast::setHost(nullptr);
    }

    static QString toastText()
    {
        // Toast requests are queued, so the event loop must run before the current toast holds the
        // newest message.
        QCoreApplication::processEvents();
        // Returns an empty string when no toast is shown, which also makes a missing toast fail
        // the text comparisons.
        return AppToast::current() ? AppToast::current()->message() : QString();
    }

    QWidget host;
    FakeClock clock;
};

// The check of the edit password: at least 4 characters and both texts alike.
std::optional<QString> passwordCheck(const QString &text, const std::optional<QString> &second)
{
    // Counts UTF-16 code units, so "abc" (3) fails here and "abcd" (4) goes on to the match check.
    if (text.size() < 4)
        return QStringLiteral("密码至少需要 4 位");
    // Compares an optional with a plain string: with no second field the optional is empty and
    // never equals the text, so this check only suits dialogs with a second field.
    if (second != text)
        return QStringLiteral("两次输入的密码不同");
    return std::nullopt;
}

} // namespace

TEST_F(TextInputDialogTest, FailingCheckKeepsTheInputAndShowsTheHint)
{
    TextInputDialog dialog({.title = QStringLiteral("设置编辑密码"),
                            .label = QStringLiteral("新密码（至少 4 位）"),
                            .secondLabel = QStringLiteral("确认密码"),
                            .obscureText = true,
                            .validator = passwordCheck});
    dialog.show();
    dialog.field()->setText(QStringLiteral("abc"));
    dialog.secondField()->setText(QStringLiteral("abc"));

    // "abc" in both fields fails the length rule; the dialog must stay open with both texts
    // untouched and no value.
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.value().has_value());
    EXPECT_EQ(dialog.field()->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialog.secondField()->text(), QStringLiteral("abc"));
    // The toast shows the check's hint behind a fixed prefix and is flagged as an error.
    EXPECT_EQ(toastText(), QStringLiteral("提示：密码至少需要 4 位"));
    EXPECT_TRUE(AppToast::current()->isError());

    // Now the first text is long enough but differs from the second, so the mismatch hint replaces
    // the length hint.
    dialog.field()->setText(QStringLiteral("abcd"));
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(toastText(), QStringLiteral("提示：两次输入的密码不同"));
    EXPECT_TRUE(dialog.isVisible());

    // Corrected input closes it with the first text; the second is never returned.
    dialog.secondField()->setText(QStringLiteral("abcd"));
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // value() holds the first field's text only after the dialog is accepted.
    EXPECT_EQ(dialog.value(), QStringLiteral("abcd"));
}

TEST_F(TextInputDialogTest, CheckGetsTheSecondTextOnlyWhenThereIsASecondField)
{
    for (bool withSecond : {false, true}) {
        // An optional of an optional tells "check never called" apart from "called with no second
        // text".
        std::optional<std::optional<QString>> seen;
        TextInputDialog::Params params{.title = QStringLiteral("新建文件夹"),
                                       .label = QStringLiteral("文件夹名称"),
                                       .validator = [&](const QString &, const std::optional<QString> &second) {
                                           seen = second;
                                           return std::optional<QString>();
                                       }};
        if (withSecond)
            params.secondLabel = QStringLiteral("确认");
        TextInputDialog dialog(params);
        dialog.field()->setText(QStringLiteral("资料"));
        if (withSecond)
            dialog.secondField()->setText(QStringLiteral("另一段"));
        // confirm() is called directly on a dialog that was never shown; the check still runs and
        // the value is still set.
        dialog.confirm();
        ASSERT_TRUE(seen.has_value());
        // Without a second field the check gets an empty optional, not an empty string.
        EXPECT_EQ(*seen, withSecond ? std::optional<QString>(QStringLiteral("另一段")) : std::nullopt);
        EXPECT_EQ(dialog.value(), QStringLiteral("资料"));
    }
}

TEST_F(TextInputDialogTest, EnterConfirmsOnlyInTheSecondField)
{
    TextInputDialog single({.title = QStringLiteral("重命名页面"), .label = QStringLiteral("页面名称"),
                            .initialValue = QStringLiteral("首页")});
    single.show();
    QTest::keyClick(single.field(), Qt::Key_Return);
    // The keypad modifier makes this the keypad Enter key, which is a different key from Return;
    // neither may accept a single-field dialog.
    QTest::keyClick(single.field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(single.isVisible());
    EXPECT_FALSE(single.value().has_value());

    TextInputDialog pair({.title = QStringLiteral("设置编辑密码"),
                          .label = QStringLiteral("新密码（至少 4 位）"),
                          .secondLabel = QStringLiteral("确认密码")});
    pair.show();
    pair.field()->setText(QStringLiteral("1234"));
    // In a two-field dialog Return in the first field must not accept, so the user can move on to
    // the confirmation field.
    QTest::keyClick(pair.field(), Qt::Key_Return);
    EXPECT_TRUE(pair.isVisible());
    // Return in the second field accepts, with no check set, and the value is the first field's
    // text.
    QTest::keyClick(pair.secondField(), Qt::Key_Return);
    EXPECT_FALSE(pair.isVisible());
    EXPECT_EQ(pair.value(), QStringLiteral("1234"));
}

TEST_F(TextInputDialogTest, ReturnsBlanksUntrimmedAndNothingWhenCancelled)
{
    TextInputDialog blanks({.title = QStringLiteral("新建节目"), .label = QStringLiteral("节目名称")});
    blanks.show();
    // Only spaces are typed; the test expects them to come back as typed, not trimmed, and with no
    // check set they are accepted.
    QTest::keyClicks(blanks.field(), QStringLiteral("   "));
    QTest::mouseClick(blanks.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(blanks.value(), QStringLiteral("   "));

    TextInputDialog cancelled({.title = QStringLiteral("重命名节目"), .label = QStringLiteral("节目名称"),
                               .initialValue = QStringLiteral("节目一")});
    cancelled.show();
    // Edits made before cancelling are discarded: the result is Rejected and value() stays empty.
    QTest::keyClicks(cancelled.field(), QStringLiteral(" 2"));
    QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.value().has_value());
}

TEST_F(TextInputDialogTest, ShowsItsTextsAndHidesInputWhenAsked)
{
    TextInputDialog dialog({.title = QStringLiteral("进入编辑模式"),
                            .label = QStringLiteral("请输入密码"),
                            .obscureText = true});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("进入编辑模式"));
    QStringList texts;
    // The title is also shown as a label inside the dialog, besides the window title, so both are
    // searched among the QLabel children.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("进入编辑模式")));
    EXPECT_TRUE(texts.contains(QStringLiteral("请输入密码")));
    EXPECT_EQ(dialog.confirmButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(dialog.secondField(), nullptr);
    EXPECT_TRUE(dialog.field()->text().isEmpty());
    // The first field has focus even though the dialog was never shown.
    EXPECT_EQ(dialog.focusWidget(), dialog.field());

    EXPECT_EQ(dialog.field()->echoMode(), QLineEdit::Password);
    // Asks the field's own style which password character it draws and expects a fixed code.
    EXPECT_EQ(dialog.field()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                 dialog.field()),
              0x2022);

    TextInputDialog plain({.title = QStringLiteral("修改来源"), .label = QStringLiteral("本地路径或网络地址"),
                           .initialValue = QStringLiteral("assets/a.mp4")});
    // Without obscureText the field echoes normally and starts with initialValue.
    EXPECT_EQ(plain.field()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(plain.field()->text(), QStringLiteral("assets/a.mp4"));
}

TEST_F(TextInputDialogTest, PromptWaitsForTheAnswer)
{
    const auto answer = [](bool confirm) {
        // prompt() blocks in the dialog's modal loop, so the answer is queued beforehand with a
        // zero-delay timer and runs inside that loop once the dialog is the active modal widget.
        QTimer::singleShot(0, [confirm] {
            auto *dialog = qobject_cast<TextInputDialog *>(QApplication::activeModalWidget());
            // ASSERT_NE inside a lambda only returns from the lambda; the test then fails rather
            // than stopping.
            ASSERT_NE(dialog, nullptr);
            dialog->field()->setText(QStringLiteral("新名称"));
            (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
        });
    };
    // The answer must be scheduled before prompt() is called, since nothing after the call runs
    // until prompt() returns.
    answer(true);
    EXPECT_EQ(TextInputDialog::prompt(&host, {.title = QStringLiteral("重命名组件"),
                                              .label = QStringLiteral("名称")}),
              QStringLiteral("新名称"));
    answer(false);
    // Cancelling makes prompt() return no value, even though text was typed.
    EXPECT_EQ(TextInputDialog::prompt(&host, {.title = QStringLiteral("重命名组件"),
                                              .label = QStringLiteral("名称")}),
              std::nullopt);
}

TEST_F(TextInputDialogTest, APromptWhoseParentGoesEndsAsACancel)
{
    auto *parent = new QWidget(&host);
    // prompt() makes the dialog a child of the given parent, so findChild locates it while its
    // modal loop runs.
    QTimer::singleShot(0, [parent] {
        auto *dialog = parent->findChild<TextInputDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->setText(QStringLiteral("1234"));
        delete parent; // takes the open dialog with it
    });
    // Deleting the parent destroys the open dialog; prompt() must return no value rather than the
    // typed "1234".
    EXPECT_EQ(TextInputDialog::prompt(parent, {.title = QStringLiteral("进入编辑模式"),
                                               .label = QStringLiteral("请输入密码"),
                                               .obscureText = true}),
              std::nullopt);
}
