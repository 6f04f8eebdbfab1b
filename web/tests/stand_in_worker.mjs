// A stand-in for the Web Worker that the orders' runs start (study_run.js),
// for their tests under node: `worker` is the last one made, with the
// messages it was sent and whether it was ended.  Import it before
// study_run.js.
export let worker = null;
globalThis.Worker = class {
  constructor(url) {
    this.url = url;
    this.sent = [];
    this.terminated = false;
    worker = this;
  }
  postMessage(message) {
    this.sent.push(message);
  }
  terminate() {
    this.terminated = true;
  }
};
