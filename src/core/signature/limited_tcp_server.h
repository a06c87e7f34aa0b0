#pragma once

#include <QTcpServer>

#include <memory>

namespace orv {

class ClockSource;

// A listening socket that keeps its connections small and short: beyond the shared budget
// of open connections a new one is closed at once; a connection is closed when its
// request head grows past kMaxHeadBytes, when it has sent more than kMaxReceivedBytes in
// all, or after kIdleTimeoutMs without data. Accepted connections go on to whoever binds
// the server (the HTTP server).
class LimitedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int kMaxOpenConnections = 16;
    static constexpr qint64 kMaxHeadBytes = 8 * 1024;
    static constexpr qint64 kMaxReceivedBytes = 16 * 1024;
    static constexpr int kIdleTimeoutMs = 10'000;

    // The budget is shared by every server of one service, so the limit holds over all
    // of its addresses together.
    LimitedTcpServer(ClockSource &clock, std::shared_ptr<int> openConnections, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    ClockSource &m_clock;
    std::shared_ptr<int> m_open;
};

} // namespace orv
