// The comparison table: the program's only result, on standard output.
//
// This header owns the table's format.  Its readers follow it: the companion
// odecompare-study (study/table_reader.h, study/cells.h) and the page
// (web/table_reader.js).  Every line ends with CR LF and is one write
// statement, so on a console each line is shown as soon as it is written.
//
// The header, five lines of 60 characters; the first follows the prompt
// "m = " directly (the answer's line end is the user's, not the program's):
//
//   |-------|--------------------------------------------------|
//   |       |                         Y                        |
//   |   X   |----------------|----------------|----------------|
//   |       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |
//   |-------|----------------|----------------|----------------|
//
// The fourth line, the methods' titles, is in the console's code page
// (charset/text_to_oem.h); the others are ASCII.  The fifth is the separator
// line, which also follows every row.
//
// Then a row for the starting node, and one after every step of the march:
//
//   row   = "| " abscissa " |" cell "    |" cell "    |" cell "    |"
//   abscissa: the node's x with kAbscissaDecimals decimals, no blanks added
//             (field width kAbscissaWidth)
//   cell  : Euler's, the Euler-Cauchy and the Runge-Kutta value, each with
//           kMethodDecimals decimals, right-aligned in kMethodCellWidth
//
// For example the row of x = 0.5 for a = 0, b = 1, y0 = 1, m = 4:
//
//   | 0.500 |    1.062500    |    1.131958    |    1.133148    |
//
// A number is never cut: a wider one (a negative abscissa, x >= 10, a method
// value of 1e5 or more) pushes the rest of the row to the right, so a reader
// finds the cells by the bars, not by columns.  A number is fixed-point
// below 2^120 ("-0.000", "12.250000"), scientific from there up with the
// field width minus 8 significant digits, at least 2 (" 1.000E+0040" in a
// method cell, " 1.3E+0036" as the abscissa), or "+Inf" / "-Inf"
// (console/number_format.h).
//
// A table of m > 0 steps has 5 + 2 (m + 1) lines, one of m <= 0 has 7; when
// the step itself faults (m = 0), there is no line at all.  After the last
// separator the dialogue asks its repeat question, with no line end; a
// run-time error instead ends the output where it stands (a table cut
// short), its report on standard error.
#pragma once

struct Node;

constexpr int kAbscissaWidth = 0;
constexpr int kAbscissaDecimals = 3;
constexpr int kMethodCellWidth = 12;
constexpr int kMethodDecimals = 6;

// The five header lines.
void WriteTableHeader();
// The row of `node`, then the separator line.
void WriteTableRow(const Node& node);
