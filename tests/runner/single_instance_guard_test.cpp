/*
 * Drives SingleInstanceGuard objects inside one process to check each role acquire() can return
 * and how requestActivation() reaches a primary. Every guard is built on the fixture's temporary
 * folder under one fixed name, so a second guard in the same test competes with the first. Each
 * test calls acquire() before requestActivation(). The states the real program can meet are set up
 * by hand: a socket file bound but never listened on, a lock file held by a QLockFile with no
 * server behind it, and a folder path that runs through a plain file.
 */
#include "single_instance_guard.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orv;
using Role = SingleInstanceGuard::Role;

namespace {

// The temporary folder lives for one test, so guards of different tests never see each other's
// lock or socket.
class SingleInstance : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    const QString m_name = QStringLiteral("orvanta_single_instance_test");

    // Each call makes a new guard on the same name and folder that has not yet acquired anything,
    // so two calls in one test act as the first start and a later one.
    std::unique_ptr<SingleInstanceGuard> guard()
    {
        return std::make_unique<SingleInstanceGuard>(m_name, m_dir.path());
    }

    // A later start: it finds the guard taken and asks its holder to come to the front,
    // which then has seen `expected` requests in all.
    void startAgainAndExpectRequests(const QSignalSpy &requests, int expected)
    {
        auto later = guard();
        EXPECT_EQ(later->acquire(), Role::secondary);
        EXPECT_TRUE(later->requestActivation());
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests.count() >= expected; }, 5000));
        // The wait returns as soon as the count reaches `expected`. Processing events once more
        // lets any extra request arrive, so the exact comparison below catches a duplicate.
        QCoreApplication::processEvents();
        EXPECT_EQ(requests.count(), expected);
    }
};

// Leaves a socket file nobody listens on, as a killed instance does.
void leaveStaleSocket(const QString &path)
{
    // Binding creates the socket file on disk. Closing it without listen() leaves the file with no
    // server, so a connection to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // sun_path needs room for the terminating zero, which the zero-initialised address supplies;
    // that is why the size must be strictly less.
    ASSERT_LT(size_t(encoded.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

} // namespace

TEST_F(SingleInstance, SecondStartReachesTheFirstAndItIsAskedToComeToTheFront)
{
    auto first = guard();
    ASSERT_EQ(first->acquire(), Role::primary);
    QSignalSpy requests(first.get(), &SingleInstanceGuard::activationRequested);

    // The spy keeps counting across both calls, so the second later start expects a total of 2,
    // not 1.
    startAgainAndExpectRequests(requests, 1);
    // Each later start asks again.
    startAgainAndExpectRequests(requests, 2);
}

TEST_F(SingleInstance, ReleasedGuardLetsTheNextStartBePrimary)
{
    auto first = guard();
    ASSERT_EQ(first->acquire(), Role::primary);
    // Destroying the primary guard must remove its socket file, named after the guard, before the
    // next guard starts.
    first.reset();
    EXPECT_FALSE(QFile::exists(m_dir.filePath(m_name)));

    auto next = guard();
    EXPECT_EQ(next->acquire(), Role::primary);
}

TEST_F(SingleInstance, StaleSocketOfAKilledInstanceIsReclaimed)
{
    auto primary = guard();
    // The stale file sits at the exact path the guard will use, and it is placed before acquire(),
    // so acquire() must get past it and still become primary.
    leaveStaleSocket(primary->socketPath());
    ASSERT_EQ(primary->acquire(), Role::primary);
    QSignalSpy requests(primary.get(), &SingleInstanceGuard::activationRequested);

    startAgainAndExpectRequests(requests, 1);
}

TEST_F(SingleInstance, FirstInstanceNotYetListeningIsNotReachedButStillGuards)
{
    // The lock is held but nothing listens yet, as while the first instance starts.
    QLockFile held(m_dir.filePath(m_name + QStringLiteral(".lock")));
    // tryLock(0) takes the lock without waiting, under the guard name plus ".lock" in the same
    // folder, so the guard below finds it held.
    ASSERT_TRUE(held.tryLock(0));

    auto second = guard();
    EXPECT_EQ(second->acquire(), Role::secondary);
    // 200 is the wait given to the call. With nothing listening behind the held lock, it must give
    // up and report false even though acquire() treated the lock as taken.
    EXPECT_FALSE(second->requestActivation(200));
}

TEST_F(SingleInstance, UnusableFolderRunsWithoutTheGuard)
{
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be created, so the guard gets neither lock nor socket and
    // reports unguarded, and activation has nobody to reach.
    SingleInstanceGuard unusable(m_name, m_dir.filePath(QStringLiteral("file/sub")));
    EXPECT_EQ(unusable.acquire(), Role::unguarded);
    EXPECT_FALSE(unusable.requestActivation(200));
}

TEST_F(SingleInstance, OtherTrafficOnTheSocketIsIgnored)
{
    auto primary = guard();
    ASSERT_EQ(primary->acquire(), Role::primary);
    QSignalSpy requests(primary.get(), &SingleInstanceGuard::activationRequested);

    // One full line that is not a request and one fragment with no line end; neither may be
    // counted as an activation request.
    for (const QByteArray &message : {QByteArrayLiteral("hello there\n"), QByteArrayLiteral("act")}) {
        QLocalSocket socket;
        socket.connectToServer(primary->socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        socket.disconnectFromServer();
    }
    // A real request after them is the only one that counts.
    startAgainAndExpectRequests(requests, 1);
}
