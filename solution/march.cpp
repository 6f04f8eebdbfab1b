// Euler, Euler-Cauchy (Heun's predictor-corrector) and classical Runge-Kutta
// on y' = x y, side by side over one grid.
//
// Every operation below is one rounded 80-bit operation, in the order
// written, so that the results are reproducible to the last digit: the
// abscissa advances by repeated addition of h, halving is a division by 2,
// doubling a multiplication by 2, and the Runge-Kutta sum is grouped as
// (((k1 + 2 k2) + 2 k3) + k4) / 6.  The methods share no evaluation of the
// right-hand side, since each starts a step from its own ordinate.  No node
// is stored: each row is written as soon as its step is done.
//
// Faults: a step from finite values is first made with plain operations.
// Every intermediate of a step flows into one of its four results, and no
// operation of a step turns an infinity or a NaN back into a finite value
// (the only divisors are the constants 2 and 6), so when all four results are
// finite no operation faulted.  Otherwise the step is made again with every
// operation checked, which raises the first fault where it happens.  Steps
// from infinite values (infinite answers) are checked throughout.  Each
// checked operation has its own slow-path call (console/real.h), all of them
// in the one checked step, so a fault's report names its operation, the same
// one in every step and every problem.
#include "solution/march.h"

#include "solution/right_hand_side.h"
#include "solution/table.h"

namespace {

template <typename Arithmetic>
[[gnu::always_inline]] inline Node Step(const Node& node, Real h) {
    using A = Arithmetic;
    // Named intermediates fix the order of the operations, and with it which
    // fault is reported when more than one would occur.
    const Real x = node.x;
    Node next;

    next.yEuler = A::Add(A::Multiply(RightHandSide<A>(x, node.yEuler), h), node.yEuler);

    {
        const Real y = node.yEulerCauchy;
        const Real k1 = A::Multiply(RightHandSide<A>(x, y), h);
        const Real xNext = A::Add(x, h);
        const Real yPredicted = A::Add(y, k1);
        const Real k2 = A::Multiply(RightHandSide<A>(xNext, yPredicted), h);
        next.yEulerCauchy = A::Add(A::Divide(A::Add(k1, k2), 2), y);
    }

    {
        const Real y = node.yRungeKutta;
        const Real k1 = A::Multiply(RightHandSide<A>(x, y), h);
        const Real xMid1 = A::Add(x, A::Divide(h, 2));
        const Real yMid1 = A::Add(y, A::Divide(k1, 2));
        const Real k2 = A::Multiply(RightHandSide<A>(xMid1, yMid1), h);
        const Real xMid2 = A::Add(x, A::Divide(h, 2));
        const Real yMid2 = A::Add(y, A::Divide(k2, 2));
        const Real k3 = A::Multiply(RightHandSide<A>(xMid2, yMid2), h);
        const Real xEnd = A::Add(x, h);
        const Real yEnd = A::Add(y, k3);
        const Real k4 = A::Multiply(RightHandSide<A>(xEnd, yEnd), h);
        const Real twoK2 = A::Multiply(2, k2);
        const Real sum12 = A::Add(k1, twoK2);
        const Real twoK3 = A::Multiply(2, k3);
        const Real sum123 = A::Add(sum12, twoK3);
        const Real sum = A::Add(sum123, k4);
        next.yRungeKutta = A::Add(A::Divide(sum, 6), y);
    }

    next.x = A::Add(x, h);
    return next;
}

// Out of line: one copy of every checked operation, and the plain step's
// loop stays small.
[[gnu::noinline]] Node CheckedStep(const Node& node, Real h) { return Step<CheckedArithmetic>(node, h); }

bool AllFinite(const Node& node) {
    return IsFinite(node.x) && IsFinite(node.yEuler) && IsFinite(node.yEulerCauchy) && IsFinite(node.yRungeKutta);
}

// h = (b - a) / m.  Out of line, so that its checks keep their operands
// alive only here, not across the march's loop.
[[gnu::noinline]] Real StepOf(Real a, Real b, std::int32_t m) { return Divide(Subtract(b, a), static_cast<Real>(m)); }

// V8 (node, Chromium) optimizes a WebAssembly function for its next calls,
// never for the call that is running: a loop that runs for the whole march
// in one call would stay in its first, unoptimized code.  So in WebAssembly
// each step is a call of its own; elsewhere it is inline.
#if defined(__wasm__)
[[gnu::noinline]]
#else
[[gnu::always_inline]] inline
#endif
Node NextNode(const Node& node, Real h, bool startsFinite) {
    Node next;
    if (__builtin_expect(startsFinite, 1)) {
        next = Step<PlainArithmetic>(node, h);
        if (__builtin_expect(!AllFinite(next), 0)) next = CheckedStep(node, h);
    } else {
        next = CheckedStep(node, h);
    }
    return next;
}

}  // namespace

void March(Problem problem) {
    const Real h = StepOf(problem.a, problem.b, problem.m);
    WriteTableHeader();
    Node node{problem.a, problem.y0, problem.y0, problem.y0};
    WriteTableRow(node);

    const bool startsFinite = AllFinite(node) && IsFinite(h);
    for (std::int32_t step = 0; step < problem.m; ++step) {
        node = NextNode(node, h, startsFinite);
        WriteTableRow(node);
    }
}
