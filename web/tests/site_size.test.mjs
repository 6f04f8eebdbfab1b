// The site's whole download, each file gzipped as a server would send it,
// is at most 300 KB (300 000 bytes): the module, its JavaScript, the page's
// HTML, CSS and JavaScript, xterm and uPlot, the icons, the manifest and the
// licences, all of which the service worker keeps on the first visit.
//
//   ODECOMPARE_SITE=build-web/site node --test web/tests/
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';

const site = path.resolve(process.env.ODECOMPARE_SITE ?? 'build-web/site');
const kLimit = 300000;

test('the site, gzipped, is at most 300 KB', () => {
  const files = fs.readdirSync(site, { recursive: true }).filter((name) => fs.statSync(path.join(site, name)).isFile());
  assert.ok(files.includes('odecompare.wasm') && files.includes('xterm.mjs') && files.includes('sw.js'), `the site in ${site}`);
  let total = 0;
  let uncompressed = 0;
  for (const name of files.sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const size = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${String(size).padStart(7)} ${String(bytes.length).padStart(8)}  ${name}`);
    total += size;
    uncompressed += bytes.length;
  }
  console.log(`${String(total).padStart(7)} ${String(uncompressed).padStart(8)}  in all, gzipped and uncompressed`);
  assert.ok(total <= kLimit, `${total} bytes`);
});
