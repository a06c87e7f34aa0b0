/*
 * Tests the service that serves a signature PNG over HTTP on a local port, and the address ranking
 * that picks its host. Requests go over real sockets, driven by spinUntil on this thread's event
 * loop. Time comes from a fake clock, so lifetimes and idle limits are crossed by advancing it. An
 * empty reply status means the server closed the connection without answering.
 */
#include "core/signature/limited_tcp_server.h"
#include "core/signature/signature_address_ranking.h"
#include "core/signature/signature_share_service.h"
#include "support/fake_clock.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace orv {
namespace {

// connected stays false when the socket never connected; status is the second space-separated
// token of the head.
struct Reply
{
    bool connected = false;
    QByteArray status;
    QByteArray head;
    QByteArray body;
};

// Processes events in slices of up to 20 ms until the condition holds or the limit passes. A
// timeout returns silently, so callers check the socket state afterwards.
void spinUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// One request over a fresh connection, read until the server closes it.
Reply request(quint16 port, const QByteArray &raw, const QString &host = QStringLiteral("127.0.0.1"))
{
    Reply reply;
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // Either outcome ends the wait, so a refused connection does not wait out the limit.
    spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState
                           || socket.state() == QAbstractSocket::UnconnectedState; });
    if (socket.state() != QAbstractSocket::ConnectedState)
        return reply;
    reply.connected = true;
    socket.write(raw);
    QByteArray all;
    // Reads inside the loop because the server may send and close between two polls; the read
    // after the loop takes the last bytes.
    spinUntil([&] {
        all += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    all += socket.readAll();
    const qsizetype split = all.indexOf("\r\n\r\n");
    reply.head = all.left(split);
    reply.status = reply.head.split(' ').value(1);
    // Without a blank line there is no body, as when the connection is closed before a full head.
    reply.body = split < 0 ? QByteArray() : all.mid(split + 4);
    return reply;
}

QByteArray get(const QString &path, const char *method = "GET")
{
    return QByteArray(method) + ' ' + path.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

class SignatureShareServiceTest : public ::testing::Test
{
protected:
    // With no adapters, loopback is the only address and the candidates stay empty.
    SignatureShareService::Options options()
    {
        return {.documentsDir = m_documents.path(),
                .adapters = [] { return QList<NetworkAdapter>{}; }};
    }

    QTemporaryDir m_documents;
    FakeClock m_clock{QDateTime::fromMSecsSinceEpoch(1700000000123)};
    // An eight-byte PNG signature plus 3000 filler bytes, 3008 in all.
    const QByteArray m_png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'z');
};

TEST_F(SignatureShareServiceTest, ServesOnlyTheCurrentSecretPathAndStopsOnRequest)
{
    SignatureShareService service(m_clock, options());
    EXPECT_FALSE(service.isServing()) << "nothing listens before a publish";

    const SignatureShareInfo first = service.publish(m_png);
    ASSERT_TRUE(first.url);
    EXPECT_EQ(first.host, "127.0.0.1");
    EXPECT_TRUE(first.candidates.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/[0-9a-f]{32}/signature\\.png$")).match(first.path).hasMatch());
    EXPECT_EQ(*first.url, QStringLiteral("http://127.0.0.1:%1%2").arg(first.port).arg(first.path));

    const Reply ok = request(first.port, get(first.path));
    EXPECT_EQ(ok.status, "200");
    EXPECT_TRUE(ok.head.contains("Content-Type: image/png"));
    EXPECT_TRUE(ok.head.contains("Content-Length: " + QByteArray::number(m_png.size())));
    EXPECT_TRUE(ok.head.contains("Cache-Control: no-store"));
    EXPECT_EQ(ok.body, m_png);
    const Reply head = request(first.port, get(first.path, "HEAD"));
    EXPECT_EQ(head.status, "200");
    EXPECT_TRUE(head.body.isEmpty());

    const QByteArray second = m_png + "2";
    const SignatureShareInfo again = service.publish(second);
    // A new publish keeps the port but replaces the secret path, so the first link stops working.
    EXPECT_EQ(again.port, first.port);
    EXPECT_NE(again.path, first.path);
    EXPECT_EQ(request(again.port, get(again.path)).body, second);

    // The old path, the bare root, the file name without its secret, a longer path, POST, and a
    // malformed request each get a 404 or a closed connection, never the image.
    for (const QByteArray &raw : {get(first.path), get("/"), get("/signature.png"), get(again.path + "x"),
                                  get(again.path, "POST"), QByteArray("GARBAGE\r\n\r\n")}) {
        const Reply refused = request(again.port, raw);
        EXPECT_TRUE(refused.status == "404" || refused.status.isEmpty()) << raw.constData();
        EXPECT_TRUE(refused.body.isEmpty()) << raw.constData();
    }

    service.stop();
    EXPECT_FALSE(service.isServing());
    EXPECT_FALSE(request(again.port, get(again.path)).connected);
}

TEST_F(SignatureShareServiceTest, ShareEndsTenMinutesAfterThePublish)
{
    SignatureShareService service(m_clock, options());
    const SignatureShareInfo info = service.publish(m_png);
    // At one millisecond short of the lifetime the share is up; at exactly the lifetime it has
    // ended. No event loop runs between advance and the check.
    m_clock.advance(SignatureShareService::kShareLifetimeMs - 1);
    EXPECT_TRUE(service.isServing());
    m_clock.advance(1);
    EXPECT_FALSE(service.isServing());
    EXPECT_FALSE(request(info.port, get(info.path)).connected);
}

TEST_F(SignatureShareServiceTest, LimitsOpenConnectionsAndClosesOversizedOrIdleOnes)
{
    SignatureShareService service(m_clock, options());
    const SignatureShareInfo info = service.publish(m_png);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QStringLiteral("127.0.0.1"), info.port);
        spinUntil([&] {
            return silent.back()->state() == QAbstractSocket::ConnectedState
                   || silent.back()->state() == QAbstractSocket::UnconnectedState;
        });
    }
    // Connection 17 is the first over the limit; once it closes, only the first sixteen should
    // still be open.
    spinUntil([&] { return silent[16]->state() == QAbstractSocket::UnconnectedState; });
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(silent[i]->state() == QAbstractSocket::ConnectedState, i < 16) << "connection " << i + 1;

    // Idle time is measured on the fake clock. Index 15 is the last accepted connection, so once
    // it closes all sixteen have timed out.
    m_clock.advance(LimitedTcpServer::kIdleTimeoutMs);
    spinUntil([&] { return silent[15]->state() == QAbstractSocket::UnconnectedState; });
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(silent[i]->state(), QAbstractSocket::UnconnectedState) << "idle connection " << i + 1;

    // The freed budget serves again.
    EXPECT_EQ(request(info.port, get(info.path)).status, "200");

    // 9000 header bytes exceed the 8 KB head limit.
    const Reply longHead = request(info.port, "GET " + info.path.toLatin1() + " HTTP/1.1\r\nX: "
                                                  + QByteArray(9000, 'a') + "\r\n\r\n");
    EXPECT_TRUE(longHead.status.isEmpty()) << "a head over 8 KB is closed unanswered";
    // The declared 100 MB never arrives: after 16 KB is received the server drops the connection,
    // whatever the path.
    const Reply bigPost = request(info.port, "POST /x HTTP/1.1\r\nContent-Length: 104857600\r\n\r\n"
                                                 + QByteArray(20000, 'b'));
    EXPECT_TRUE(bigPost.status.isEmpty()) << "more than 16 KB received closes the connection";
}

