/*
 * Collects the answers for one problem from the console and starts the march once all four are in,
 * converting the code page 1251 lines for the console at each write.
 */
#include "dialogue/main_loop.h"

#include "charset/cp1251.h"
#include "charset/text_to_oem.h"
#include "console/run_time.h"
#include "console/statements.h"
#include "solution/march.h"

namespace {

constexpr auto kEndPointsLine = Cp1251(u8"Введите граничные точки:");
constexpr auto kInitialValueLine = Cp1251(u8"Введите начальное значение функции:");
constexpr auto kStepCountLine = Cp1251(u8"Введите число значений функции на промежутке [a,b]:");
constexpr auto kRepeatQuestion = Cp1251(u8"Сделать еще проверку (Y/N) ");

}  // namespace

void SolveProblem() {
    Problem problem;
    WriteLineStatement(TextToOem(kEndPointsLine.View()));
    WritePromptStatement("a = ");
    problem.a = ReadRealStatement();
    WritePromptStatement("b = ");
    problem.b = ReadRealStatement();
    WriteLineStatement(TextToOem(kInitialValueLine.View()));
    WritePromptStatement("y0 = y(a) = ");
    problem.y0 = ReadRealStatement();
    WriteLineStatement(TextToOem(kStepCountLine.View()));
    WritePromptStatement("m = ");
    // Not range-checked here: m = 0 faults in March's step division before the header appears, and
    // a negative m gives the starting row alone.
    problem.m = ReadIntegerStatement();
    March(problem);
}

void RunProgram() {
    unsigned char answer;
    do {
        SolveProblem();
        WritePromptStatement(TextToOem(kRepeatQuestion.View()));
        // Just this byte is compared, so a lower-case y also ends the program.
        answer = ReadByteStatement();
    } while (answer == 'Y');
    EndNormally(0);
}
