// The host functions of console/platform_web.cpp (an emscripten library).
//
// Each forwards to Module.host, the object that whoever starts the module
// passes to it: the page's Web Worker (web/worker.js) or the command-line
// host (web/node_host.js).  The host provides
//   inputState()                  0, or the I/O error code of an unusable input
//   outputKind()                  0 none, 1 a terminal, 2 a file or a pipe
//   read(bytes, done)             fills the Uint8Array `bytes` from its start and
//                                 calls done(count), or done(-code) on failure
//   write(stream, bytes, done)    1 output, 2 error; calls done(0) once all of
//                                 `bytes` is taken (it must copy them before it
//                                 returns), or done(code)
//   exit(status)                  the end of the process
// `done` may be called at once or later: a later call resumes the module
// where it waited (Asyncify), so a read can wait for the student's next line
// without blocking a thread.
mergeInto(LibraryManager.library, {
  odecompare_host_input_state: function() {
    return Module['host'].inputState();
  },
  odecompare_host_output_kind: function() {
    return Module['host'].outputKind();
  },
  odecompare_host_read: function(buffer, capacity) {
    return Asyncify.handleSleep(function(done) {
      Module['host'].read(HEAPU8.subarray(buffer, buffer + capacity), done);
    });
  },
  odecompare_host_write: function(stream, data, size) {
    return Asyncify.handleSleep(function(done) {
      Module['host'].write(stream, HEAPU8.subarray(data, data + size), done);
    });
  },
  odecompare_host_exit: function(status) {
    Module['host'].exit(status);
    // A host that returns here has ended the process in its own way: nothing
    // of the program may run after this point.
    throw 'unwind';
  },
});
