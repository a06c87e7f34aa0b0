/*
 * Checks that MediaSourcePolicy::playable trims a source and passes network streams and
 * capture-device addresses through unchanged. Any other plain text goes through the resolver the
 * policy is built with. Every other engine address throws RepositoryException, and filter graphs
 * pass only when the policy is built to allow them.
 */
#include "core/errors/app_exceptions.h"
#include "core/media/media_source_policy.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds a policy whose resolver prefixes "/root/", so a resolved file becomes "/root/" plus the
// source; for example, "assets/video/a.mp4" gives "/root/assets/video/a.mp4".
MediaSourcePolicy policy(bool allowFilterGraphs = false)
{
    return MediaSourcePolicy([](const QString &source) { return QStringLiteral("/root/") + source; },
                             allowFilterGraphs);
}

TEST(MediaSourcePolicy, StreamsAndCaptureDevicesPassAsWrittenAndFilesResolve)
{
    const std::pair<const char *, const char *> cases[] = {
        {" https://cdn/x.mp4 ", "https://cdn/x.mp4"},
        {"HTTP://cdn/x.mp4", "HTTP://cdn/x.mp4"},
        {"rtsp://cam/1", "rtsp://cam/1"},
        {"rtmp://live/a", "rtmp://live/a"},
        {"av://v4l2:/dev/video0", "av://v4l2:/dev/video0"},
        {"av://dshow:video=Cam", "av://dshow:video=Cam"},
        {"dshow://", "dshow://"},
        {"assets/video/a.mp4", "/root/assets/video/a.mp4"},
    };
    for (const auto &[source, expected] : cases)
        EXPECT_EQ(policy().playable(QString::fromUtf8(source)), QString::fromUtf8(expected)) << source;
}

TEST(MediaSourcePolicy, OtherEngineAddressesAreRefused)
{
    for (const char *source : {"av://lavfi:testsrc,metadata=mode=print:file=/tmp/x", "AV://LAVFI:sine",
                               "av:lavfi:sine", "edl://a.mp4", "lavf://x", "memory://data", "file:///etc/passwd",
                               "ytdl://x", "fd://3"}) {
        EXPECT_THROW(policy().playable(QString::fromUtf8(source)), RepositoryException) << source;
    }
    // Tests may let filter graphs through.
    EXPECT_EQ(policy(true).playable("av://lavfi:sine"), "av://lavfi:sine");
    EXPECT_THROW(policy(true).playable("av://openal:x"), RepositoryException);
}

} // namespace
} // namespace orv
