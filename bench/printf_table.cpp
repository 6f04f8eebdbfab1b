// The speed reference of the whole-process benchmark: the comparison table
// as the obvious program would make it, with printf and stdio's default
// buffering.
//
//   printf_table M
//
// Solves y' = x y, y(0) = 0.5 on [0, 2] with M steps by Euler's, the
// Euler-Cauchy and the Runge-Kutta method, the same operations in the same
// order in long double, and writes the same header and the same row layout
// as odecompare.  Only its speed is of interest: printf's rounding of the
// cells may differ from the program's number format, and no fault is checked.
#include <cstdio>
#include <cstdlib>

namespace {

const char kTopLine[] = "|-------|--------------------------------------------------|\r\n";
const char kHeadingLine[] = "|       |                         Y                        |\r\n";
const char kColumnsLine[] = "|   X   |----------------|----------------|----------------|\r\n";
const char kMethodsLine[] = "|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |\r\n";
const char kSeparatorLine[] = "|-------|----------------|----------------|----------------|\r\n";

long double RightHandSide(long double x, long double y) { return x * y; }

void WriteRow(long double x, long double yEuler, long double yEulerCauchy, long double yRungeKutta) {
    std::printf("| %.3Lf |%12.6Lf    |%12.6Lf    |%12.6Lf    |\r\n", x, yEuler, yEulerCauchy, yRungeKutta);
    std::fputs(kSeparatorLine, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s M\n", argv[0]);
        return 2;
    }
    const long m = std::strtol(argv[1], nullptr, 10);
    const long double a = 0, b = 2, y0 = 0.5L;
    const long double h = (b - a) / static_cast<long double>(m);

    std::fputs(kTopLine, stdout);
    std::fputs(kHeadingLine, stdout);
    std::fputs(kColumnsLine, stdout);
    std::fputs(kMethodsLine, stdout);
    std::fputs(kSeparatorLine, stdout);

    long double x = a, yEuler = y0, yEulerCauchy = y0, yRungeKutta = y0;
    WriteRow(x, yEuler, yEulerCauchy, yRungeKutta);
    for (long step = 0; step < m; ++step) {
        yEuler = RightHandSide(x, yEuler) * h + yEuler;
        {
            const long double y = yEulerCauchy;
            const long double k1 = RightHandSide(x, y) * h;
            const long double k2 = RightHandSide(x + h, y + k1) * h;
            yEulerCauchy = (k1 + k2) / 2 + y;
        }
        {
            const long double y = yRungeKutta;
            const long double k1 = RightHandSide(x, y) * h;
            const long double k2 = RightHandSide(x + h / 2, y + k1 / 2) * h;
            const long double k3 = RightHandSide(x + h / 2, y + k2 / 2) * h;
            const long double k4 = RightHandSide(x + h, y + k3) * h;
            yRungeKutta = (((k1 + 2 * k2) + 2 * k3) + k4) / 6 + y;
        }
        x = x + h;
        WriteRow(x, yEuler, yEulerCauchy, yRungeKutta);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
