// The configuration service under load: filling in the service address of a JSON file with
// many placeholders (linear in their number), and the answer time of a small request while
// twenty clients hold a 60 MB configuration and read none of it.
#include "tools/serve/ConfigurationService.h"
#include "tools/serve/FilledInFiles.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The process id keeps runs at the same time out of each other's files. Both benchmarks use this
// folder and remove it when they finish, so each has to create it again.
fs::path benchFolder() {
    return fs::temp_directory_path() / ("serve-bench-" + std::to_string(::getpid()));
}

// A JSON list of `count` picture addresses, each with the placeholder.
std::string placeholders(std::int64_t count) {
    std::string text = "[";
    for (std::int64_t index = 0; index < count; ++index) {
        text += R"("{{service}}/images/)" + std::to_string(index) + R"(.png",)";
    }
    // Each address ends with a comma, and the closing 0 gives the last comma a value to precede,
    // which keeps the list valid JSON even for a count of 0.
    text += "0]";
    return text;
}

void fillIn(benchmark::State& state) {
    const auto file = benchFolder() / "placeholders.json";
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is opened and measured below.
    std::ofstream(file, std::ios::binary) << placeholders(state.range(0));
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const auto size = fs::file_size(file);
    for (auto _ : state) {
        auto text = harrowmere::serve::filledIn(
            descriptor, size, harrowmere::serve::serviceAddressPlaceholder, "http://127.0.0.1:8080");
        benchmark::DoNotOptimize(text);
    }
    ::close(descriptor);
    fs::remove_all(file.parent_path());
    // Hands the number of placeholders to the complexity fit requested where the benchmark is
    // registered.
    state.SetComplexityN(state.range(0));
}

int connectTo(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return socket;
}

// One send may take only part of the bytes, so the rest is offered again until none is left.
// MSG_NOSIGNAL turns a closed connection into an error return instead of a signal that would end
// the process.
void sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Reads until the head of an answer has come; the rest is left unread.
void readHead(int socket) {
    std::string received;
    char buffer[4096];
    // The blank line that ends the head can be split between two reads, so the search covers
    // everything received so far.
    while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

// Reads a whole answer whose body ends the connection.
void readUntilClosed(int socket) {
    // Ends only when the service closes the connection or the read fails, which is why the small
    // request asks for "Connection: close".
    char buffer[4096];
    while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
    }
}

void smallRequestWhileALargeJsonIsHeld(benchmark::State& state) {
    const auto folder = benchFolder();
    fs::create_directories(folder / "apps");
    std::ofstream(folder / "apps" / "SMALL.json") << R"({"small": "{{service}}"})";
    {
        std::ofstream large(folder / "apps" / "LARGE.json", std::ios::binary);
        const std::string block = placeholders(10'000);
        // A block of 10,000 addresses has 298,893 bytes, so 201 blocks are written before the sum
        // passes 60,000,000.
        for (std::size_t written = 0; written < 60'000'000; written += block.size()) {
            large << block << "\n";
        }
    }
    const auto service = harrowmere::serve::ConfigurationService::start(folder);
    std::vector<int> holding;
    for (int client = 0; client < 20; ++client) {
        holding.push_back(connectTo(service->port()));
        sendAll(holding.back(), "GET /apps/LARGE.json HTTP/1.1\r\n\r\n");
    }
    // Waiting for all twenty heads makes sure that the large answers have begun before timing
    // starts. The sockets then stay open with the bodies unread.
    for (const int client : holding) {
        readHead(client);
    }
    for (auto _ : state) {
        // Each pass opens its own connection, so the measured time covers connecting, the request
        // and the whole answer.
        const int client = connectTo(service->port());
        sendAll(client, "GET /apps/SMALL.json HTTP/1.1\r\nConnection: close\r\n\r\n");
        readUntilClosed(client);
        ::close(client);
    }
    // The held connections are closed only after the last pass, so the load is the same
    // throughout.
    for (const int client : holding) {
        ::close(client);
    }
    fs::remove_all(folder);
}

} // namespace

// The sizes double from step to step, so linear work should double its time too; the fit to oN
// reports how closely it does.
BENCHMARK(fillIn)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// The fixed 200 passes replace the library's own choice of a count.
BENCHMARK(smallRequestWhileALargeJsonIsHeld)->Unit(benchmark::kMillisecond)->Iterations(200);
