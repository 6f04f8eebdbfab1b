// Microbenchmarks of the console run-time's number handling: the table's
// number format, the reading of a real answer and ScaleByPowerOfTen; and the
// software real's arithmetic beside the x87's.
//
// Every benchmark cycles through a fixed set of inputs (a fixed seed, so runs
// are comparable), one call per iteration: the time per iteration is the time
// per cell, token, scaling or operation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "console/number_format.h"
#include "console/real_token.h"
#include "console/scale_by_power_of_ten.h"
#include "console/real.h"
#include "console/software_real.h"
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

// ---- The software real beside the x87 ----
//
// Each iteration is one operation on the previous result and the next of a
// cycle of operands, a dependency chain as in the march's steps: the time per
// iteration is the operation's latency.  The operands are of the march's
// kinds (ordinates of 0.5 to 4, steps near 2e-6, the constants 2 and 6) and,
// as in the march, each chain's operands relate to it alike from one
// iteration to the next (the software real's branches are predicted), except
// in add_unordered, where which operand is the larger is a coin toss.

template <typename Number>
Number FromLongDouble(long double v) {
    if constexpr (std::is_same_v<Number, long double>) {
        return v;
    } else {
        SoftwareReal result{};
        std::memcpy(&result.significand, &v, 8);
        std::memcpy(&result.signAndExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
        return result;
    }
}

// Steps added to a value, as x + h and y + k: a chain from 1.25 that grows
// by 2e-6 to 4e-6 an iteration.
std::vector<long double> StepCycle() {
    std::vector<long double> values;
    Random random;
    while (values.size() < kSetSize) values.push_back(2e-6L * (1 + random.Next()));
    return values;
}

// Subtracted from a value: steps of either sign in turn, so that effective
// subtractions and additions alternate and the chain stays near 1.25.
std::vector<long double> SignedStepCycle() {
    std::vector<long double> values;
    Random random;
    while (values.size() < kSetSize) {
        const long double step = 2e-6L * (1 + random.Next());
        values.insert(values.end(), {step, -step});
    }
    return values;
}

// Ordinates there and back and small steps: the chain and its operand are
// of one size, either the larger.
std::vector<long double> UnorderedCycle() {
    std::vector<long double> values;
    Random random;
    while (values.size() < kSetSize) {
        const long double ordinate = 0.5L + 3.5L * random.Next(), step = 2e-6L * (1 + random.Next());
        values.insert(values.end(), {ordinate, step, -ordinate, -step / 2});
    }
    return values;
}

// Factors and divisors near 1, as the march's (1 + x h)-like growth: each
// value and its rounded reciprocal in turn, with the constants 2 and 6 and
// their reciprocals among them.
std::vector<long double> FactorCycle() {
    std::vector<long double> values;
    Random random;
    while (values.size() < kSetSize) {
        long double v = 0.5L + 3.5L * random.Next();
        if (values.size() % 16 == 0) v = 2;
        if (values.size() % 16 == 8) v = 6;
        values.insert(values.end(), {v, 1 / v});
    }
    return values;
}

// 2 and 0.5 in turn: a power of two, the march's halving and doubling.
std::vector<long double> TwoAndAHalf() {
    std::vector<long double> values;
    while (values.size() < kSetSize) values.insert(values.end(), {2.0L, 0.5L});
    return values;
}

template <typename Number, char operation>
void OperationChain(benchmark::State& state, std::vector<long double> operands) {
    std::vector<Number> values;
    for (long double v : operands) values.push_back(FromLongDouble<Number>(v));
    Number v = FromLongDouble<Number>(1.25L);
    std::size_t i = 0;
    for (auto _ : state) {
        const Number y = values[i++ & (kSetSize - 1)];
        if constexpr (operation == '+') v = v + y;
        if constexpr (operation == '-') v = v - y;
        if constexpr (operation == '*') v = v * y;
        if constexpr (operation == '/') v = v / y;
    }
    // The chain's value stays in registers: g++ keeps a SoftwareReal whose
    // address is taken in memory, but a long double copied out in memory.
    if constexpr (std::is_same_v<Number, long double>) {
        benchmark::DoNotOptimize(v);
    } else {
        Number result = v;
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}

// One step of the three methods, as the march makes it (without the fault
// check), on the benchmark's own problem y' = x y from (0, 0.5) with
// h = 2e-6; after 10^6 steps (x = 2) it starts again.
template <typename Number>
void MarchStep(benchmark::State& state) {
    const Number h = FromLongDouble<Number>(2e-6L), two = FromLongDouble<Number>(2), six = FromLongDouble<Number>(6);
    const Number x0 = FromLongDouble<Number>(0), y0 = FromLongDouble<Number>(0.5L);
    Number x = x0, yEuler = y0, yEulerCauchy = y0, yRungeKutta = y0;
    std::int32_t steps = 0;
    for (auto _ : state) {
        yEuler = x * yEuler * h + yEuler;
        {
            const Number y = yEulerCauchy, k1 = x * y * h, k2 = (x + h) * (y + k1) * h;
            yEulerCauchy = (k1 + k2) / two + y;
        }
        {
            const Number y = yRungeKutta, k1 = x * y * h;
            const Number k2 = (x + h / two) * (y + k1 / two) * h;
            const Number k3 = (x + h / two) * (y + k2 / two) * h;
            const Number k4 = (x + h) * (y + k3) * h;
            yRungeKutta = (((k1 + two * k2) + two * k3) + k4) / six + y;
        }
        x = x + h;
        if (++steps == 1000000) {
            steps = 0;
            x = x0, yEuler = y0, yEulerCauchy = y0, yRungeKutta = y0;
        }
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(yEuler);
    benchmark::DoNotOptimize(yEulerCauchy);
    benchmark::DoNotOptimize(yRungeKutta);
    state.SetItemsProcessed(state.iterations());
}

template <char operation>
void RegisterOperation(const char* name, std::vector<long double> operands) {
    benchmark::RegisterBenchmark((std::string("Arithmetic/x87/") + name).c_str(),
                                 OperationChain<long double, operation>, operands);
    benchmark::RegisterBenchmark((std::string("Arithmetic/software/") + name).c_str(),
                                 OperationChain<SoftwareReal, operation>, operands);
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

    RegisterOperation<'+'>("add", StepCycle());
    RegisterOperation<'+'>("add_unordered", UnorderedCycle());
    RegisterOperation<'-'>("subtract", SignedStepCycle());
    RegisterOperation<'*'>("multiply", FactorCycle());
    RegisterOperation<'/'>("divide", FactorCycle());
    RegisterOperation<'/'>("divide_by_2", TwoAndAHalf());
    RegisterOperation<'*'>("multiply_by_2", TwoAndAHalf());
    benchmark::RegisterBenchmark("Arithmetic/x87/march_step", MarchStep<long double>);
    benchmark::RegisterBenchmark("Arithmetic/software/march_step", MarchStep<SoftwareReal>);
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
