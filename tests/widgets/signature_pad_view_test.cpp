/*
 * Tests for the signature pad view: how its control bar follows the board through strokes, undo
 * and clear, how component settings shape the bar, and what the editor view paints. They also
 * cover drawing with mouse events through a shown scene, and the confirm flow that publishes the
 * image through a SignatureShareService and opens the result dialog. With the second constructor
 * argument false, the view has no board and takes no mouse input.
 */
#include "core/signature/signature_board.h"
#include "core/signature/signature_share_service.h"
#include "models/component_factory.h"
#include "models/components/signature_component.h"
#include "support/fake_clock.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/signature/signature_board_item.h"
#include "widgets/component_system/views/signature/signature_control_bar.h"
#include "widgets/component_system/views/signature/signature_pad_view.h"
#include "widgets/component_system/views/signature/signature_result_dialog.h"
#include "widgets/render_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

namespace orv {
namespace {

// Starts from a 600×400 signature component; update lets extra override existing keys or add new
// ones.
std::shared_ptr<const SignatureComponent> signature(Json extra = Json::object())
{
    Json json = {{"id", "s1"}, {"pageId", "p"}, {"type", "signature"}, {"width", 600.0}, {"height", 400.0}};
    json.update(extra);
    return std::static_pointer_cast<const SignatureComponent>(ComponentFactory::fromJson(json));
}

// A three-point stroke (start, midpoint, end) driven on the board directly rather than by mouse.
void stroke(SignaturePadView &view, QPointF from, QPointF to)
{
    view.board()->beginStroke(from);
    view.board()->extendStroke((from + to) / 2);
    view.board()->extendStroke(to);
    view.board()->endStroke();
}

TEST(SignaturePadViewTest, ControlsFollowTheBoardThroughStrokeUndoAndClear)
{
    SignaturePadView view(signature(), true, nullptr);
    view.setSize({600, 400});
    SignatureControlBar *bar = view.controlBar();
    ASSERT_NE(bar, nullptr);
    // The control bar takes its fixed height off the bottom, so the drawing area keeps the full
    // width and the remaining height.
    EXPECT_EQ(view.drawingArea(), QRectF(0, 0, 600, 400 - SignatureControlBar::kHeight));

    // Fresh.
    EXPECT_TRUE(view.hintShown());
    EXPECT_FALSE(bar->clearButton()->isEnabled());
    EXPECT_FALSE(bar->confirmButton()->isEnabled());
    EXPECT_EQ(bar->confirmButton()->text(), "确认签字");
    EXPECT_EQ(bar->clearButton()->text(), "清除");
    EXPECT_FALSE(bar->undoButton()->isEnabled());
    EXPECT_FALSE(bar->redoButton()->isEnabled());
    EXPECT_EQ(bar->undoButton()->toolTip(), "撤销");
    EXPECT_EQ(bar->redoButton()->toolTip(), "重做");
    EXPECT_EQ(bar->markedSwatch(), 0);

    // A stroke, then undo: the board looks empty but still holds a signature.
    stroke(view, {50, 50}, {300, 120});
    bar->undoButton()->click();
    EXPECT_FALSE(view.hintShown());
    EXPECT_TRUE(bar->confirmButton()->isEnabled());
    EXPECT_TRUE(bar->clearButton()->isEnabled());
    EXPECT_TRUE(bar->redoButton()->isEnabled());
    EXPECT_FALSE(bar->undoButton()->isEnabled());

    // Colour and width go to the next stroke.
    bar->swatches().at(3)->click();
    bar->widthSlider()->setValue(80);
    EXPECT_EQ(view.board()->penColor(), QColor(0xFFC62828));
    EXPECT_DOUBLE_EQ(view.board()->penWidth(), 8.0);
    EXPECT_EQ(bar->markedSwatch(), 3);

    // Clear also drops the history, so redo, which was enabled after the undo, turns off as well.
    bar->clearButton()->click();
    EXPECT_TRUE(view.hintShown());
    EXPECT_FALSE(bar->confirmButton()->isEnabled());
    EXPECT_FALSE(bar->clearButton()->isEnabled());
    EXPECT_FALSE(bar->undoButton()->isEnabled());
    EXPECT_FALSE(bar->redoButton()->isEnabled());
}

TEST(SignaturePadViewTest, OwnPenColourMarksNoSwatchAndHiddenButtonsStayHidden)
{
    SignaturePadView view(signature({{"penColor", 0xFF123456}, {"showClearButton", false},
                                     {"showConfirmButton", false}}),
                          true, nullptr);
    view.setSize({600, 400});
    // 0xFF123456 matches no swatch, so none is marked. The show flags hide only the clear and
    // confirm buttons.
    EXPECT_EQ(view.controlBar()->markedSwatch(), -1);
    EXPECT_TRUE(view.controlBar()->clearButton()->isHidden());
    EXPECT_TRUE(view.controlBar()->confirmButton()->isHidden());
    EXPECT_FALSE(view.controlBar()->undoButton()->isHidden());
}

TEST(SignaturePadViewTest, EditorPaintsScaledSampleStrokesFaintlyAndTakesNoInput)
{
    SignaturePadView view(signature({{"penColor", 0xFF000000}, {"penWidth", 10.0}}), false, nullptr);
    EXPECT_EQ(view.board(), nullptr);
    EXPECT_EQ(view.acceptedMouseButtons(), Qt::NoButton);
    const QImage image = test::renderView(view, {1000, 500});
    // The first sample stroke's first point (0.16, 0.62) at this size.
    const QColor ink = image.pixelColor(160, 310);
    // Opacity 0.35 over white leaves about 255 × 0.65 ≈ 166 in the red channel, checked to within
    // 6.
    EXPECT_NEAR(ink.red(), 255 * 0.65, 6) << "black at opacity 0.35 on white";
    // renderView fills black by default, so white here and at (160, 330) shows that the view
    // paints its own white background.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(160, 330), QColor(Qt::white)) << "width 10 reaches 5 units";
}

TEST(SignaturePadViewTest, BoardItemDrawsWithTheMouseAndKeepsFinishedStrokesOnRedraw)
{
    test::ShownScene shown({600, 400});
    auto view = std::make_unique<SignaturePadView>(signature({{"penColor", 0xFF1565C0}, {"penWidth", 6.0}}), true,
                                                   nullptr);
    view->setSize({600, 400});
    SignaturePadView *pad = view.get();
    // The scene takes ownership, and pad stays a plain pointer into it for the checks.
    shown.scene.addItem(view.release());
    // Two horizontal drags from x 100 to x 500, at y 60 and y 160; x 400 lies on both lines.
    for (double y : {60.0, 160.0}) {
        test::sendSceneMouse(shown.scene, QEvent::GraphicsSceneMousePress, {100, y});
        test::sendSceneMouse(shown.scene, QEvent::GraphicsSceneMouseMove, {300, y});
        test::sendSceneMouse(shown.scene, QEvent::GraphicsSceneMouseRelease, {500, y});
    }
    EXPECT_EQ(pad->board()->visibleCount(), 2);
    QImage image = test::renderScene(shown.scene, QRectF(0, 0, 600, 400));
    EXPECT_EQ(image.pixelColor(400, 60), QColor(0xFF1565C0));
    EXPECT_EQ(image.pixelColor(400, 160), QColor(0xFF1565C0));
    // Undo removes only the second stroke; the first must still be drawn after the repaint.
    pad->board()->undo();
    image = test::renderScene(shown.scene, QRectF(0, 0, 600, 400));
    EXPECT_EQ(image.pixelColor(400, 60), QColor(0xFF1565C0));
    EXPECT_EQ(image.pixelColor(400, 160), QColor(Qt::white));
}

TEST(SignaturePadViewTest, ConfirmPublishesTheDrawingAndTheDialogEndsTheShare)
{
    QTemporaryDir documents;
    FakeClock clock;
    // A fake clock, a temporary documents folder and an adapter list that is always empty; the
    // link checked below is expected on the loopback address at the service's port.
    SignatureShareService share(clock, {.documentsDir = documents.path(),
                                        .adapters = [] { return QList<NetworkAdapter>{}; }});
    test::ShownScene shown({600, 400});
    auto view = std::make_unique<SignaturePadView>(signature(), true, &share);
    view->setSize({600, 400});
    SignaturePadView *pad = view.get();
    shown.scene.addItem(view.release());
    stroke(*pad, {50, 50}, {300, 120});

    pad->controlBar()->confirmButton()->click();
    SignatureResultDialog *dialog = pad->resultDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(share.isServing());
    ASSERT_TRUE(dialog->currentUrl());
    EXPECT_TRUE(dialog->currentUrl()->startsWith(QStringLiteral("http://127.0.0.1:%1/").arg(share.port())));
    const QImage exported = QImage(share.lastCopy().result());
    // The exported image has the drawing area's size, without the control bar.
    EXPECT_EQ(exported.size(), QSize(600, 400 - SignatureControlBar::kHeight));

    QPushButton *done = nullptr;
    // Keeps the last button whose text matches.
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        done = button->text() == "完成" ? button : done;
    ASSERT_NE(done, nullptr);
    done->click();
    EXPECT_FALSE(share.isServing());
    EXPECT_TRUE(pad->board()->hasSignature()) << "完成 keeps the drawing";

    pad->confirm();
    // The second confirm is awaited for up to the default 5 seconds while events are processed.
    ASSERT_TRUE(test::waitUntil([&] { return pad->resultDialog() != nullptr; }));
    for (QPushButton *button : pad->resultDialog()->findChildren<QPushButton *>()) {
        if (button->text() == "重新签字")
            button->click();
    }
    EXPECT_FALSE(pad->board()->hasSignature()) << "重新签字 clears the board";
    EXPECT_FALSE(share.isServing());
}

} // namespace
} // namespace orv
