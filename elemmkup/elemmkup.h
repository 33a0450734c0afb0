// The element table (27 rows) and the elemental make-up table (618 rows):
// constant data, complete before the program starts; their start-up stage
// buildMakeupTables (startup/stages.h) only shows their banner.
#pragma once

constexpr int elementCountInTable = 27;
constexpr int makeupCount = 618;

struct ElementRow {
  int elementNo;
  const char* symbol;
  const char* name;
  int atomicNumber;
  double atomicWeight;
};

struct AtomCount {
  int elementNo;  // row of the element table
  int count;      // atoms in one molecule
};

struct MakeupRow {
  int compoundNo;
  const char* formula;
  const char* name;
  int elementCount;         // entries used in atomCounts, 1 to 4
  AtomCount atomCounts[4];  // in the order of the formula
};

// Row elementNo (1 to 27) / row icomp (1 to 618). A number outside the table
// ends the program with a message instead of reading past its end.
const ElementRow& elementRow(int elementNo);
const MakeupRow& makeupRow(int icomp);
