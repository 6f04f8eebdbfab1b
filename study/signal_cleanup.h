// What odecompare-study does when SIGINT, SIGTERM, SIGHUP or SIGPIPE would
// end it: it removes its temporary picture file, ends the children it started
// (odecompare, gnuplot) with SIGKILL and waits for them, then dies by the same
// signal, so that its caller sees the usual status.  No orphan and no
// temporary file is left behind.
//
// A signal handler can reach what it must clean up only through state of the
// whole process: the children running and the temporary file's name.  That
// state lives here alone and changes only while the four signals are blocked,
// so the handler never sees it half changed, and a child is registered before
// a signal can come between its start and its registration.  A signal that
// was ignored when the program started (nohup, a background job) stays
// ignored.
#pragma once

#include <sys/types.h>

#include <string>

namespace study {

void InstallSignalCleanup();

// The study waits for each child it starts and reads how the child ended.
// A SIGCHLD ignored by whoever started the study (ignored dispositions
// survive exec) would make the system reap the children itself, so that no
// wait ever finds them: the study sets it back to its default action.
void WaitForOwnChildren();

// Blocks the four signals for its lifetime; Previous() is the mask before,
// which a child must start with.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;
    const sigset_t& Previous() const { return previous_; }

private:
    sigset_t previous_;
};

// Each call blocks the signals itself; a child is forgotten once it has been
// waited for, so that the handler never signals a number used again.
void RegisterChild(pid_t child);
void ForgetChild(pid_t child);
// False when the name is too long to keep (it is then not made).
bool RegisterTemporaryFile(const std::string& path);
void ForgetTemporaryFile();

}  // namespace study
