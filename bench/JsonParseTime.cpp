// json_parse_time FILE [RUNS]: the median wall time, in seconds, of nlohmann::json's bare parse
// of FILE in this process, the floor that a configuration's launch is measured against.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: json_parse_time FILE [RUNS]\n", stderr);
        return 2;
    }
    std::ifstream stream(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!stream || text.empty()) {
        std::fprintf(stderr, "json_parse_time: cannot read %s\n", argv[1]);
        return 1;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto parsed = nlohmann::json::parse(text);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (parsed.is_discarded()) {
            return 1;
        }
        seconds.push_back(took.count());
    }
    std::ranges::sort(seconds);
    std::printf("%.6f\n", seconds[seconds.size() / 2]);
    return 0;
}
