#include "console/run_time.h"

#include "console/io_error.h"
#include "console/platform.h"
#include "console/text_input.h"
#include "console/text_output.h"

void StartRunTime() {
    platform::StartProcess();
    ResetInput();
    ResetOutput();
    ClearIOError();
}
