#include "console/run_time.h"

#include "console/failure.h"
#include "console/platform.h"
#include "console/text_input.h"
#include "console/text_output.h"

void StartRunTime() {
    platform::StartProcess();
    ResetInput();
    ResetOutput();
    ClearIOError();
}
