// A Stryker test runner for the page's tests, which are node's test
// runner's (node --test): each mutant runs, in a fresh node, the test files
// that reach its file first (web/mutation/test_map.mjs), and the others that
// reach it only if those pass.
//
// Stryker mutates the sources in place with every mutant switched on by
// its id at run time.  Node's own tests read the id from the environment
// (__STRYKER_ACTIVE_MUTANT__), and so does the command-line host that the
// host's test spawns.  The page in the browser has no environment: each
// runner keeps a copy of the mutated site and writes the id at the head of
// each of its scripts before a browser test runs.  The module's library
// (platform_web.js) is part of odecompare.js, which is linked once more from
// the mutated library before the first mutant (web/mutation/run.sh made the
// build in build-web-mutants/).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { PluginKind, declareClassPlugin } from '@stryker-mutator/api/plugin';
import { DryRunStatus, MutantRunStatus, TestStatus } from '@stryker-mutator/api/test-runner';
import { testMap } from './test_map.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const build = path.join(root, 'build-web-mutants');
const ready = path.join(build, 'mutated-build-ready');
// The site's size is a figure of the build, not a behaviour; a mutated site
// is larger by its switches.
const kExcluded = ['site_size.test.mjs'];
const kNamespace = 'stryNS_9fa48';
// ODECOMPARE_MUTANT_SAMPLE=N (and ODECOMPARE_MUTANT_SEED=S): a run of
// bounded time tests every N-th mutant only, from the S-th on; the others
// end as errors, which Stryker leaves out of the score.
const kSample = Number(process.env.ODECOMPARE_MUTANT_SAMPLE ?? 1);
const kSeed = Number(process.env.ODECOMPARE_MUTANT_SEED ?? 0);

function environment(site, mutant, host = path.join(build, 'odecompare')) {
  const env = {
    ...process.env,
    ODECOMPARE_SITE: site,
    ODECOMPARE_HOST: host,
    ODECOMPARE_NATIVE: path.join(root, 'build/odecompare'),
    ODECOMPARE_STUDY: path.join(root, 'build/odecompare-study'),
    ODECOMPARE_SCREENSHOTS: path.join(build, 'screenshots', String(process.pid)),
  };
  if (mutant === undefined) delete env.__STRYKER_ACTIVE_MUTANT__; else env.__STRYKER_ACTIVE_MUTANT__ = mutant;
  return env;
}

// Runs `files` with node's test runner: {passed, failed (names), output,
// timedOut}.  The whole process group is ended at the timeout (Chromium
// included).
function runTests(files, env, timeout, concurrency) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ['--test', `--test-concurrency=${concurrency}`, '--test-reporter=tap', ...files],
      { cwd: root, env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
    }, timeout);
    child.on('close', (code) => {
      clearTimeout(timer);
      try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
      const failed = [...output.matchAll(/^ *not ok \d+ - (.*)$/gm)].map((match) => match[1]);
      resolve({ passed: code === 0 && !timedOut, failed, output, timedOut });
    });
  });
}

