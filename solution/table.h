#pragma once

#include "solution/problem.h"

// The comparison table on standard output, each line one write statement.
void WriteTableHeader();
// The row of `node`, then the separator line.
void WriteTableRow(const Node& node);
