/*
 * Tests the signature board's undo and redo history, the pen style each stroke keeps, its change
 * notifications and its PNG export. Every stroke is drawn through drawLine, which makes one stroke
 * from three points.
 */
#include "core/signature/signature_board.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

namespace orv {
namespace {

void drawLine(SignatureBoard &board, QPointF from, QPointF to)
{
    board.beginStroke(from);
    board.extendStroke((from + to) / 2);
    board.extendStroke(to);
    board.endStroke();
}

TEST(SignatureBoardTest, HistoryKeepsUndoneStrokesUntilANewStrokeOrClear)
{
    SignatureBoard board;
    EXPECT_FALSE(board.hasSignature());
    EXPECT_FALSE(board.canUndo());
    drawLine(board, {10, 10}, {50, 10});
    drawLine(board, {10, 30}, {50, 30});
    ASSERT_EQ(board.visibleCount(), 2);

    board.undo();
    board.undo();
    EXPECT_EQ(board.visibleCount(), 0);
    EXPECT_TRUE(board.hasSignature()) << "undone strokes stay in the history";
    EXPECT_TRUE(board.canRedo());
    board.redo();
    // Two undos and one redo leave the first stroke visible and the second held for redo.
    EXPECT_EQ(board.visibleCount(), 1);

    drawLine(board, {10, 60}, {50, 60});
    EXPECT_FALSE(board.canRedo()) << "a new stroke replaces the undone ones";
    // The redone stroke plus the new one; the stroke still undone was dropped.
    EXPECT_EQ(board.historyLength(), 2);

    board.clear();
    EXPECT_FALSE(board.hasSignature());
    EXPECT_FALSE(board.canUndo());
    EXPECT_FALSE(board.canRedo());
}

TEST(SignatureBoardTest, StyleAppliesToLaterStrokesAndEveryStepNotifies)
{
    SignatureBoard board(QColor(0xFF000000), 3);
    QSignalSpy changed(&board, &SignatureBoard::changed);
    drawLine(board, {0, 0}, {10, 10});
    board.setPenColor(QColor(0xFFC62828));
    board.setPenWidth(8);
    drawLine(board, {0, 20}, {10, 20});
    // A stroke keeps the style it began with, so the later changes leave stroke 0 as drawn.
    EXPECT_EQ(board.stroke(0).color, QColor(0xFF000000));
    EXPECT_EQ(board.stroke(0).width, 3);
    EXPECT_EQ(board.stroke(1).color, QColor(0xFFC62828));
    EXPECT_EQ(board.stroke(1).width, 8);
    board.undo();
    board.redo();
    board.clear();
    // Nine notifications in all from the strokes, style changes, undo, redo and clear above.
    EXPECT_EQ(changed.count(), 2 + 2 + 2 + 3);
}

TEST(SignatureBoardTest, PngHoldsBackgroundAndOnlyVisibleStrokesAtTheGivenSize)
{
    SignatureBoard board(QColor(0xFF1565C0), 6);
    drawLine(board, {10, 20}, {90, 20});
    drawLine(board, {10, 60}, {90, 60});
    board.undo();

    QImage image = QImage::fromData(board.toPng(QSizeF(100, 80), QColor(0xFFFFFFF0)));
    ASSERT_EQ(image.size(), QSize(100, 80));
    // Row 20 crosses the visible stroke and row 60 the undone one, which must show only the
    // background.
    EXPECT_EQ(image.pixelColor(50, 20), QColor(0xFF1565C0));
    EXPECT_EQ(image.pixelColor(50, 60), QColor(0xFFFFFFF0)) << "an undone stroke is not exported";
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xFFFFFFF0));
    // A zero-width size yields empty bytes instead of an image.
    EXPECT_TRUE(board.toPng(QSizeF(0, 10), Qt::white).isEmpty());
}

} // namespace
} // namespace orv
