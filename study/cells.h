// The value of a table cell and how finely the table shows it.
//
// A cell is fixed-point ("-1.500000", "12.250"), scientific (" 2.839E+0036",
// four significant digits) or "+Inf"/"-Inf".  A fixed-point cell shows its
// decimals, but odecompare keeps only 18 or 19 significant digits of a value,
// so for a value with many integer digits the last decimals are zeros that
// say nothing; its resolution is then taken from the 18th significant digit.
#pragma once

#include <string_view>

namespace study {

struct CellValue {
    long double value = 0;
    // Half a unit of the last digit that the cell really shows: the most its
    // rounding can have changed the value.
    long double halfUnit = 0;
};

// False when the text is not a cell of one of the three forms.
bool ReadCell(std::string_view text, CellValue& cell);

}  // namespace study
