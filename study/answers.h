// Checks the answers that odecompare-study will give odecompare, so that a
// mistyped number is reported here, before anything runs, rather than as
// odecompare's "Invalid numeric input" or a quietly different value.
//
// The rules are a little stricter than odecompare's reading (which also takes
// forms such as "e5" or "$10"): a real is an optional sign, digits with an
// optional fraction (or a point and digits), and an optional exponent; a
// step count is decimal digits.  Every answer that passes reads in
// odecompare as the same number: it is at most as long as odecompare's
// token (64 bytes for a real, 32 for an integer) and inside its range.
#pragma once

#include <string>
#include <string_view>

namespace study {

// Reads a real answer into `value`; on failure `problem` says why.
bool CheckRealAnswer(std::string_view text, long double& value, std::string& problem);

// Reads a number of steps, 1 to 2147483647, into `m`.
bool CheckStepCount(std::string_view text, int& m, std::string& problem);

}  // namespace study
