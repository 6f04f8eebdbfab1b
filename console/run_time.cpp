#include "console/run_time.h"

#include "console/io_check.h"
#include "console/platform.h"
#include "console/text_input.h"
#include "console/text_output.h"

void StartRunTime() {
    platform::StartProcess();
    ResetInput();
    ResetOutput();
    ClearIOError();
}

void EndNormally(int status) {
    FlushOutput();
    IOCheck();  // output that could not be written is a failure, never a silent success
    platform::EndProcess(status);
}
