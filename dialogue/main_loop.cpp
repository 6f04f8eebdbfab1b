#include "dialogue/main_loop.h"

#include "console/failure.h"
#include "console/io_error.h"
#include "console/text_input.h"
#include "console/text_output.h"
#include "dialogue/cp1251.h"
#include "dialogue/text_to_oem.h"
#include "solution/march.h"

namespace {

constexpr auto kEndPointsLine = Cp1251(u8"Введите граничные точки:");
constexpr auto kInitialValueLine = Cp1251(u8"Введите начальное значение функции:");
constexpr auto kStepCountLine = Cp1251(u8"Введите число значений функции на промежутке [a,b]:");
constexpr auto kRepeatQuestion = Cp1251(u8"Сделать еще проверку (Y/N) ");

// Each statement keeps an I/O check of its own, so that a failure reports
// the statement where it happened: the two statement helpers below are
// inlined into every use.

// A prompt on the line where the answer is typed.
[[gnu::always_inline]] inline void WritePrompt(std::string_view prompt) {
    WriteText(prompt);
    FlushOutput();
    EndWriteStatement();
    IOCheck();
}

[[gnu::always_inline]] inline Real ReadRealAnswer() {
    const Real value = ReadReal();
    SkipRestOfLine();
    IOCheck();
    return value;
}

}  // namespace

void SolveProblem() {
    Problem problem;
    WriteLineStatement(TextToOem(kEndPointsLine.View()));
    WritePrompt("a = ");
    problem.a = ReadRealAnswer();
    WritePrompt("b = ");
    problem.b = ReadRealAnswer();
    WriteLineStatement(TextToOem(kInitialValueLine.View()));
    WritePrompt("y0 = y(a) = ");
    problem.y0 = ReadRealAnswer();
    WriteLineStatement(TextToOem(kStepCountLine.View()));
    WritePrompt("m = ");
    problem.m = ReadInteger();
    SkipRestOfLine();
    IOCheck();
    March(problem);
}

void RunProgram() {
    unsigned char answer;
    do {
        SolveProblem();
        WritePrompt(TextToOem(kRepeatQuestion.View()));
        answer = ReadByte();
        SkipRestOfLine();
        IOCheck();
    } while (answer == 'Y');
    EndNormally(0);
}
