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
#include "solution/march.h"

#include "solution/right_hand_side.h"
#include "solution/table.h"

void March(Problem problem) {
    const Real h = Divide(Subtract(problem.b, problem.a), static_cast<Real>(problem.m));
    WriteTableHeader();
    Node node{problem.a, problem.y0, problem.y0, problem.y0};
    WriteTableRow(node);

    // Named intermediates fix the order of the operations, and with it which
    // fault is reported when more than one would occur.
    for (std::int32_t step = 0; step < problem.m; ++step) {
        const Real x = node.x;

        node.yEuler = Add(Multiply(RightHandSide(x, node.yEuler), h), node.yEuler);

        {
            const Real y = node.yEulerCauchy;
            const Real k1 = Multiply(RightHandSide(x, y), h);
            const Real xNext = Add(x, h);
            const Real yPredicted = Add(y, k1);
            const Real k2 = Multiply(RightHandSide(xNext, yPredicted), h);
            node.yEulerCauchy = Add(Divide(Add(k1, k2), 2), y);
        }

        {
            const Real y = node.yRungeKutta;
            const Real k1 = Multiply(RightHandSide(x, y), h);
            const Real xMid1 = Add(x, Divide(h, 2));
            const Real yMid1 = Add(y, Divide(k1, 2));
            const Real k2 = Multiply(RightHandSide(xMid1, yMid1), h);
            const Real xMid2 = Add(x, Divide(h, 2));
            const Real yMid2 = Add(y, Divide(k2, 2));
            const Real k3 = Multiply(RightHandSide(xMid2, yMid2), h);
            const Real xNext = Add(x, h);
            const Real yEnd = Add(y, k3);
            const Real k4 = Multiply(RightHandSide(xNext, yEnd), h);
            const Real twoK2 = Multiply(2, k2);
            const Real sum12 = Add(k1, twoK2);
            const Real twoK3 = Multiply(2, k3);
            const Real sum123 = Add(sum12, twoK3);
            const Real sum = Add(sum123, k4);
            node.yRungeKutta = Add(Divide(sum, 6), y);
        }

        node.x = Add(x, h);
        WriteTableRow(node);
    }
}
