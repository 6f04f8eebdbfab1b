// The text report: the problem, the exact value at b, then one line for
// every m with the step, each method's error at b and its observed order
// from the line above, and at the end each method's last order that the
// table can show, against the order the method has in theory.
//
// The report is UTF-8 (its messages in the user's language); every column
// is as wide as the widest of its title and its values.
#pragma once

#include <string>
#include <vector>

#include "study/analysis.h"
#include "study/command_line.h"

namespace study {

// The method's name in the user's language.
const char* MethodName(int method);

// A method's order in theory, which the observed orders tend to.
int TheoreticalOrder(int method);

std::string FormatReport(const StudyRequest& request, const std::vector<Refinement>& refinements);

}  // namespace study
