// The host functions of platform_web.cpp (an emscripten library).
//
// Each forwards to Module.host, the object that whoever starts the module
// passes to it: the page's Web Worker (web/worker.js) or the command-line
// host (web/node_host.cjs).  The host provides
//   inputState()           0, or the I/O error code of an unusable input
//   outputKind()           0 none, 1 a terminal, 2 a file or a pipe
//   read(memory, at, capacity)
//                          fills memory[at ...] with at most `capacity` bytes:
//                          the count (0 at the end of input) or minus the I/O
//                          error code
//   write(stream, memory, at, size)
//                          stream 1 output, 2 error; 0 once the `size` bytes
//                          at memory[at] are all taken, or the I/O error code;
//                          it copies the bytes before it returns
//   exit(status)           the end of the process
// `memory` is the module's memory as a Uint8Array (no view of the bytes is
// made for each call: a table of a million rows is a million writes).
// read and write may instead return a Promise of that result: the module's
// stack is then saved and the module resumed once the Promise settles
// (Asyncify), so that a read can wait for the student's next line, and a
// write for the page's terminal, without blocking a thread.
mergeInto(LibraryManager.library, {
  // Module.host, looked up once: the Module object is large and slow to
  // search, and a long table is a million writes.
  $odecompareHostCache: null,
  $odecompareHost__deps: ['$odecompareHostCache'],
  $odecompareHost: function() {
    return odecompareHostCache || (odecompareHostCache = Module['host']);
  },
  // The result of a read or write: at once, or, for a Promise, once it
  // settles.  When the module is resumed, the import is called again (in
  // Asyncify's state of rewinding) and only takes the saved result.
  $odecompareResult__deps: ['$Asyncify'],
  $odecompareResult: function(result) {
    if (typeof result === 'number') return result;
    return Asyncify.handleSleep(function(resume) {
      result.then(function(value) {
        try {
          resume(value);
        } catch (error) {
          // The module has ended the process meanwhile; anything else is a
          // fault of the module's own.
          if (error !== 'unwind') throw error;
        }
      });
    });
  },
  odecompare_host_input_state__deps: ['$odecompareHost'],
  odecompare_host_input_state: function() {
    return odecompareHost().inputState();
  },
  odecompare_host_output_kind__deps: ['$odecompareHost'],
  odecompare_host_output_kind: function() {
    return odecompareHost().outputKind();
  },
  odecompare_host_read__deps: ['$Asyncify', '$odecompareHost', '$odecompareResult'],
  odecompare_host_read: function(buffer, capacity) {
    if (Asyncify.state !== Asyncify.State.Normal) return Asyncify.handleSleep(function() {});
    return odecompareResult(odecompareHost().read(HEAPU8, buffer, capacity));
  },
  odecompare_host_write__deps: ['$Asyncify', '$odecompareHost', '$odecompareResult'],
  odecompare_host_write: function(stream, data, size) {
    if (Asyncify.state !== Asyncify.State.Normal) return Asyncify.handleSleep(function() {});
    return odecompareResult(odecompareHost().write(stream, HEAPU8, data, size));
  },
  odecompare_host_exit__deps: ['$odecompareHost'],
  odecompare_host_exit: function(status) {
    odecompareHost().exit(status);
    // A host that returns here has ended the process in its own way: nothing
    // of the program may run after this point.
    throw 'unwind';
  },
});
