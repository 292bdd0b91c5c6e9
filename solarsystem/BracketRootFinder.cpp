#include "BracketRootFinder.h"

#include <cmath>
#include <utility>

CBracketRootFinder::CBracketRootFinder(Function f, double x0, double x1)
    : m_F(std::move(f)), m_X0(x0), m_X1(x1), m_F0(m_F(x0)), m_F1(m_F(x1)) {
    // NaN ends (or values) make no bracket: the product is then not <= 0.
    m_Valid = m_F0 * m_F1 <= 0;
}

bool CBracketRootFinder::ConvergenceTest() const {
    const double dx = std::fabs(m_X1 - m_X0);
    return std::fabs(m_F1 - m_F0) < m_FTolerance || dx < m_XTolerance ||
           (m_XRelative > 0 && dx < std::fabs((m_X0 + m_X1) / 2) * m_XRelative);
}

void CBracketRootFinder::Step(double m) {
    if (m_F1 == m_F0) {
        m_Converged = m_Finished = true;
        return;
    }
    if (!m_Valid) {
        m_Finished = true;
        return;
    }
    const double fm = m_F(m);
    if (fm * m_F0 <= 0) {
        m_X1 = m;
        m_F1 = fm;
    } else {
        m_X0 = m;
        m_F0 = fm;
    }
    if (ConvergenceTest()) m_Converged = m_Finished = true;
}

void CBracketRootFinder::BisectionStep() {
    ++m_Bisections;
    Step((m_X0 + m_X1) / 2);
}

void CBracketRootFinder::FalsePositionStep() {
    ++m_FalsePositions;
    double m = (m_F1 * m_X0 - m_F0 * m_X1) / (m_F1 - m_F0);
    const double low = std::fmin(m_X0, m_X1), high = std::fmax(m_X0, m_X1);
    if (!std::isfinite(m) || m <= low || m >= high) m = (m_X0 + m_X1) / 2;
    Step(m);
}

void CBracketRootFinder::Cycle(int bisections, int falsePositions) {
    if (!m_Valid) return;
    for (int i = 0; i < bisections && !m_Converged; ++i)
        BisectionStep();
    for (int i = 0; i < falsePositions && !m_Converged; ++i)
        FalsePositionStep();
}

bool CBracketRootFinder::Solve(int bisections, int falsePositions) {
    for (int cycle = 0; m_Valid && !m_Finished; ++cycle) {
        if (cycle >= kMaxCycles) {
            m_Finished = true;
            break;
        }
        Cycle(bisections, falsePositions);
    }
    return m_Valid;
}

bool CBracketRootFinder::Result(double& x) const {
    x = std::fabs(m_F1) > std::fabs(m_F0) ? m_X0 : m_X1;
    return m_Converged;
}
