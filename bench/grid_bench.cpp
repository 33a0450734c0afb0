// Speed of the main calculation over a pressure x temperature grid.
//
// Whole runs (data file read and echoed, element setup, listings, both models
// over the grid with every block appended to the results file) on data files
// written to a temporary directory, and the pieces one at a time: the solves
// alone (gibbsMinimize and solveGridPoint), the formatting of one block and
// the appending of one finished block.
//
// Grid a: CH4, H2O, CO, CO2, H2 (feed 2, 3, 0, 0, 0) on 20 pressures 1 to
// 20 bar x 15 temperatures 500 to 1200 K, 600 solves.
// Grid b: 18 species of C, H, O, N on 5 pressures 1 to 20 bar x 8
// temperatures 500 to 1200 K, 80 solves.
//
// Counters: "per_solve" and "per_block" are times per solve and per block;
// "iter" is the mean iteration count of the solves timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/value_notation.h"
#include "equilibrium/equilibrium.h"
#include "platform/textfile.h"
#include "propdata/propdata.h"
#include "tests/support/startup_setup.h"

namespace {

// A data file from its five value groups.
std::string dataFile(const std::string& pressures, const std::string& temperatures,
                     const std::string& nc, const std::string& icomp, const std::string& feed) {
  return "Title line one\nTitle line two\nPressures: nP, Pinit, Pinc\n" + pressures +
         "\nTemperatures: nT, Tinit, Tinc\n" + temperatures + "\nComponents\n" + nc +
         "\nCompound numbers\n" + icomp + "\nFeed, gmol\n" + feed + "\n";
}

const std::string gridA = dataFile("20 1 1", "15 500 50", "5", "116 77 97 99 75", "2 3 0 0 0");
const std::string gridB =
    dataFile("5 1 4.75", "8 500 100", "18",
             "116 168 155 140 206 194 258 259 236 75 77 97 99 117 56 80 109 170",
             "1 0.5 0 0 0.2 0 0 0 0 0 2 0 0 0 0.5 0 0 0");

// The value reader, the constants and the property table, as the start-up
// stages set them up.
void setUpOnce() {
  setValueNotationChars();
  setUpTables();
}

// A temporary directory for the data and results files, removed at exit.
const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavu-grid-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(scratchDir()); });
    return pattern;
  }();
  return dir;
}

