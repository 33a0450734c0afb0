// Speed of gibbsMinimize on fixed problems.
//
// Every benchmark reports the time per converged solve ("per_solve") and the
// iterations per solve ("iter").

#include <benchmark/benchmark.h>

#include <vector>

#include "equilibrium/equilibrium.h"
#include "tests/support/twenty_species.h"

namespace {

struct Problem {
  double T, P;
  int nc, ne;
  Vector dGf0;
  Matrix aik;
  Vector Ac, nequil, lnPhiv;
  int maxiter;
};

// Methane and steam to CO, CO2 and H2 at 1000 K and 1 atm with the textbook
// Gibbs energies (cal/gmol converted to J/gmol); the demonstration's first
// solve.
Problem textbookMethaneSteam() {
  return {1000, 1, 5, 3,
          {4610.0 / 0.239006, -46030.0 / 0.239006, -47940.0 / 0.239006, -94610.0 / 0.239006, 0},
          {{1, 0, 4}, {0, 1, 2}, {1, 1, 0}, {1, 2, 0}, {0, 0, 2}},
          {2, 3, 14}, Vector(5, 1.0), Vector(5, 0.0), 10000};
}

// The demonstration's temperature sweep: property-table Gibbs energies of
// CH4, H2O, CO, CO2, H2 and their corresponding-states lnPhiv at 500 to 1000 K
// and 0.9868421052631579 bar, written out to the last digit.
std::vector<Problem> methaneSteamSweep() {
  const double dG[6][5] = {
      {-36811.884899170414, -221797.85706908256, -157203.44118768795, -397389.89358359476, -1644.904650952245},
      {-31316.183651454397, -219484.87052293646, -167993.69996743533, -400197.56361446297, -3424.4870039976377},
      {-26694.997163602224, -217781.26749028001, -179293.70355845522, -403797.08448881027, -5696.0498633739844},
      {-22899.18710349618, -216615.22505228335, -191040.40952996985, -408107.01337931538, -8390.3145657735604},
      {-19889.05595385487, -215933.80437480888, -203187.00171790249, -413061.37669677462, -11456.033716701942},
      {-17630.405314851749, -215696.34913316002, -215696.56917562216, -418605.61577279505, -14854.433909079002}};
  const double lnPhiv[6][5] = {
      {-4.5275717217398972e-05, -0.0039392998765676616, 0.00031085172839435363, -0.00064512191851819934, 0.00023994711798375757},
      {0.00011748008604857513, -0.002055319673680145, 0.00033922808174107106, -0.00019255275812098382, 0.00020575938175139679},
      {0.00018652328270330577, -0.0011720457572147198, 0.00033509009879740252, 2.2151016540090795e-05, 0.00017957537322962273},
      {0.00021484619691687043, -0.00070099695074092052, 0.00031986581045538375, 0.00013078765840155259, 0.00015906026401680602},
      {0.00022407065716814349, -0.00042694655985867373, 0.00030141127291999066, 0.00018717882016932956, 0.00014262518892162217},
      {0.00022394452687500075, -0.00025737099736788743, 0.00028277182694062326, 0.00021599796211760103, 0.00012919636722005104}};
  std::vector<Problem> sweep;
  for (int j = 0; j < 6; ++j) {
    Problem p = textbookMethaneSteam();
    p.T = 500 + 100 * j;
    p.dGf0.assign(dG[j], dG[j] + 5);
    p.lnPhiv.assign(lnPhiv[j], lnPhiv[j] + 5);
    sweep.push_back(p);
  }
  return sweep;
}

// Started at 0.01 gmol each, as the main calculation does.
Problem twentySpecies() {
  const TwentySpecies d;
  return {d.T, d.P, d.nc, d.ne, d.dGf0, d.aik, d.Ac, Vector(20, 0.01), Vector(20, 0.0), 1000};
}

void runSolves(benchmark::State& state, const std::vector<Problem>& problems) {
  Rgas = 8.314462;
  double iterations = 0;
  for (const Problem& p : problems) {
    Vector r = gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, p.nequil, p.lnPhiv, 1e-08,
                             p.maxiter);
    iterations += r[p.nc + p.ne];
  }
  for (auto _ : state) {
    for (const Problem& p : problems) {
      Vector r = gibbsMinimize(p.T, p.P, p.nc, p.ne, p.dGf0, p.aik, p.Ac, p.nequil, p.lnPhiv,
                               1e-08, p.maxiter);
      benchmark::DoNotOptimize(r.data());
    }
  }
  const double solves = static_cast<double>(problems.size());
  state.counters["per_solve"] =
      benchmark::Counter(solves, benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
  state.counters["iter"] = iterations / solves;
}

void BM_TextbookMethaneSteam(benchmark::State& state) {
  runSolves(state, {textbookMethaneSteam()});
}
void BM_MethaneSteamSweep(benchmark::State& state) { runSolves(state, methaneSteamSweep()); }
void BM_TwentySpecies(benchmark::State& state) { runSolves(state, {twentySpecies()}); }

BENCHMARK(BM_TextbookMethaneSteam);
BENCHMARK(BM_MethaneSteamSweep);
BENCHMARK(BM_TwentySpecies);

}  // namespace
