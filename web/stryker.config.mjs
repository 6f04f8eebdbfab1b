// Stryker over the page's JavaScript, the command-line host and the
// module's library, run from the repository's root by web/mutation/run.sh
// (which builds what the tests need first).  The tests are node's test
// runner's, run by web/mutation/node_test_runner.mjs.
import { fileURLToPath } from 'node:url';

export default {
  testRunner: 'node-test',
  plugins: [fileURLToPath(new URL('./mutation/node_test_runner.mjs', import.meta.url))],
  mutate: ['web/*.js', 'web/node_host.cjs', 'platform/web/platform_web.js'],
  // In place: the site and the module are built from the mutated sources,
  // and a copy of the repository with its builds would be large.
  inPlace: true,
  coverageAnalysis: 'off',
  // The files stay as they are but for the mutants' switches.
  disableTypeChecks: false,
  // Each mutant's tests run one file at a time; a browser test runs a
  // Chromium of its own.
  concurrency: 3,
  timeoutMS: 20000,
  timeoutFactor: 3,
  // Stryker sees the mutated files only: in place, it puts back every file
  // it sees at its end, and the tests run where they are.
  ignorePatterns: ['/*', '!/web', '!/platform', '/web/*', '!/web/*.js', '!/web/node_host.cjs',
    '/platform/*', '!/platform/web', '/platform/web/*', '!/platform/web/platform_web.js'],
  tempDirName: 'build-web-mutants/stryker-tmp',
  cleanTempDir: 'always',
  reporters: ['clear-text', 'progress-append-only', 'json', 'html'],
  jsonReporter: { fileName: 'build-web-mutants/mutation.json' },
  htmlReporter: { fileName: 'build-web-mutants/mutation.html' },
  clearTextReporter: { allowColor: false, logTests: false, reportMutants: true },
};
