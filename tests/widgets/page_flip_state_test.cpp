/*
 * Tests PageFlipViewState against a fake clock and a fake PDF backend. It covers how a page list
 * becomes items (images, PDF pages, failed PDFs), spread labels, and turning by flip, drag, tap
 * and timed auto-flip. It also counts document opens and releases when a load is superseded or the
 * state is destroyed. Time moves only through clock.advance, so a turn finishes only when a test
 * advances the clock.
 */
#include "fake_pdf_backend.h"
#include "support/fake_clock.h"
#include "widgets/component_system/views/book/page_flip_view_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

using State = PageFlipViewState;

class PageFlipStateTest : public ::testing::Test
{
protected:
    // The fake backend knows these resolved paths and their page counts.
    PageFlipStateTest() { pdf.files = {{"/root/b.pdf", 3}, {"/root/d.pdf", 2}}; }

    // Builds a state wired to this fixture's clock, backend and path functions.
    std::unique_ptr<State> make(QStringList pages, bool doublePage, bool interactive = true, int autoFlipMs = 0)
    {
        return std::make_unique<State>(PageFlipConfig{pages, ComponentFit::contain, doublePage, interactive, autoFlipMs},
                                       State::Services{clock, pdf, isNetwork, resolve});
    }

    // Drags by a share of the book's width (negative: to the left).
    static void dragBy(State &state, double share) { state.onDragUpdate(share * 1000, 1000); }

    FakeClock clock;
    test::FakePdfBackend pdf;
    // Only addresses starting with "http" count as network and skip resolving.
    std::function<bool(const QString &)> isNetwork = [](const QString &s) { return s.startsWith("http"); };
    // The storage refuses escaping paths as the production resolver does.
    std::function<QString(const QString &)> resolve = [](const QString &s) -> QString {
        // Refuses by throwing, for empty, absolute or ".." paths.
        if (s.isEmpty() || s.startsWith('/') || s.contains(".."))
            throw std::runtime_error("refused");
        // Resolved paths sit under /root, matching the keys in pdf.files.
        return "/root/" + s;
    };
};

TEST_F(PageFlipStateTest, ImagesAndPdfPagesMakeTheItemsAndSpreadLabels)
{
    auto book = make({"a.jpg", "b.pdf", "c.png"}, true);
    ASSERT_FALSE(book->loading());
    // a.jpg, the 3 pages of b.pdf and c.png make 5 items.
    ASSERT_EQ(book->items().size(), 5);
    EXPECT_EQ(book->items()[0].debugId(), "image-a.jpg");
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(book->items()[page].pageNumber, page);
        EXPECT_EQ(book->items()[page].document, book->items()[1].document); // one document shared
    }
    EXPECT_EQ(book->items()[4].debugId(), "image-c.png");
    EXPECT_EQ(pdf.initializations, 1);
    // Five items two to a spread need 3 spreads.
    EXPECT_EQ(book->spreadCount(), 3);
    EXPECT_EQ(State::pageLabel(0, 5, true), "1-2/5");
    EXPECT_EQ(State::pageLabel(1, 5, true), "3-4/5");
    // The last spread of an odd count shows one page.
    EXPECT_EQ(State::pageLabel(2, 5, true), "5/5");
    EXPECT_EQ(State::pageLabel(2, 5, false), "3/5");
    EXPECT_EQ(State::pageLabel(4, 10, true), "9-10/10");

    // Turning wraps round in both directions.
    book->flip(false);
    // Turning back from spread 0 wraps to the last spread, 2.
    clock.advance(State::kTurnMs);
    EXPECT_EQ(book->currentSpread(), 2);
    book->flip(true);
    clock.advance(State::kTurnMs);
    EXPECT_EQ(book->currentSpread(), 0);
}

TEST_F(PageFlipStateTest, OneSpreadNeverTurns)
{
    // Two images on a double page make one spread, so neither the 1000 ms auto-flip nor flip(true)
    // turns anything.
    auto book = make({"a.jpg", "b.jpg"}, true, true, 1000);
    EXPECT_EQ(book->spreadCount(), 1);
    clock.advance(5000);
    book->flip(true);
    EXPECT_FALSE(book->animating());
    EXPECT_EQ(book->currentSpread(), 0);
}

