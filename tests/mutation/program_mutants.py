"""Plausible single faults in odecompare, for tests/mutation/mutate.py.

Each is a slip a developer could make and the compiler would accept: a
wrong bound, a lost statement, another order of operations, a confused
constant.  The whole test suite must kill every one that changes what the
program does; DEVELOPING.md says how to run it.
"""

DESCRIPTION = "single faults in the run-time, the march, the table and the dialogue"
CONFIGURE = []
TARGETS = ["all"]
TEST = ["ctest", "-j4", "--timeout", "300"]

MUTANTS = [
    # The run-time: pending codes, reports, the end of the process.
    ("io-error-last-code-wins", "console/io_error.cpp",
     "if (pendingIOError == 0) pendingIOError = code;", "pendingIOError = code;"),
    ("report-full-stop-always", "console/failure.cpp",
     "!message.empty() && message.back() != '.'", "!message.empty()"),
    ("report-address-top-digit-lost", "console/failure.cpp", "i = 7; i >= 0;", "i = 7; i > 0;"),
    ("report-before-pending-output", "console/failure.cpp",
     "    WritePendingOutputForReport();\n", ""),
    ("zero-divide-reported-as-overflow", "console/real.cpp",
     "fault == FloatFault::ZeroDivide", "fault == FloatFault::Overflow"),
    ("normal-end-unchecked", "console/run_time.cpp", "    IOCheck();  // output that", "    // output that"),
    ("zero-divide-of-infinity", "console/real.cpp",
     "if (y == 0 && IsFinite(x)) RaiseFloatFault", "if (y == 0) RaiseFloatFault"),

    # The run-time: writing.
    ("full-block-kept", "console/text_output.cpp",
     "if (size < kOutputBufferSize - output.length)", "if (size <= kOutputBufferSize - output.length)"),
    ("every-statement-written-at-its-end", "console/text_output.cpp",
     "output.opened && output.kind == platform::OutputKind::CharacterDevice && ", "output.opened && "),
    ("failed-write-ignored", "console/text_output.cpp", "    if (code != 0) SetIOError(code);\n", ""),
    ("short-write-not-continued", "platform/linux/platform_linux.cpp",
     "            return CodeForErrno(count < 0 ? errno : EIO);\n        }\n        data += count;",
     "            return CodeForErrno(count < 0 ? errno : EIO);\n        }\n        break;\n        data += count;"),
    ("eio-keeps-its-number", "platform/linux/platform_linux.cpp",
     "case 2: case 3: case 4: case 5: case 100:", "case 2: case 3: case 4: case 100:"),
    ("broken-pipe-signal", "platform/linux/platform_linux.cpp", "    signal(SIGPIPE, SIG_IGN);\n", ""),
    ("would-block-not-waited", "platform/linux/platform_linux.cpp",
     "    pollfd stream{descriptor, events, 0};", "    return false;\n    pollfd stream{descriptor, events, 0};"),
    ("missing-character-dropped", "platform/linux/text_to_oem_linux.cpp",
     "            result += '?';  // a character", "            // a character"),

    # The run-time: reading.
    ("blank-not-skipped", "console/text_input.cpp",
     "while (!AtEnd() && Peek() <= 0x20) Consume();", "while (!AtEnd() && Peek() < 0x20) Consume();"),
    ("real-token-of-65-bytes", "console/text_input.h", "kMaxRealTokenLength = 64;", "kMaxRealTokenLength = 65;"),
    ("line-ends-at-cr", "console/text_input.cpp",
     "if (byte == '\\n') return;", "if (byte == '\\n' || byte == '\\r') return;"),
    ("failed-read-is-end-of-input", "console/text_input.cpp",
     "            SetIOError(result.errorCode);\n", ""),
    ("broken-pipe-read-is-an-error", "platform/linux/platform_linux.cpp", "        if (errno == EPIPE) return {0, 0};\n", ""),
    ("lone-sign-reads-as-zero", "console/real_token.cpp", "if (i == length) return kInvalid;  // a sign alone", ""),
    ("comma-as-decimal-point", "console/real_token.cpp",
     "if (i < length && token[i] == '.') {", "if (i < length && (token[i] == '.' || token[i] == ',')) {"),
    ("exponent-not-saturated", "console/real_token.cpp", "if (exponent > kLimit) exponent = kLimit;", ""),
    ("hex-leading-zeros-count", "console/integer_token.cpp",
     "if (significantDigits > 0 || digit != 0) ++significantDigits;", "++significantDigits;"),
    ("decimal-range-one-too-wide", "console/integer_token.cpp",
     ": (std::uint64_t{1} << 31) - 1;", ": std::uint64_t{1} << 31;"),
    ("decimal-not-saturated", "console/integer_token.cpp",
     "if (magnitude > kBeyondRange) magnitude = kBeyondRange;", ""),
    ("upper-case-0x-prefix-refused", "console/integer_token.cpp",
     "(token[i + 1] == 'x' || token[i + 1] == 'X')", "token[i + 1] == 'x'"),
    ("scaled-zero-becomes-infinity", "console/scale_by_power_of_ten.cpp", "if (v == 0) return v;", ""),
    ("scale-factors-out-of-order", "console/scale_by_power_of_ten.cpp",
     "        v = v * small;\n        if (medium != 0) v = v * kPowersOfTenMedium[medium];",
     "        if (medium != 0) v = v * kPowersOfTenMedium[medium];\n        v = v * small;"),

    # The number format.
    ("half-down-rounding", "console/number_format.cpp",
     "digits - shown * scale >= scale / 2", "digits - shown * scale > scale / 2"),
    ("scientific-from-e-35", "console/number_format.cpp", "if (e <= 35) {", "if (e < 35) {"),
    ("negative-zero-unsigned", "console/number_format.cpp",
     "const bool negative = (signAndExponent & 0x8000) != 0;", "const bool negative = value < 0;"),
    ("scaling-step-from-rounder-log", "console/number_format.cpp",
     "(BinaryExponent(v) * 19728) >> 16", "(BinaryExponent(v) * 19729) >> 16"),

    # The march.
    ("euler-cauchy-halves-apart", "solution/march.cpp",
     "A::Divide(A::Add(k1, k2), 2)", "A::Add(A::Divide(k1, 2), A::Divide(k2, 2))"),
    ("runge-kutta-twice-middle-sum", "solution/march.cpp",
     "const Real sum123 = A::Add(sum12, twoK3);", "const Real sum123 = A::Add(k1, A::Multiply(2, A::Add(k2, k3)));"),
    ("runge-kutta-ends-first", "solution/march.cpp",
     "const Real sum = A::Add(sum123, k4);",
     "const Real sum = A::Add(A::Add(k1, k4), A::Multiply(2, A::Add(k2, k3)));"),
    ("runge-kutta-times-one-sixth", "solution/march.cpp", "A::Divide(sum, 6)", "A::Multiply(sum, A::Divide(1, 6))"),
    ("runge-kutta-end-from-midpoint", "solution/march.cpp",
     "const Real xEnd = A::Add(x, h);", "const Real xEnd = A::Add(xMid2, A::Divide(h, 2));"),
    ("euler-x-times-y-h", "solution/march.cpp",
     "A::Multiply(RightHandSide<A>(x, node.yEuler), h)", "A::Multiply(x, A::Multiply(node.yEuler, h))"),
    ("step-from-quotients", "solution/march.cpp",
     "Divide(Subtract(b, a), static_cast<Real>(m))",
     "Subtract(Divide(b, static_cast<Real>(m)), Divide(a, static_cast<Real>(m)))"),
    ("abscissa-from-index", "solution/march.cpp",
     "        node = NextNode(node, h, startsFinite);\n",
     "        node = NextNode(node, h, startsFinite);\n"
     "        node.x = Add(problem.a, Multiply(static_cast<Real>(step + 1), h));\n"),
    ("overflow-shown-as-infinity", "solution/march.cpp",
     "if (__builtin_expect(!AllFinite(next), 0)) next = CheckedStep(node, h);", ""),

    # The table.
    ("row-statement-not-ended", "solution/table.cpp",
     "    EndWriteStatement();\n    IOCheck();\n    WriteLineStatement", "    IOCheck();\n    WriteLineStatement"),
    ("row-unchecked", "solution/table.cpp",
     "    IOCheck();\n    WriteLineStatement(kSeparatorLine);", "    WriteLineStatement(kSeparatorLine);"),

    # The dialogue.
    ("lower-case-y-repeats", "dialogue/main_loop.cpp",
     "} while (answer == 'Y');", "} while (answer == 'Y' || answer == 'y');"),
    ("repeat-line-not-skipped", "console/statements.h",
     "    const unsigned char byte = ReadByte();\n    SkipRestOfLine();\n",
     "    const unsigned char byte = ReadByte();\n"),
    ("prompt-not-flushed", "console/statements.h", "    FlushOutput();\n", ""),
]
