#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Starts the built program off screen, with its own runtime folder so that it meets only
// the instances of this test.
class RunnerProcess : public ::testing::Test
{
protected:
    QTemporaryDir m_runtime;
    // The program's home: its storage root, settings and start-with-session entry go here.
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;

    void TearDown() override
    {
        for (auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcess &start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("HOME"), m_home.path());
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(variable));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(ORV_RUNNER_BINARY), {});
        EXPECT_TRUE(process->waitForStarted(10000));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // True once an instance answers on the single-instance socket.
    bool listening() const
    {
        QLocalSocket socket;
        socket.connectToServer(m_runtime.filePath(QStringLiteral("orvanta_single_instance")));
        return socket.waitForConnected(100);
    }

    bool waitUntilListening() const
    {
        return QTest::qWaitFor([this] { return listening(); }, 15000);
    }

    // A second start: it must end at once, with 0 and without a word.
    void expectQuietSecondStart()
    {
        QProcess &second = start();
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardOutput(), QByteArray());
        EXPECT_EQ(second.readAllStandardError(), QByteArray());
    }
};

} // namespace

TEST_F(RunnerProcess, SecondStartEndsAtOnceWhileTheFirstRuns)
{
    QProcess &first = start();
    ASSERT_TRUE(waitUntilListening());
    expectQuietSecondStart();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(RunnerProcess, KilledInstanceLeavesNothingThatBlocksTheNextStart)
{
    QProcess &first = start();
    ASSERT_TRUE(waitUntilListening());
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(m_runtime.filePath(QStringLiteral("orvanta_single_instance"))));
    ASSERT_FALSE(listening());

    QProcess &next = start();
    ASSERT_TRUE(waitUntilListening());
    expectQuietSecondStart();
    EXPECT_EQ(next.state(), QProcess::Running);
}
