// Microbenchmarks of the console run-time's number handling: the table's
// number format, the reading of a real answer and ScaleByPowerOfTen.
//
// Every benchmark cycles through a fixed set of inputs (a fixed seed, so runs
// are comparable), one call per iteration: the time per iteration is the time
// per cell, token or scaling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/real_token.h"
#include "console/scale_by_power_of_ten.h"
#include "console/real.h"
#include "tests/support/real_bits.h"

namespace {

constexpr std::size_t kSetSize = 1024;  // a power of two: the index is masked

// A small fixed-seed generator (xorshift64*), uniform in [0, 1).
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    long double Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<long double>((state * 0x2545F4914F6CDD1DULL) >> 11) * 0x1p-53L;
    }
};

// The method values of the benchmark's own problem (y' = x y, y(0) = 0.5 on
// [0, 2]): 0.5 exp(x^2 / 2) on a grid, 0.5 to 3.69.
std::vector<Real> TableValues() {
    std::vector<Real> values;
    for (std::size_t i = 0; i < kSetSize; ++i) {
        const long double x = 2.0L * i / kSetSize;
        values.push_back(RealFromHost(0.5L * std::exp(x * x / 2)));
    }
    return values;
}

// Magnitudes spread evenly over the decades from 10^-6 to 2^64, either sign:
// every length of the fixed-point text that a method cell meets below 2^64,
// and the scaling loop for everything of 10 or more.
std::vector<Real> MagnitudesBelow2To64() {
    std::vector<Real> values;
    Random random;
    const long double lowest = std::log10(1e-6L), highest = std::log10(0x1p64L);
    while (values.size() < kSetSize) {
        const long double v = std::pow(10.0L, lowest + (highest - lowest) * random.Next());
        if (v >= 0x1p64L) continue;
        values.push_back(RealFromHost(random.Next() < 0.5L ? -v : v));
    }
    return values;
}

// Abscissas of a table on [0, 2] with 10^6 steps.
std::vector<Real> Abscissas() {
    std::vector<Real> values;
    for (std::size_t i = 0; i < kSetSize; ++i) values.push_back(RealFromHost(2.0L * (i * 977 % 1000000) / 1000000));
    return values;
}

// From 2^120 up to 10^4900, either sign: scientific notation.
std::vector<Real> ScientificValues() {
    std::vector<Real> values;
    Random random;
    const long double lowest = std::log10(0x1p120L), highest = 4900;
    for (std::size_t i = 0; i < kSetSize; ++i) {
        const long double v = std::pow(10.0L, lowest + (highest - lowest) * random.Next());
        values.push_back(RealFromHost(random.Next() < 0.5L ? -v : v));
    }
    return values;
}

void FormatCells(benchmark::State& state, std::vector<Real> values, int width, int decimals) {
    char text[kFormattedRealCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatReal(values[i++ & (kSetSize - 1)], width, decimals, text));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// One table row's numbers: the abscissa and three method cells.
void FormatRowNumbers(benchmark::State& state) {
    const std::vector<Real> x = Abscissas(), y = TableValues();
    char text[kFormattedRealCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ & (kSetSize - 1);
        benchmark::DoNotOptimize(FormatReal(x[k], 0, 3, text));
        benchmark::DoNotOptimize(FormatReal(y[k], 12, 6, text));
        benchmark::DoNotOptimize(FormatReal(y[(k + 1) & (kSetSize - 1)], 12, 6, text));
        benchmark::DoNotOptimize(FormatReal(y[(k + 2) & (kSetSize - 1)], 12, 6, text));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void ParseTokens(benchmark::State& state, std::vector<std::string> tokens) {
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& token = tokens[i++ % tokens.size()];
        benchmark::DoNotOptimize(
            ParseRealToken(reinterpret_cast<const unsigned char*>(token.data()), token.size()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void Scale(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    Real v = RealFromHost(1.5L);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(ScaleByPowerOfTen(v, n));
    }
    state.SetItemsProcessed(state.iterations());
}

void RegisterAll() {
    benchmark::RegisterBenchmark("FormatReal/method_cell/table_values", FormatCells, TableValues(), 12, 6);
    benchmark::RegisterBenchmark("FormatReal/method_cell/below_2^64", FormatCells, MagnitudesBelow2To64(), 12, 6);
    benchmark::RegisterBenchmark("FormatReal/abscissa", FormatCells, Abscissas(), 0, 3);
    benchmark::RegisterBenchmark("FormatReal/scientific/method_cell", FormatCells, ScientificValues(), 12, 6);
    benchmark::RegisterBenchmark("FormatReal/scientific/abscissa", FormatCells, ScientificValues(), 0, 3);
    benchmark::RegisterBenchmark("FormatReal/row_numbers", FormatRowNumbers);

    benchmark::RegisterBenchmark("ParseRealToken/answers", ParseTokens,
                                 std::vector<std::string>{"0", "2", "0.5", "-1", "10", "1000000"});
    benchmark::RegisterBenchmark("ParseRealToken/long_fraction", ParseTokens,
                                 std::vector<std::string>{"3.14159265358979323846", "-2.71828182845904523536"});
    benchmark::RegisterBenchmark("ParseRealToken/exponent", ParseTokens,
                                 std::vector<std::string>{"1e2", "-1.5e-10", "6.02214076e23", "1e4000", "2.5E-4000"});

    benchmark::RegisterBenchmark("ScaleByPowerOfTen", Scale)
        ->ArgName("n")
        ->Args({-1})
        ->Args({-17})
        ->Args({-35})
        ->Args({-300})
        ->Args({-4931})
        ->Args({17})
        ->Args({300})
        ->Args({4931});
}

}  // namespace

int main(int argc, char** argv) {
    StartRealArithmetic();  // as the program starts its run-time
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
