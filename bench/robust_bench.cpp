// Cost of finishing a grid point whose damped Newton iteration does not
// converge: the 1000 iterations of gibbsMinimize that fail, against the
// robust solve that finishes the point (from the multipliers those
// iterations reached, as solveGridPoint starts it, and from zero), and
// solveGridPoint as a whole.
//
// Problems of the main calculation from the real tables: methane and steam
// at 500 K and 10 bar, eighteen species of C, H, N, O at 700 K and 10 bar,
// air at 2500 K and 1 bar; ideal gas. Counters: time per solve and the
// iterations of the solve.

#include <benchmark/benchmark.h>

#include <vector>

#include "elemmkup/elemmkup.h"
#include "equilibrium/equilibrium.h"
#include "math/constants.h"
#include "propdata/propdata.h"

namespace {

struct Point {
  double T, P;
  int nc, ne;
  Vector dGf0;
  Matrix aik;
  Vector Ae, lnPhiv;
};

Point tablePoint(const std::vector<int>& icomp, const Vector& feed, double T, double Pbar) {
  static const bool ready = [] {
    setMathConstantE();
    setGasConstantRbar();
    buildPropertyTable();
    Rgas = 8.314462;
    return true;
  }();
  (void)ready;
  Point p{T, Pbar / 1.01325, static_cast<int>(icomp.size()), 0, {}, {}, {}, {}};
  std::vector<int> elements;
  for (int e = 1; e <= elementCountInTable; ++e)
    for (int ic : icomp) {
      const MakeupRow& row = makeupRow(ic);
      bool has = false;
      for (int j = 0; j < row.elementCount; ++j) has = has || row.atomCounts[j].elementNo == e;
      if (has) {
        elements.push_back(e);
        break;
      }
    }
  p.ne = static_cast<int>(elements.size());
  p.aik.assign(p.nc, Vector(p.ne, 0.0));
  p.Ae.assign(p.ne, 0.0);
  for (int i = 0; i < p.nc; ++i) {
    const MakeupRow& row = makeupRow(icomp[i]);
    for (int j = 0; j < row.elementCount; ++j)
      for (int k = 0; k < p.ne; ++k)
        if (row.atomCounts[j].elementNo == elements[k]) p.aik[i][k] = row.atomCounts[j].count;
    p.dGf0.push_back(dGf0atTK(icomp[i], T));
  }
  for (int k = 0; k < p.ne; ++k)
    for (int i = 0; i < p.nc; ++i) p.Ae[k] = p.Ae[k] + feed[i] * p.aik[i][k];
  p.lnPhiv.assign(p.nc, 0.0);
  return p;
}

Point pointOf(int which) {
  switch (which) {
    case 0:
      return tablePoint({116, 77, 97, 99, 75}, {2, 3, 0, 0, 0}, 500, 10);
    case 1:
      return tablePoint(
          {116, 168, 155, 140, 206, 194, 258, 259, 236, 75, 77, 97, 99, 117, 56, 80, 109, 170},
          {1, 0.5, 0, 0, 0.2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0.5, 0, 0, 0}, 700, 10);
    default:
      return tablePoint({56, 59, 54, 55, 57}, {0.79, 0.21, 0, 0, 0}, 2500, 1);
  }
}

const char* nameOf(int which) {
  return which == 0   ? "methane-steam 500 K 10 bar"
         : which == 1 ? "18 species 700 K 10 bar"
                      : "air 2500 K 1 bar";
}

Vector prescribed(const Point& p) {
  return gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, Vector(p.nc, 0.01), p.lnPhiv,
                       1e-08, 1000);
}

void BM_FailingIterations(benchmark::State& state) {
  const Point p = pointOf(static_cast<int>(state.range(0)));
  Vector r;
  for (auto _ : state) {
    r = prescribed(p);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(nameOf(static_cast<int>(state.range(0))));
  state.counters["iter"] = r[p.nc + p.ne];
  state.counters["err"] = r[p.nc + p.ne + 1];
}

void robustFrom(benchmark::State& state, bool fromReached) {
  const Point p = pointOf(static_cast<int>(state.range(0)));
  Vector reached = prescribed(p);
  const Vector start = fromReached ? Vector(reached.begin() + p.nc, reached.begin() + p.nc + p.ne)
                                   : Vector(p.ne, 0.0);
  RobustOutcome o;
  for (auto _ : state) {
    o = gibbsMinimizeRobust(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, p.lnPhiv, start, 1e-08, 200);
    benchmark::DoNotOptimize(o.result.data());
  }
  state.SetLabel(nameOf(static_cast<int>(state.range(0))));
  state.counters["iter"] = o.result[p.nc + p.ne];
  state.counters["err"] = o.result[p.nc + p.ne + 1];
}

void BM_RobustFromReached(benchmark::State& state) { robustFrom(state, true); }
void BM_RobustFromZero(benchmark::State& state) { robustFrom(state, false); }

void BM_SolveGridPoint(benchmark::State& state) {
  const Point p = pointOf(static_cast<int>(state.range(0)));
  Vector r;
  for (auto _ : state) {
    r = solveGridPoint(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ae, Vector(p.nc, 0.01), p.lnPhiv,
                       1e-08, 1000);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(nameOf(static_cast<int>(state.range(0))));
  state.counters["iter"] = r[p.nc + p.ne];
  state.counters["err"] = r[p.nc + p.ne + 1];
}

BENCHMARK(BM_FailingIterations)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobustFromReached)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RobustFromZero)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveGridPoint)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