TEST_F(SignatureShareServiceTest, SavesAnExactCopyNamedByTheTimeAndPublishesWithoutOne)
{
    SignatureShareService service(m_clock, options());
    service.publish(m_png);
    // result() waits for the copy, which is named by the clock's milliseconds.
    const QString copy = service.lastCopy().result();
    EXPECT_EQ(copy, QDir(m_documents.path()).filePath("orvanta/signature_exports/signature_1700000000123.png"));
    EXPECT_EQ(test::readBytes(copy), m_png);

    // A documents "folder" that is a file: the copy fails, the share does not.
    const QString blocked = m_documents.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(test::writeBytes(blocked, "file"));
    auto unwritable = options();
    unwritable.documentsDir = blocked;
    SignatureShareService other(m_clock, unwritable);
    const SignatureShareInfo info = other.publish(m_png);
    // An empty result marks the failed copy, while the share still serves the bytes.
    EXPECT_TRUE(other.lastCopy().result().isEmpty());
    ASSERT_TRUE(info.url);
    EXPECT_EQ(request(info.port, get(info.path)).body, m_png);
}

TEST_F(SignatureShareServiceTest, FailedBindGivesNoUrlAndUnbindableCandidatesAreDropped)
{
    auto unbindable = options();
    // A documentation-range address that no local adapter holds, so binding the listener fails.
    unbindable.loopback = QHostAddress(QStringLiteral("192.0.2.1"));
    unbindable.adapters = [] { return QList<NetworkAdapter>{{QStringLiteral("WLAN"), {QStringLiteral("192.0.2.7")}}}; };
    SignatureShareService failing(m_clock, unbindable);
    const SignatureShareInfo none = failing.publish(m_png);
    EXPECT_FALSE(none.url);
    EXPECT_EQ(none.port, 0);
    // The host still comes from the adapter list even though nothing is served.
    EXPECT_EQ(none.host, "192.0.2.7");
    EXPECT_FALSE(failing.isServing());

    auto foreign = options();
    foreign.adapters = unbindable.adapters;
    SignatureShareService service(m_clock, foreign);
    const SignatureShareInfo info = service.publish(m_png);
    ASSERT_TRUE(info.url);
    EXPECT_TRUE(info.candidates.isEmpty()) << "an address the machine does not hold gives a dead link";
    EXPECT_EQ(info.host, "127.0.0.1");
}