// Once, after Stryker has mutated the sources: the module linked again
// with the mutated library (Stryker's helpers put in front of the module as
// a --pre-js), the site made again from the mutated page, and the host made
// from the mutated node_host.cjs under the original shell lines.
async function buildMutated() {
  const library = fs.readFileSync(path.join(root, 'platform/web/platform_web.js'), 'utf8');
  // The helpers are what Stryker put in front of the library (none when
  // the library is not mutated).
  const start = library.indexOf('mergeInto(LibraryManager.library');
  if (start < 0) throw new Error('platform_web.js is not an emscripten library as expected');
  fs.writeFileSync(path.join(build, 'stryker_helpers.js'), library.includes(kNamespace) ? library.slice(0, start) : '');
  await new Promise((resolve, reject) => {
    const child = spawn('cmake', ['--build', build, '-j3', '--target', 'site'], { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('close', (code) => (code === 0 ? resolve() : reject(new Error(`the mutated build failed:\n${output}`))));
  });
  const head = fs.readFileSync(path.join(build, 'host_head.txt'), 'utf8');
  const body = fs.readFileSync(path.join(root, 'web/node_host.cjs'), 'utf8').replace(/^#!.*\n/, '');
  fs.writeFileSync(path.join(build, 'odecompare'), head + body, { mode: 0o755 });
}

// A mutant of the library's table (its __deps, the object given to
// mergeInto) is used by emscripten while it links, not by the module: it
// takes a link of its own, with the mutant's id in the linker's environment.
// Its module, host and site go into a folder of their own: {host, site},
// or null when the module does not link.
const libraryFile = 'platform/web/platform_web.js';
function linksTheMutant(mutant) {
  const lines = fs.readFileSync(path.join(build, 'original_platform_web.js'), 'utf8').split('\n');
  const line = lines[mutant.location.start.line] ?? '';  // Stryker counts lines from 0
  return /__deps:|^mergeInto\(/.test(line);
}

async function linkMutant(mutant) {
  const dir = path.join(build, 'linked', mutant.id);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const command = fs.readFileSync(path.join(build, 'CMakeFiles/odecompare.dir/link.txt'), 'utf8').trim()
    .replace(' -o odecompare.js ', ` -o ${path.join(dir, 'odecompare.js')} `);
  const linked = await new Promise((resolve) => {
    const child = spawn('sh', ['-c', command], { cwd: build, env: { ...process.env, __STRYKER_ACTIVE_MUTANT__: mutant.id }, stdio: 'ignore' });
    child.on('close', (code) => resolve(code === 0));
  });
  if (!linked) return null;
  fs.copyFileSync(path.join(build, 'odecompare'), path.join(dir, 'odecompare'));
  fs.chmodSync(path.join(dir, 'odecompare'), 0o755);
  fs.cpSync(path.join(build, 'site'), path.join(dir, 'site'), { recursive: true });
  for (const name of ['odecompare.js', 'odecompare.wasm']) fs.copyFileSync(path.join(dir, name), path.join(dir, 'site', name));
  return { host: path.join(dir, 'odecompare'), site: path.join(dir, 'site'), dir };
}

async function waitForBuild() {
  while (!fs.existsSync(ready)) await new Promise((resolve) => setTimeout(resolve, 500));
}

class NodeTestRunner {
  constructor() {
    this.map = testMap(root, kExcluded);
    this.site = null;      // this runner's copy of the mutated site
    this.scripts = null;   // its mutated scripts: name -> text
  }

  capabilities() {
    return { reloadEnvironment: true };
  }

  async init() {}

  // The unmutated run, a file at a time as the mutants run them: each
  // file's time gives the timeout of the mutants' runs of it.
  async dryRun() {
    fs.rmSync(ready, { force: true });
    await buildMutated();
    const started = Date.now();
    const durations = {};
    for (const test of this.map.tests) {
      const before = Date.now();
      const result = await runTests([test.file], environment(path.join(build, 'site')), 30 * 60 * 1000, 1);
      if (!result.passed) {
        return { status: DryRunStatus.Error, errorMessage: `${test.file} fails unmutated: ${result.failed.join('; ')}\n${result.output.slice(-4000)}` };
      }
      durations[test.file] = Date.now() - before;
    }
    fs.writeFileSync(path.join(build, 'durations.json'), JSON.stringify(durations));
    fs.writeFileSync(ready, '');
    const timeSpentMs = Date.now() - started;
    return { status: DryRunStatus.Complete, tests: [{ id: 'web/tests', name: 'web/tests', status: TestStatus.Success, timeSpentMs }] };
  }

  // The site with the mutant's id at the head of each mutated script.
  siteFor(mutant) {
    if (this.site === null) {
      this.site = path.join(build, 'sites', String(process.pid));
      fs.rmSync(this.site, { recursive: true, force: true });
      fs.cpSync(path.join(build, 'site'), this.site, { recursive: true });
      this.scripts = new Map();
      for (const name of fs.readdirSync(this.site)) {
        if (!/\.m?js$/.test(name)) continue;
        const text = fs.readFileSync(path.join(this.site, name), 'utf8');
        if (text.includes(kNamespace)) this.scripts.set(name, text);
      }
    }
    const head = `(globalThis.__stryker__ = globalThis.__stryker__ || {}).activeMutant = ${JSON.stringify(mutant)};\n`;
    for (const [name, text] of this.scripts) fs.writeFileSync(path.join(this.site, name), head + text);
    return this.site;
  }

  async mutantRun(options) {
    const mutant = options.activeMutant;
    if (kSample > 1 && Number(mutant.id) % kSample !== kSeed % kSample) {
      return { status: MutantRunStatus.Error, errorMessage: `outside the sample: 1 in ${kSample} from ${kSeed}` };
    }
    await waitForBuild();
    const file = path.relative(root, mutant.fileName);
    const phases = this.map.firstAndRest(file).filter((phase) => phase.length > 0);
    const linked = file === libraryFile && linksTheMutant(mutant) ? await linkMutant(mutant) : undefined;
    if (linked === null) return { status: MutantRunStatus.Error, errorMessage: 'the module does not link' };
    try {
      const result = await this.runPhases(phases, mutant, linked);
      // Each mutant's end as it comes (results.txt), the survivors apart
      // (survivors.txt), for a look while the run goes on.
      const { line, column } = mutant.location.start;
      const where = `${file}:${line + 1}:${column + 1} ${mutant.mutatorName} (${mutant.id})`;
      fs.appendFileSync(path.join(build, 'results.txt'), `${result.status} ${where}\n`);
      if (result.status === MutantRunStatus.Survived) {
        fs.appendFileSync(path.join(build, 'survivors.txt'), `${where}: ${mutant.replacement.split('\n')[0].slice(0, 120)}\n`);
      }
      return result;
    } finally {
      if (linked) fs.rmSync(linked.dir, { recursive: true, force: true });
    }
  }

  async runPhases(phases, mutant, linked) {
    let nrOfTests = 0;
    for (const phase of phases) {
      let site = phase.some((test) => test.browser) ? this.siteFor(mutant.id) : path.join(build, 'site');
      if (linked) site = linked.site;
      const env = environment(site, mutant.id, linked ? linked.host : undefined);
      // Three times the phase's unmutated time, and half a minute: a loaded
      // machine is not taken for a mutant that loops.
      const durations = JSON.parse(fs.readFileSync(path.join(build, 'durations.json'), 'utf8'));
      const expected = phase.reduce((sum, test) => sum + (durations[test.file] ?? 60000), 0);
      const result = await runTests(phase.map((test) => test.file), env, 3 * expected + 30000, 1);
      nrOfTests += phase.length;
      if (result.timedOut) return { status: MutantRunStatus.Timeout, reason: `${phase.map((test) => test.file).join(' ')}` };
      if (!result.passed) {
        // Stryker knows the one test of the dry run; the failures are named in the message.
        const failed = result.failed.length > 0 ? result.failed.join('; ') : phase.map((test) => test.file).join(' ');
        return { status: MutantRunStatus.Killed, killedBy: ['web/tests'], failureMessage: failed, nrOfTests };
      }
    }
    return { status: MutantRunStatus.Survived, nrOfTests };
  }

  async dispose() {
    if (this.site !== null) fs.rmSync(this.site, { recursive: true, force: true });
  }
}

export const strykerPlugins = [declareClassPlugin(PluginKind.TestRunner, 'node-test', NodeTestRunner)];
