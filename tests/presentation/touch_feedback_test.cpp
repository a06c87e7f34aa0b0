/*
 * Drives a presentation page whose button action is wrapped by withTouchFeedback. FeedbackSound's
 * global folder, player factory and settings point at a temporary folder, fake players and
 * per-test settings. Each test taps the button and checks that the action reached its target,
 * which sound was played, if any, and whether that sound came before the action.
 */
#include "core/media/feedback_sound.h"
#include "models/settings/app_settings.h"
#include "presentation/page_view_fixture.h"
#include "presentation/touch_feedback_action.h"
#include "support/fake_media_player.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class TouchFeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FeedbackSound keeps static state, so it is reset before each test. Every hook is cleared
        // again afterwards to keep tests apart.
        FeedbackSound::reset();
        FeedbackSound::setSoundFolder(folder.path());
        FeedbackSound::setPlayerFactory(players.factory());
    }
    void TearDown() override
    {
        FeedbackSound::reset();
        FeedbackSound::setSoundFolder({});
        FeedbackSound::setPlayerFactory({});
        FeedbackSound::setSettingsSource({});
    }

    // Taps a button of a shown page whose action callback goes through the feedback.
    void tapButton()
    {
        PresentationPageView::Options options;
        options.onAction = withTouchFeedback([this](const ButtonActionModel &action) {
            // The sound was started before the action runs.
            soundsBeforeAction = players.created->isEmpty() ? 0 : int(players.created->front()->calls.size());
            targets << action.target;
        });
        PresentationPageView page(ComponentRenderer(registry, {}),
                                  test::pageOf(Json::object(),
                                               {test::component("b", "button", 0, 0, 200, 100,
                                                                {{"action", {{"type", "navigatePage"},
                                                                             {"target", "p2"}}}})}),
                                  QSizeF(400, 300), DesignOrientation::landscape, options);
        auto shown = test::showScene(page);
        // The click lands at (100, 50), the middle of the 200 x 100 button placed at the origin of
        // the 400 x 300 design.
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(100, 50));
    }

    QTemporaryDir folder;
    test::FakeMediaPlayerFactory players;
    ComponentRegistry registry = test::presentationRegistry();
    QStringList targets;
    int soundsBeforeAction = -1;
};

TEST_F(TouchFeedbackTest, ATapPlaysTheConfiguredSoundThenRunsTheAction)
{
    AppSettings settings;
    settings.touchFeedbackSound = FeedbackSoundType::pop;
    // The lambda keeps its own copy of the settings and returns a fresh shared pointer on every
    // read.
    FeedbackSound::setSettingsSource([settings] { return std::make_shared<const AppSettings>(settings); });
    tapButton();
    EXPECT_EQ(targets, QStringList{"p2"});
    ASSERT_EQ(players.created->size(), 1);
    EXPECT_EQ(soundsBeforeAction, 1);
    // The fake records opening and playing the pop file from the sound folder as one call entry,
    // which is the single entry counted before the action.
    EXPECT_EQ(players.created->front()->calls,
              QStringList{QStringLiteral("open %1 play").arg(folder.filePath("feedback_pop.wav"))});
}

TEST_F(TouchFeedbackTest, WithFeedbackOffTheActionRunsSilently)
{
    AppSettings settings;
    settings.touchFeedbackEnabled = false;
    FeedbackSound::setSettingsSource([settings] { return std::make_shared<const AppSettings>(settings); });
    tapButton();
    EXPECT_EQ(targets, QStringList{"p2"});
    // With feedback disabled no player is created at all, while the action still runs.
    EXPECT_TRUE(players.created->isEmpty());
}

} // namespace