std::string writeScratch(const std::string& name, const std::string& bytes) {
  std::string path = scratchDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The values of a data file, read as the program reads them.
DataFileValues valuesOf(const std::string& data) {
  setUpOnce();
  std::string dataPath = writeScratch("values.dat", data);
  std::string echoPath = scratchDir() + "/values-echo.txt";
  int dataFileNo = fileOpen(dataPath, FileMode::read);
  int echoFileNo = fileOpen(echoPath, FileMode::write);
  DataFileValues values = readDataFile(dataFileNo, echoFileNo);
  fileClose(echoFileNo);
  fileClose(dataFileNo);
  return values;
}

// The main program's calculation after its dialogue: the results file
// created, its header, the data file read and echoed, the element, property
// and heat-capacity listings, and both models over the grid.
void wholeRun(const std::string& dataPath, const std::string& resultsPath) {
  int dataFileNo = fileOpen(dataPath, FileMode::read);
  runCalculation(dataFileNo, resultsPath);
  fileClose(dataFileNo);
}

// A counter that shows the time of one of the count things each iteration does.
benchmark::Counter timePerEach(double count) {
  return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

void setTimeCounters(benchmark::State& state, double solves) {
  state.counters["per_solve"] = timePerEach(solves);
  state.counters["per_block"] = timePerEach(solves);
}

void runWhole(benchmark::State& state, const std::string& data, const char* name) {
  setUpOnce();
  const std::string dataPath = writeScratch(std::string(name) + ".dat", data);
  const std::string resultsPath = scratchDir() + "/" + name + "-results.txt";
  DataFileValues values = valuesOf(data);
  for (auto _ : state) wholeRun(dataPath, resultsPath);
  setTimeCounters(state, 2.0 * values.nP * values.nT);
}

void BM_WholeRunA(benchmark::State& state) { runWhole(state, gridA, "grid-a"); }
void BM_WholeRunB(benchmark::State& state) { runWhole(state, gridB, "grid-b"); }

// One solve of the grid, set up as the main calculation sets it up.
struct GridSolve {
  double T, P, Patm;
  Vector dGf0, lnPhiv, nequil;
  double iter;
};

struct Grid {
  DataFileValues values;
  ElementSetup setup;
  std::vector<const char*> molformula;
  std::vector<GridSolve> solves;  // model 1, then model 2, each pressures outer
};

Grid gridOf(const std::string& data) {
  Grid g;
  g.values = valuesOf(data);
  g.setup = formElements(g.values);
  const DataFileValues& v = g.values;
  const size_t n = static_cast<size_t>(v.nc);
  for (size_t i = 0; i < n; ++i)
    g.molformula.push_back(propertyRowTruncated(v.icomp[i]).criticalProps.MolFormula);
  for (int model = 1; model <= 2; ++model) {
    for (double iP = 1; iP <= v.nP; iP += 1) {
      double P = v.Pinit + (iP - 1) * v.Pinc;
      for (double iT = 1; iT <= v.nT; iT += 1) {
        GridSolve s{v.Tinit + (iT - 1) * v.Tinc, P, P / 1.01325, Vector(n), Vector(n),
                    Vector(n, 0.01), 0};
        for (size_t i = 0; i < n; ++i) {
          const CriticalProps& c = propertyRowTruncated(v.icomp[i]).criticalProps;
          s.lnPhiv[i] = model == 1 ? 0.0 : lnPhivAtTP(s.T, P, c.Tc, c.Pc, c.Omega).lnPhiv;
          s.dGf0[i] = dGf0atTK(v.icomp[i], s.T);
        }
        Vector r = gibbsMinimize(s.T, s.Patm, v.nc, g.setup.ne, s.dGf0, g.setup.solverAik,
                                 g.setup.solverAe, s.nequil, s.lnPhiv, 1e-08, 1000);
        s.iter = r[n + static_cast<size_t>(g.setup.ne)];
        g.solves.push_back(s);
      }
    }
  }
  return g;
}

const Grid& gridAOnce() {
  static const Grid g = gridOf(gridA);
  return g;
}

const Grid& gridBOnce() {
  static const Grid g = gridOf(gridB);
  return g;
}

enum class Which { all, converged, notConverged };

template <Vector (*solve)(double, double, int, int, const Vector&, const Matrix&, const Vector&,
                          const Vector&, const Vector&, double, int)>
void runSolves(benchmark::State& state, const Grid& g, Which which) {
  std::vector<const GridSolve*> chosen;
  double iterations = 0;
  for (const GridSolve& s : g.solves) {
    bool converged = s.iter < 1000;
    if (which == Which::all || (which == Which::converged) == converged) {
      chosen.push_back(&s);
      iterations += s.iter;
    }
  }
  const int nc = g.values.nc, ne = g.setup.ne;
  for (auto _ : state) {
    for (const GridSolve* s : chosen) {
      Vector r = solve(s->T, s->Patm, nc, ne, s->dGf0, g.setup.solverAik, g.setup.solverAe,
                       s->nequil, s->lnPhiv, 1e-08, 1000);
      benchmark::DoNotOptimize(r.data());
    }
  }
  const double solves = static_cast<double>(chosen.size());
  state.counters["per_solve"] = timePerEach(solves);
  state.counters["iter"] = iterations / solves;
  state.counters["solves"] = solves;
}

void BM_GibbsMinimizeA(benchmark::State& state) {
  runSolves<gibbsMinimize>(state, gridAOnce(), Which::all);
}
void BM_GibbsMinimizeAConverged(benchmark::State& state) {
  runSolves<gibbsMinimize>(state, gridAOnce(), Which::converged);
}
void BM_GibbsMinimizeANotConverged(benchmark::State& state) {
  runSolves<gibbsMinimize>(state, gridAOnce(), Which::notConverged);
}
void BM_SolveGridPointA(benchmark::State& state) {
  runSolves<solveGridPoint>(state, gridAOnce(), Which::all);
}
void BM_SolveGridPointANotConverged(benchmark::State& state) {
  runSolves<solveGridPoint>(state, gridAOnce(), Which::notConverged);
}
void BM_GibbsMinimizeB(benchmark::State& state) {
  runSolves<gibbsMinimize>(state, gridBOnce(), Which::all);
}
void BM_SolveGridPointB(benchmark::State& state) {
  runSolves<solveGridPoint>(state, gridBOnce(), Which::all);
}

// A block of grid a as the main calculation writes it: 1000 K, 1 bar, the
// corresponding-states model.
PointValues fixedPointA() {
  const Grid& g = gridAOnce();
  const size_t n = static_cast<size_t>(g.values.nc);
  const size_t ne = static_cast<size_t>(g.setup.ne);
  const size_t points = g.solves.size() / 2;
  const GridSolve& s = g.solves[points + 10];  // model 2, first pressure, 1000 K
  Vector r = gibbsMinimize(s.T, s.Patm, g.values.nc, g.setup.ne, s.dGf0, g.setup.solverAik,
                           g.setup.solverAe, s.nequil, s.lnPhiv, 1e-08, 1000);
  PointValues p;
  p.T = s.T;
  p.P = s.P;
  p.Patm = s.Patm;
  p.dGf0 = s.dGf0;
  p.lnPhiv = s.lnPhiv;
  p.nequil.assign(r.begin(), r.begin() + static_cast<long>(n));
  double total = 0.0;
  for (double x : p.nequil) total = total + x;
  for (double x : p.nequil) p.y.push_back(x / total);
  p.iter = std::trunc(r[n + ne]);
  p.err = r[n + ne + 1];
  for (int k = 0; k < g.setup.nelem; ++k)
    p.Lambda.push_back(g.setup.lambdaFrom[k] < 0 ? 0.0 : r[n + g.setup.lambdaFrom[k]]);
  return p;
}

void BM_FormatBlockA(benchmark::State& state) {
  const Grid& g = gridAOnce();
  const PointValues p = fixedPointA();
  BlockPieces pieces = blockPiecesFor(g.molformula, g.setup);
  std::string block;
  block.reserve(1024);
  for (auto _ : state) {
    block.clear();
    appendPointBlock(block, p, pieces);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["per_block"] = timePerEach(1);
  state.counters["bytes"] = static_cast<double>(block.size());
}

// A results file that the timed blocks are appended to, each in its own
// opening. It is emptied, untimed, after every 600 blocks (a grid a run) so
// that it stays the size of a results file.
struct BlockFile {
  std::string path;
  int written = 0;
};

BlockFile emptyBlockFile(const std::string& name) {
  BlockFile file{scratchDir() + "/" + name};
  fileClose(fileOpen(file.path, FileMode::write));
  return file;
}

void appendBlock(benchmark::State& state, BlockFile& file, const std::string& block) {
  appendToFile(file.path, block);
  if (++file.written == 600) {
    state.PauseTiming();
    fileClose(fileOpen(file.path, FileMode::write));
    file.written = 0;
    state.ResumeTiming();
  }
}

// The finished block appended in its own opening.
void BM_WriteBlockA(benchmark::State& state) {
  const Grid& g = gridAOnce();
  std::string block;
  BlockPieces pieces = blockPiecesFor(g.molformula, g.setup);
  appendPointBlock(block, fixedPointA(), pieces);
  BlockFile file = emptyBlockFile("write-block.txt");
  for (auto _ : state) appendBlock(state, file, block);
  state.counters["per_block"] = timePerEach(1);
}

// Both: the block formatted, then appended, as the grid loop does it.
void BM_FormatAndWriteBlockA(benchmark::State& state) {
  const Grid& g = gridAOnce();
  const PointValues p = fixedPointA();
  BlockPieces pieces = blockPiecesFor(g.molformula, g.setup);
  std::string block;
  block.reserve(1024);
  BlockFile file = emptyBlockFile("format-write-block.txt");
  for (auto _ : state) {
    block.clear();
    appendPointBlock(block, p, pieces);
    appendBlock(state, file, block);
  }
  state.counters["per_block"] = timePerEach(1);
}

BENCHMARK(BM_WholeRunA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GibbsMinimizeA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GibbsMinimizeAConverged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GibbsMinimizeANotConverged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveGridPointA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveGridPointANotConverged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GibbsMinimizeB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveGridPointB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatBlockA);
BENCHMARK(BM_WriteBlockA);
BENCHMARK(BM_FormatAndWriteBlockA);

}  // namespace
