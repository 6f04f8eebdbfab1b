// One study: odecompare run for every m, its tables read and checked, the
// errors and orders worked out.  Of the tables only what is needed is kept:
// the last row of each, and for the largest m up to about a thousand rows,
// evenly spread, for the picture of the solution.
#pragma once

#include <string>
#include <vector>

#include "study/analysis.h"
#include "study/command_line.h"
#include "study/table_reader.h"

namespace study {

struct SolutionRow {
    long index = 0;  // the node's number: x = a + index*h
    TableRow cells;
};

struct StudyResult {
    std::vector<Refinement> refinements;  // one for every m
    std::vector<SolutionRow> finest;      // rows of the largest m's table
};

// False, with `problem` saying what happened, when odecompare could not be
// run, failed, or wrote something other than the tables asked for.
bool RunStudy(const StudyRequest& request, const std::string& program, StudyResult& result, std::string& problem);

}  // namespace study