TEST_F(PageFlipStateTest, ReleaseAtHalfRunsBackAndPastHalfTurnsInTheRemainingTime)
{
    auto book = make({"1.png", "2.png", "3.png"}, false);
    book->onDragStart();
    // Dividing by kDragGain makes the turn value exactly 0.5.
    dragBy(*book, -0.5 / State::kDragGain);
    EXPECT_TRUE(book->flipForward());
    EXPECT_DOUBLE_EQ(book->value(), 0.5);
    book->onDragEnd();
    // Still counted as dragging while the page runs back.
    EXPECT_TRUE(book->dragging()); // until it comes to rest
    clock.advance(390);
    EXPECT_FALSE(book->turning());
    EXPECT_EQ(book->currentSpread(), 0);

    book->onDragStart();
    dragBy(*book, -0.51 / State::kDragGain);
    book->onDragEnd();
    // The times fit the share left times the turn length: 0.49 × 780 = 382.2 here, and 0.5 × 780 =
    // 390 for the run-back above.
    EXPECT_NEAR(book->remainingMs(), 382.2, 1e-6);
    clock.advance(382);
    EXPECT_TRUE(book->animating());
    clock.advance(1);
    EXPECT_FALSE(book->turning());
    EXPECT_EQ(book->currentSpread(), 1);
    EXPECT_EQ(book->value(), 0);
}

TEST_F(PageFlipStateTest, DragEndsAtEitherEndAndIgnoresTheRest)
{
    auto book = make({"1.png", "2.png", "3.png"}, false);
    // To the right turns back; a drag reaching the full turn commits at once.
    book->onDragStart();
    // A drag to the right turns backward; without the kDragGain division each step moves the value
    // by 0.4 × gain.
    dragBy(*book, 0.4);
    EXPECT_FALSE(book->flipForward());
    dragBy(*book, 0.4);
    // The second step reaches a full turn and commits at once: back from spread 0 wraps to 2.
    EXPECT_FALSE(book->dragging());
    EXPECT_EQ(book->currentSpread(), 2);
    // Once the drag has ended, further updates do nothing.
    dragBy(*book, -0.3);
    book->onDragEnd();
    EXPECT_EQ(book->value(), 0);
    EXPECT_FALSE(book->turning());

    // Back to exactly 0 ends the drag on the same spread.
    book->onDragStart();
    dragBy(*book, -0.2);
    EXPECT_GT(book->value(), 0);
    dragBy(*book, 0.2);
    // Returning to exactly 0 ends the drag, and the later drag step is ignored.
    EXPECT_EQ(book->value(), 0);
    EXPECT_FALSE(book->dragging());
    dragBy(*book, -0.2);
    EXPECT_EQ(book->value(), 0);
    EXPECT_EQ(book->currentSpread(), 2);
}

TEST_F(PageFlipStateTest, TapsTurnByHalfOnlyAtRestAndOnlyWhenInteractive)
{
    auto book = make({"1.png", "2.png", "3.png"}, false);
    // x 600 of 1000 is in the right half, so the tap turns forward; 499 below is in the left half
    // and turns back.
    book->onTap(600, 1000);
    EXPECT_TRUE(book->animating());
    EXPECT_TRUE(book->flipForward());
    clock.advance(100);
    book->onTap(100, 1000); // during the turn: nothing
    // Ignored mid-turn, as flipForward stays true.
    book->flip(false);
    EXPECT_TRUE(book->flipForward());
    clock.advance(State::kTurnMs);
    EXPECT_EQ(book->currentSpread(), 1);
    book->onTap(499, 1000);
    clock.advance(State::kTurnMs);
    EXPECT_EQ(book->currentSpread(), 0);

    // A non-interactive book ignores taps, drags and auto-flip.
    auto editor = make({"1.png", "2.png", "3.png"}, false, false, 1000);
    editor->onTap(900, 1000);
    editor->onDragStart();
    dragBy(*editor, -0.5);
    clock.advance(5000);
    EXPECT_EQ(editor->currentSpread(), 0);
    EXPECT_FALSE(editor->autoFlipActive());
    editor->flip(true); // the buttons still turn
    clock.advance(State::kTurnMs);
    EXPECT_EQ(editor->currentSpread(), 1);
}

