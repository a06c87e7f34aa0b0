#pragma once

#include "support/fake_clock.h"
#include "support/fake_media_player.h"
#include "support/print_capture.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/route_presence.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace orv::test {

// Media views over fake players, a fake clock and a storage root at "/root", with a count
// of keep-awake holds.
class MediaViewTest : public ::testing::Test
{
protected:
    MediaViewTest()
    {
        context.createPlayer = [this](const MediaPlayerOptions &given) {
            auto made = std::make_unique<FakeMediaPlayer>();
            created << QPointer<FakeMediaPlayer>(made.get());
            options << given;
            return std::unique_ptr<AbstractMediaPlayer>(std::move(made));
        };
        context.clock = &clock;
        context.isNetworkSource = [](const QString &s) { return s.startsWith("http") || s.startsWith("av://"); };
        context.resolveAssetPath = [](const QString &s) { return QStringLiteral("/root/") + s; };
        context.keepAwake = [this] {
            ++holds;
            return std::shared_ptr<void>(nullptr, [this](void *) { --holds; });
        };
    }

    // The player made n-th (null once released).
    FakeMediaPlayer *player(int index) const { return created.value(index).data(); }
    int playerCount() const { return int(created.size()); }
    // Players made so far that still exist.
    int livePlayers() const
    {
        return int(std::count_if(created.begin(), created.end(), [](const auto &p) { return !p.isNull(); }));
    }

    static ComponentRenderContext presentation(bool active = true)
    {
        return ComponentRenderContext::presentation({}, active);
    }

    QList<QPointer<FakeMediaPlayer>> created;
    QList<MediaPlayerOptions> options;
    FakeClock clock;
    int holds = 0;
    ComponentBuildContext context;
    PrintCapture prints;
};

} // namespace orv::test
