// Which of the page's test files reach which of the mutated files, read
// from the sources' own imports: a node test reaches the modules it imports
// and theirs; a browser test reaches everything the page loads (page.js and
// its imports, the Web Worker and, through odecompare.js, the module's
// library platform_web.js); the host's test reaches the host and the same
// library.  A test file that does not load a file cannot kill its mutants.
import fs from 'node:fs';
import path from 'node:path';

const kLibrary = 'platform/web/platform_web.js';
const kHost = 'web/node_host.cjs';

// The web/ modules that `source` imports (relative imports of web/ only).
function importsOf(source, prefix) {
  const found = [];
  for (const match of source.matchAll(/(?:from|import)\s*\(?\s*'([^']+)'/g)) {
    if (match[1].startsWith(prefix) && /\.js$/.test(match[1])) found.push('web/' + match[1].slice(prefix.length));
  }
  return found;
}

// `start` and every module it imports, transitively (paths from the root).
function closure(root, start, browser) {
  const seen = new Set();
  const pending = [...start];
  while (pending.length > 0) {
    const file = pending.pop();
    if (seen.has(file) || !fs.existsSync(path.join(root, file))) continue;
    seen.add(file);
    const source = fs.readFileSync(path.join(root, file), 'utf8');
    pending.push(...importsOf(source, './'));
    // Only a browser starts the page's Web Worker.  The sources are read as
    // Stryker has instrumented them, where the name in the call stands
    // inside a mutant's switch (new Worker(stryMutAct(...) ? "" : 'worker.js')).
    if (browser && /new Worker\([^;]*'worker\.js'/.test(source)) pending.push('web/worker.js');
    if (/importScripts\([^;]*'odecompare\.js'/.test(source)) seen.add(kLibrary);
  }
  return seen;
}

// {tests: [{file, browser, reaches: Set}], firstAndRest(file)} for the
// test files of web/tests (paths from the root); `excluded` are left out.
export function testMap(root, excluded = []) {
  const testsDir = path.join(root, 'web/tests');
  const tests = fs.readdirSync(testsDir).filter((name) => name.endsWith('.test.mjs') && !excluded.includes(name))
    .sort().map((name) => {
      const source = fs.readFileSync(path.join(testsDir, name), 'utf8');
      const browser = source.includes("from './browser_support.mjs'");
      let reaches;
      if (browser) reaches = closure(root, ['web/page.js'], true);
      else reaches = closure(root, importsOf(source, '../'), false);
      if (source.includes('ODECOMPARE_HOST')) {
        reaches.add(kHost);
        reaches.add(kLibrary);
      }
      // A node test that runs the site's Web Worker itself (in a context of
      // its own, as worker_survivors does) reaches it and, through
      // odecompare.js, the library.
      if (!browser && source.includes('ODECOMPARE_SITE') && source.includes("'worker.js'")) {
        reaches.add('web/worker.js');
        reaches.add(kLibrary);
      }
      return { file: `web/tests/${name}`, browser, reaches };
    });
  // The node tests that reach `file` first (they take a second or two), the
  // browser's then; the browser's first where no node test reaches it.
  const firstAndRest = (file) => {
    const reaching = tests.filter((test) => test.reaches.has(file));
    const quick = reaching.filter((test) => !test.browser);
    const slow = reaching.filter((test) => test.browser);
    return quick.length > 0 ? [quick, slow] : [slow, []];
  };
  return { tests, firstAndRest };
}

// `node web/mutation/test_map.mjs`: the map, for a look.
if (process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname) {
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const { firstAndRest } = testMap(root, ['site_size.test.mjs']);
  const files = fs.readdirSync(path.join(root, 'web')).filter((name) => name.endsWith('.js')).map((name) => `web/${name}`);
  for (const file of [...files, kHost, kLibrary]) {
    const [first, rest] = firstAndRest(file);
    const names = (list) => list.map((test) => path.basename(test.file, '.test.mjs')).join(' ') || '-';
    console.log(`${file}: ${names(first)} | then ${names(rest)}`);
  }
}