TEST_F(PageFlipStateTest, AutoFlipTurnsForwardOnlyWhileShownAndIdle)
{
    auto book = make({"1.png", "2.png", "3.png"}, false, true, 5000);
    // The first timed turn starts after 5000 ms and completes kTurnMs later.
    clock.advance(5000 + State::kTurnMs);
    EXPECT_EQ(book->currentSpread(), 1);
    book->setRunning(false);
    clock.advance(20000);
    EXPECT_EQ(book->currentSpread(), 1);
    book->setRunning(true);
    // A drag in progress makes the timed turn skip its tick.
    book->onDragStart(); // a busy book skips the tick
    clock.advance(5000);
    EXPECT_EQ(book->currentSpread(), 1);
}

TEST_F(PageFlipStateTest, ANewPageListWhileAPdfOpensReleasesEveryDocumentOfTheOldLoad)
{
    // b.pdf (3 pages), a.png and d.pdf (2 pages) make 6 items.
    auto book = make({"b.pdf", "a.png", "d.pdf"}, false);
    book->flip(true);
    clock.advance(State::kTurnMs);
    ASSERT_EQ(book->currentSpread(), 1);
    pdf.holdOpens = true;
    // A new list resets to spread 0 and keeps loading while opens are held.
    book->update(PageFlipConfig{QStringList{"b.pdf", "d.pdf"}, ComponentFit::contain, false, true, 0});
    EXPECT_EQ(book->currentSpread(), 0);
    EXPECT_TRUE(book->loading());
    EXPECT_EQ(book->items().size(), 6); // the old items stay meanwhile
    pdf.answerHeld(); // b.pdf of the second load opens, then d.pdf waits
    book->update(PageFlipConfig{QStringList{"c.png"}, ComponentFit::contain, false, true, 0});
    pdf.answerHeld(); // the superseded load's d.pdf arrives
    EXPECT_FALSE(book->loading());
    ASSERT_EQ(book->items().size(), 1);
    EXPECT_EQ(book->currentSpread(), 0);
    // Opens are b and d of the first load, then b and d of the superseded second load: 4 in all,
    // each released.
    EXPECT_EQ(pdf.opens, pdf.releases);
    EXPECT_EQ(pdf.opens, 4);
}

TEST_F(PageFlipStateTest, DocumentsAreReleasedOnceWhenTheBookGoes)
{
    pdf.holdOpens = true;
    auto book = make({"b.pdf", "d.pdf"}, false);
    pdf.answerHeld();
    // Destroyed with d.pdf pending; the late answer must still be released.
    book.reset(); // with d.pdf still opening
    pdf.answerHeld();
    EXPECT_EQ(pdf.opens, 2);
    EXPECT_EQ(pdf.releases, 2);
}

TEST_F(PageFlipStateTest, AnUnopenablePdfBecomesOneFailedPage)
{
    // 1 image, then three failed PDFs (damaged, refused by resolve, network), then 3 pages of
    // b.pdf: 7 items.
    auto book = make({"a.png", "damaged.pdf", "../x.pdf", "http://h/x.pdf", "b.pdf"}, false);
    ASSERT_EQ(book->items().size(), 7);
    for (int i : {1, 2, 3}) {
        EXPECT_TRUE(book->items()[i].isFailedPdf());
        EXPECT_EQ(book->items()[i].pageNumber, 0);
    }
    // A failed PDF's id carries the path as written in the page list.
    EXPECT_EQ(book->items()[2].debugId(), "error-../x.pdf");
    // b.pdf's pages take indexes 4 to 6.
    EXPECT_EQ(book->items()[6].pageNumber, 3);
    // The escaping path never reached the renderer; the network address failed there.
    EXPECT_EQ(pdf.openedPaths, (QStringList{"/root/damaged.pdf", "http://h/x.pdf", "/root/b.pdf"}));
}

} // namespace
} // namespace orv
