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

#include "equilibrium/equilibrium.h"
#include "tests/robust/problems.h"
#include "tests/support/startup_setup.h"

namespace {

// The problems are built by the robust solve's tests, from the real tables
// as the main calculation forms them.
GridProblem pointOf(int which) {
  setUpTables();
  switch (which) {
    case 0:
      return tableProblem(methaneSteam, methaneSteamFeed, 500, 10);
    case 1:
      return tableProblem(eighteenSpecies, eighteenSpeciesFeed, 700, 10);
    default:
      return tableProblem(air, airFeed, 2500, 1);
  }
}

const char* nameOf(int which) {
  return which == 0   ? "methane-steam 500 K 10 bar"
         : which == 1 ? "18 species 700 K 10 bar"
                      : "air 2500 K 1 bar";
}

void BM_FailingIterations(benchmark::State& state) {
  const GridProblem p = pointOf(static_cast<int>(state.range(0)));
  Vector r;
  for (auto _ : state) {
    r = solvePrescribed(p);
    benchmark::DoNotOptimize(r.data());
  }
  state.SetLabel(nameOf(static_cast<int>(state.range(0))));
  state.counters["iter"] = r[p.nc + p.ne];
  state.counters["err"] = r[p.nc + p.ne + 1];
}

void robustFrom(benchmark::State& state, bool fromReached) {
  const GridProblem p = pointOf(static_cast<int>(state.range(0)));
  Vector reached = solvePrescribed(p);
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
  const GridProblem p = pointOf(static_cast<int>(state.range(0)));
  Vector r;
  for (auto _ : state) {
    r = solvePoint(p);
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
