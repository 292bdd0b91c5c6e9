// A bracketing root finder for a function of one variable: bisection and false-position steps on
// an interval whose ends have function values of opposite sign (or a zero), in cycles of a number
// of each, until the function values or the interval are within the tolerances.
//
// Given:  f        the function
//         x0, x1   the interval's ends
// Returned by Solve: whether the bracket is valid (f0 f1 <= 0); by Result: whether the finder
// converged, with the end whose |f| is the smaller.
//
// Notes:
// - Tolerances: absolute on f, absolute and relative on x, all 1e-10.
// - f0 = f1 counts as converged at once (an interval of one point, or a flat function).
// - A false-position point that is not a finite number strictly between the ends (function values
//   that overflowed) is replaced by the interval's midpoint, so every step narrows the bracket.
// - Solve stops after kMaxCycles cycles without convergence: the finder is then finished but not
//   converged.
#pragma once

#include <functional>

class CBracketRootFinder {
public:
    using Function = std::function<double(double)>;
    static constexpr int kMaxCycles = 500;

    CBracketRootFinder(Function f, double x0, double x1);

    // Repeats cycles of `bisections` bisection steps then `falsePositions` false-position steps
    // while the bracket is valid and the finder not finished. Returns the valid-bracket flag.
    bool Solve(int bisections, int falsePositions);
    // The converged flag, with the root in x.
    bool Result(double& x) const;

    bool BracketValid() const { return m_Valid; }
    bool Converged() const { return m_Converged; }
    bool Finished() const { return m_Finished; }
    int BisectionSteps() const { return m_Bisections; }
    int FalsePositionSteps() const { return m_FalsePositions; }

    void BisectionStep();
    void FalsePositionStep();
    void Cycle(int bisections, int falsePositions);

private:
    void Step(double m);
    bool ConvergenceTest() const;

    Function m_F;
    double m_X0, m_X1, m_F0, m_F1;
    bool m_Valid = false, m_Converged = false, m_Finished = false;
    int m_Bisections = 0, m_FalsePositions = 0;
    double m_FTolerance = 1e-10, m_XTolerance = 1e-10, m_XRelative = 1e-10;
};
