// The interactive main program: console dialogue, data file, element
// matrix, property listing and the pressure x temperature grid with its
// results file. The pieces below run without the console as well, so that
// a fuzz target or a benchmark can call them in-process.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "matoper/matoper.h"

// Most components a data file may name: the compounds of the make-up table.
// More than that can only repeat compounds, and it keeps every list, the
// element matrix and the solver's Jacobian of bounded size.
constexpr int maxComponents = 618;

// The row of the compound tables that compound number icomp names: icomp
// truncated toward zero.
inline int rowOf(double icomp) { return static_cast<int>(std::trunc(icomp)); }

// The program header, 16 texts: toFile 0 writes the console form; any other
// value appends the file form to the file fileName and closes it. Returns 0.
int writeReportHeader(int toFile, const std::string& fileName);

// The values of the data file, in reading order. nP, nT and nc are whole
// numbers (truncated toward zero); icomp and feed hold the values as read.
struct DataFileValues {
  double nP = 0, Pinit = 0, Pinc = 0;
  double nT = 0, Tinit = 0, Tinc = 0;
  int nc = 0;
  std::vector<double> icomp;  // nc compound numbers (1 to 618 after truncation)
  std::vector<double> feed;   // nc feed amounts, gmol
};

// Reads the data file (open for reading) from its first line: the two title
// lines, copied into the results file (open for writing), then the five
// value groups after their label lines, each echoed into the results file as
// it is read. Refuses through the fatal-error path a data file that ends
// before its second title line, a title or label line longer than 1 MiB, a
// list or quoted text where a number is expected, nP or nT that is not
// finite, nc < 0, nc above maxComponents, a compound number outside 1 to 618
// and nc = 0, leaving the lines written before the refusal in the file.
DataFileValues readDataFile(int dataFileNo, int resultsFileNo);

// The elements present and the element balances of the components.
// Position k (0-based here, k + 1 in the results file) runs over the elements
// present in element-number order: the columns of aik, the entries of Ae.
struct ElementSetup {
  int nelem = 0;
  std::vector<int> elementNo;        // elem[k]: row of the element table
  std::vector<const char*> symbol;   // elem[k]: its symbol
  Matrix aik;                        // nc rows of nelem atom counts
  Vector Ae;                         // nelem gmol of each element in the feed
  int compositionsDiffer = 0;        // 1 when some row of aik differs from row 1

  // What the solver gets: ne balances, the columns of solverAik and entries
  // of solverAe (the solver reads only the first ne of them), and for each
  // element present the solver multiplier reported for it.
  int ne = 0;
  Matrix solverAik;
  Vector solverAe;
  std::vector<int> lambdaFrom;  // per element: 0-based multiplier of the solve, -1 for none
};

// Forms the elements present, aik, Ae and compositionsDiffer, and what the
// solver gets: when the make-ups differ, the element balances whose columns
// of aik are independent of the ones kept before them (a dependent balance
// would make the Jacobian singular; it holds anyway once the kept ones do),
// with their multipliers reported and 0 for the dropped ones; when all
// make-ups are the same, the first balance alone, its multiplier reported
// against every element.
ElementSetup formElements(const DataFileValues& values);

// The columns 0 to ncols - 1 of a matrix of whole numbers, in order, that
// are linearly independent of the columns kept before them; exact.
std::vector<int> independentColumns(const Matrix& aik, int ncols);

// The listings that follow the input echo in the results file, written into
// the open file resultsFileNo: the element listing (the elements present),
// the element matrix aik, the element totals Ae, the property listing and
// the heat-capacity listing. The caller closes the file.
void writeElementsAndProperties(int resultsFileNo, const DataFileValues& values,
                                const ElementSetup& setup);

// The values of one grid point as its block shows them: nc values in each
// species list, nelem multipliers (0 for a dropped balance).
struct PointValues {
  double T = 0, P = 0, Patm = 0;  // K, bar, atm
  double iter = 0, err = 0;
  Vector dGf0, lnPhiv, nequil, y, Lambda;
};

// The text of a point's block that is the same at every point of a run,
// formatted once: the start of each species line ("%d, %s, " with i and its
// formula) and of each element line ("%d, %s, %g, " with k, its symbol and
// Ae[k]), and the pressure's part of the first line for the last pressure
// seen (made again whenever P or Patm differs in any bit).
struct BlockPieces {
  std::vector<std::string> speciesStart;
  std::vector<std::string> elementStart;
  bool havePressure = false;
  double P = 0, Patm = 0;
  std::string pressureEnd;  // "P=%g bar, %g atm\n"
};
BlockPieces blockPiecesFor(const std::vector<const char*>& molformula, const ElementSetup& setup);

// The point block of the results file for one grid point, appended to out:
// the point's line, iterations and error, the species lines and the element
// lines, then a blank line.
void appendPointBlock(std::string& out, const PointValues& point, BlockPieces& pieces);

// Appends text to the file fileName in an opening of its own, closed again
// at once, so that the text is on disk whatever happens later.
void appendToFile(const std::string& fileName, std::string_view text);

// For the ideal-gas model and then the corresponding-states model: the
// model's heading, then one block per grid point (pressures outer,
// temperatures inner), each appended to the results file in its own opening.
// A point whose solve ends with err above tol or not a number ends the run
// through the fatal-error path before its block is written.
void runGrid(const DataFileValues& values, const ElementSetup& setup,
             const std::string& resultsFileName);

// Everything after the two prompts: a results file that is the data file
// refused, else the results file created empty, the header appended, the
// data file (open for reading) read and echoed, the element, property and
// heat-capacity listings, and the grid of both models. A results file locked
// by another run is refused before it is touched. A feed with an element
// total that is negative or not finite, or with every total 0, is refused
// after the listings, before the grid.
void runCalculation(int dataFileNo, const std::string& resultsFileName);

// Writes prompt to the console, reads one typed line, writes "\n" and
// returns the line without its last character (normally its line end).
std::string promptForLine(std::string_view prompt);

// The whole main program, from its start lines to the exit with status 0.
[[noreturn]] void runMainProgram();
