// node's floor for the web build's command-line host: writes FILE's bytes to
// standard output in 128-byte writes, as the host writes the program's
// blocks, with fs.writeSync.  Only the write phase is timed; it prints
// "write-phase WALL USER SYS" (seconds) on standard error, as floor_writer.
//
//   node bench/node_floor_writer.js FILE
'use strict';

const fs = require('fs');

const kBlock = 128;
const data = fs.readFileSync(process.argv[2]);
const started = process.hrtime.bigint();
const cpu = process.cpuUsage();
for (let at = 0; at < data.length; at += kBlock) fs.writeSync(1, data, at, Math.min(kBlock, data.length - at));
const used = process.cpuUsage(cpu);
const wall = Number(process.hrtime.bigint() - started) / 1e9;
process.stderr.write(`write-phase ${wall.toFixed(6)} ${(used.user / 1e6).toFixed(6)} ${(used.system / 1e6).toFixed(6)}\n`);
