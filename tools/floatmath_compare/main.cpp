// Compares the game's float sine, cosine and arc tangent with the C
// library's, bit for bit: every float for sine, cosine and the one-argument
// arc tangent (atan2f(y, 1), which is the kernel every atan2f call reaches),
// and a large random sample of (y, x) pairs for atan2f. On a glibc desktop
// it counts the floats where the game differs from glibc; the musl variant
// is compared with the game's to show how far apart the two libraries are.
// A check of the implementation, not a timed test: it takes minutes.
//
//   spanwright-floatmath-compare [--threads N] [--pairs N] [--variant glibc|musl]

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "floatmath/floatmath.h"

namespace {

struct Counts {
    std::atomic<uint64_t> tested{0};
    std::atomic<uint64_t> differ{0};
    std::atomic<uint32_t> firstDiffer{0};
    std::atomic<bool> seen{false};
};

bool sameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;  // NaN payloads are no rounding
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

using Unary = float (*)(float);

float libcSin(float x) { return ::sinf(x); }
float libcCos(float x) { return ::cosf(x); }
float libcAtan(float x) { return ::atan2f(x, 1.0f); }

// Every one of the 2^32 floats, split over threads.
void everyFloat(const char* name, Unary ours, Unary libc, unsigned threads) {
    Counts counts;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            uint64_t tested = 0, differ = 0;
            for (uint64_t u = t; u <= 0xffffffffULL; u += threads) {
                const float x = std::bit_cast<float>(static_cast<uint32_t>(u));
                ++tested;
                if (!sameBits(ours(x), libc(x))) {
                    ++differ;
                    bool expected = false;
                    if (counts.seen.compare_exchange_strong(expected, true))
                        counts.firstDiffer = static_cast<uint32_t>(u);
                }
            }
            counts.tested += tested;
            counts.differ += differ;
        });
    }
    for (auto& w : workers) w.join();
    std::printf("%-6s every float: %llu tested, %llu differ", name,
                static_cast<unsigned long long>(counts.tested.load()),
                static_cast<unsigned long long>(counts.differ.load()));
    if (counts.differ) {
        const float x = std::bit_cast<float>(counts.firstDiffer.load());
        std::printf(" (for example x = %a: %a against %a)", x, ours(x), libc(x));
    }
    std::printf("\n");
}

// Random pairs: uniform bit patterns (every scale and sign), and pairs of
// the sizes the game's bodies have (beam ends within a few hundred metres).
void atan2Pairs(uint64_t pairs, unsigned threads, float (*ours)(float, float)) {
    Counts counts;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937_64 random(1000 + t);
            std::uniform_real_distribution<float> near(-300.0f, 300.0f);
            uint64_t tested = 0, differ = 0;
            for (uint64_t i = t; i < pairs; i += threads) {
                float y, x;
                if (i & 1) {
                    y = near(random);
                    x = near(random);
                } else {
                    const uint64_t bits = random();
                    y = std::bit_cast<float>(static_cast<uint32_t>(bits));
                    x = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32));
                }
                ++tested;
                if (!sameBits(ours(y, x), ::atan2f(y, x))) ++differ;
            }
            counts.tested += tested;
            counts.differ += differ;
        });
    }
    for (auto& w : workers) w.join();
    std::printf("atan2  random pairs: %llu tested, %llu differ\n",
                static_cast<unsigned long long>(counts.tested.load()),
                static_cast<unsigned long long>(counts.differ.load()));
}

} // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    uint64_t pairs = 1ULL << 30;
    bool musl = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc)
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--pairs" && i + 1 < argc)
            pairs = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--variant" && i + 1 < argc)
            musl = std::string(argv[++i]) == "musl";
        else {
            std::fprintf(stderr, "usage: %s [--threads N] [--pairs N] [--variant glibc|musl]\n", argv[0]);
            return 2;
        }
    }
    if (musl) {
        std::printf("the musl variant against this C library\n");
        everyFloat("sin", floatmath::musl::sin, libcSin, threads);
        everyFloat("cos", floatmath::musl::cos, libcCos, threads);
        everyFloat("atan", [](float x) { return floatmath::musl::atan2(x, 1.0f); }, libcAtan, threads);
        atan2Pairs(pairs, threads, floatmath::musl::atan2);
    } else {
        std::printf("the game's functions against this C library\n");
        everyFloat("sin", floatmath::glibc::sin, libcSin, threads);
        everyFloat("cos", floatmath::glibc::cos, libcCos, threads);
        everyFloat("atan", [](float x) { return floatmath::glibc::atan2(x, 1.0f); }, libcAtan, threads);
        atan2Pairs(pairs, threads, floatmath::glibc::atan2);
    }
    return 0;
}
