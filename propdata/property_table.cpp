#include "propdata/propdata.h"

// Placeholder until the table data is generated.
namespace {
PropertyRow emptyRow{};
}
void buildPropertyTable() {}
const PropertyRow& propertyRow(int) { return emptyRow; }
double propertyCell(int, int, int) { return 0.0; }
