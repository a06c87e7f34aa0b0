// The signature share under load, beside a plain QHttpServer answering the same bytes:
// 10,000 GETs from 8 loopback clients (a new connection per request, as phones make
// them), in alternating rounds, then 1,000 POSTs that announce 100 MB and keep sending.
// Reports both rates, their ratio and the process's memory growth over our rounds.

#include "bench_support.h"
#include "core/signature/signature_share_service.h"
#include "support/fake_clock.h"

#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// Number of client threads that share one request counter in load, so at most eight connections
// are open at a time.
constexpr int kClients = 8;

// Reads the VmRSS line, which the kernel gives in kB, and divides by 1024; "VmRSS:   204800 kB"
// gives 200 MB, since stod skips the spaces and stops at " kB". Gives 0 when no such line is
// found.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// One request on a fresh connection; reads until the announced body is in or the server
// closes. Returns the body bytes received.
size_t exchange(quint16 port, const std::string &request, size_t extraBody = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect counts as a request with no body, which lowers the bodies_ok counters
    // instead of stopping the run.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return 0;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // The POST body goes out in 4096-byte chunks until extraBody is sent or a send fails; 256 KiB
    // is 64 chunks. MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE here.
    if (extraBody) {
        const std::string chunk(4096, 'x');
        for (size_t sent = 0; sent < extraBody; sent += chunk.size()) {
            if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0)
                break;
        }
    }
    std::string received;
    char buffer[65536];
    // Stays npos until the headers are complete, then holds the total length expected, or 0
    // without a length header, which ends the loop at the next check.
    size_t wanted = std::string::npos;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, size_t(n));
        const size_t headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos && wanted == std::string::npos) {
            // The search omits the first letter so "Content-Length" and "content-Length" both
            // match; 15 skips that text. With the blank line at index 80 and a length of 5000,
            // wanted is 80 + 4 + 5000 = 5084.
            const size_t at = received.find("ontent-Length: ");
            wanted = at == std::string::npos ? 0 : headEnd + 4 + std::stoul(received.substr(at + 15));
        }
        if (wanted != std::string::npos && received.size() >= wanted)
            break;
    }
    ::close(fd);
    // Body bytes are everything after the blank line: 5084 received with the blank line at 80
    // gives 5000.
    const size_t headEnd = received.find("\r\n\r\n");
    return headEnd == std::string::npos ? 0 : received.size() - headEnd - 4;
}

// Runs `total` requests spread over the clients while the event loop serves them;
// returns the seconds taken and adds the body bytes to `bytes`.
double load(quint16 port, const std::string &request, int total, size_t extraBody, std::atomic<size_t> &bytes)
{
    // fetch_add hands each request number to exactly one thread, so exactly `total` requests are
    // made however the eight share them.
    std::atomic<int> next{0}, finished{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            while (next.fetch_add(1) < total)
                bytes += exchange(port, request, extraBody);
            ++finished;
        });
    }
    // Both servers run on this thread's event loop, so it must keep processing events until every
    // client is done; joining first would leave requests unanswered.
    while (finished.load() < kClients)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto &client : clients)
        client.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A sine line across a white 1200x500 image, with y between 150 and 350, encoded as PNG so both
// servers send the same signature-like body.
QByteArray signaturePng()
{
    QImage image(1200, 500, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 250 + int(100 * std::sin(x / 40.0)), 0xFF1B2A4A);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_SignatureShareBesidePlainServer(benchmark::State &state)
{
    constexpr int kGets = 10'000;
    constexpr int kRounds = 5;
    constexpr int kPosts = 1'000;
    for (auto _ : state) {
        QTemporaryDir documents;
        FakeClock clock;
        SignatureShareService share(clock, {.documentsDir = documents.path(),
                                            .adapters = [] { return QList<NetworkAdapter>{}; }});
        const QByteArray png = signaturePng();
        const SignatureShareInfo info = share.publish(png);
        // Waits for the copy that publish started before any request is made.
        share.lastCopy().waitForFinished();

        QHttpServer plain;
        plain.route(info.path, [png] { return QHttpServerResponse("image/png", png); });
        // Port 0 lets the system pick a free port, which listen returns.
        const quint16 plainPort = plain.listen(QHostAddress::LocalHost, 0);

        const std::string get = "GET " + info.path.toStdString() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::atomic<size_t> oursBytes{0}, plainBytes{0};
        double oursSeconds = 0, plainSeconds = 0;
        // Warm both, then measure memory from here.
        load(info.port, get, 200, 0, oursBytes);
        load(plainPort, get, 200, 0, plainBytes);
        // Warm-up bodies are dropped so the bodies_ok counters cover only the measured rounds.
        oursBytes = plainBytes = 0;
        const double memoryBefore = residentMb();
        // Plain and ours alternate, 2,000 GETs each per round, so changes in machine load fall on
        // both alike.
        for (int round = 0; round < kRounds; ++round) {
            plainSeconds += load(plainPort, get, kGets / kRounds, 0, plainBytes);
            oursSeconds += load(info.port, get, kGets / kRounds, 0, oursBytes);
        }
        const double memoryAfterGets = residentMb();
        std::atomic<size_t> postBytes{0};
        const std::string post = "POST " + info.path.toStdString()
                                 + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 104857600\r\n\r\n";
        // Each of 1,000 POSTs announces 100 MB but sends only 256 KiB; the bytes counted are
        // whatever body the share answers with.
        const double postSeconds = load(info.port, post, kPosts, 256 * 1024, postBytes);
        // A few more event passes let the server handle the closes the POSTs left before memory is
        // read again.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        const double memoryAfterPosts = residentMb();

        state.counters["ours_gets_per_s"] = kGets / oursSeconds;
        state.counters["plain_gets_per_s"] = kGets / plainSeconds;
        // Plain time over ours, so above 1 means ours is faster: 4 s plain against 5 s ours gives
        // 0.8.
        state.counters["ours_vs_plain"] = plainSeconds / oursSeconds;
        // Body bytes over the PNG size, so 10,000 means every GET brought the whole image.
        state.counters["ours_bodies_ok"] = double(oursBytes.load()) / double(png.size());
        state.counters["plain_bodies_ok"] = double(plainBytes.load()) / double(png.size());
        state.counters["mem_growth_gets_mb"] = memoryAfterGets - memoryBefore;
        state.counters["mem_growth_total_mb"] = memoryAfterPosts - memoryBefore;
        state.counters["post_seconds"] = postSeconds;
        state.counters["post_bodies"] = double(postBytes.load());
        state.counters["png_bytes"] = png.size();
    }
}
BENCHMARK(BM_SignatureShareBesidePlainServer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