TEST(SignatureAddressRankingTest, ScoresAdaptersAndRanksTheirAddresses)
{
    // VMware and Docker score -5, WSL -2, and a non-Latin name scores like WLAN.
    EXPECT_EQ(SignatureAddressRanking::scoreAdapterName(QStringLiteral("WLAN")), 3);
    EXPECT_EQ(SignatureAddressRanking::scoreAdapterName(QStringLiteral("VMware Network Adapter VMnet8")), -5);
    EXPECT_EQ(SignatureAddressRanking::scoreAdapterName(QStringLiteral("vEthernet (WSL)")), -2);
    EXPECT_EQ(SignatureAddressRanking::scoreAdapterName(QStringLiteral("Docker")), -5);
    EXPECT_EQ(SignatureAddressRanking::scoreAdapterName(QStringLiteral("以太网")), 3);

    struct Case
    {
        QList<NetworkAdapter> adapters;
        QStringList ranked;
    };
    const std::vector<Case> cases{
        {{{"VMware Network Adapter VMnet8", {"192.168.80.1"}}, {"WLAN", {"192.168.1.5"}}},
         {"192.168.1.5", "192.168.80.1"}},
        {{{"vEthernet (WSL)", {"172.20.0.1"}}, {"foo", {"10.1.1.1"}}}, {"172.20.0.1", "10.1.1.1"}},
        {{{"以太网", {"10.0.0.8"}}, {"WLAN 2", {"192.168.0.20"}}}, {"192.168.0.20", "10.0.0.8"}},
        {{{"eth0", {"10.0.0.2"}}, {"eth1", {"10.0.0.1"}}}, {"10.0.0.2", "10.0.0.1"}},
        {{{"lo", {"127.0.0.1"}}, {"eth0", {"169.254.3.4"}}}, {}},
        {{{"docker0", {"10.9.9.9"}}, {"eth0", {"10.9.9.9", "10.0.0.5"}}}, {"10.9.9.9", "10.0.0.5"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignatureAddressRanking::rank(c.adapters), c.ranked) << c.ranked.join(',').toStdString();

    // A lister that throws gives an empty ranking, and the exception does not propagate.
    EXPECT_TRUE(SignatureAddressRanking::rank([]() -> QList<NetworkAdapter> {
                    throw std::runtime_error("listing failed");
                }).isEmpty());
}

} // namespace
} // namespace orv
