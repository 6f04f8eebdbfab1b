// The independent model's numbers for every row of a table (web/tests/
// expected_numbers.py: the model of tests/model/ and Python's decimal
// arithmetic), and the check that a text is a number rounded to so many
// significant digits: for the tests of the table as CSV.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

// For each row of the first table of `answers` (its m + 1 rows): the node
// exactly, the exact value and the cells with their errors.
export function modelRows(answers, m) {
  const cases = Array.from({ length: m + 1 }, (_, steps) => ({ input: answers, steps }));
  return JSON.parse(execFileSync('python3', [fileURLToPath(new URL('expected_numbers.py', import.meta.url))],
    { input: JSON.stringify(cases), maxBuffer: 1 << 26 }));
}

// A decimal text as {n, e}: n * 10^e, exactly.
function decimal(text) {
  const [, sign, whole, fraction = '', exponent = '0'] = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]?\d+))?$/i.exec(text);
  return { n: BigInt(sign + whole + fraction), e: BigInt(exponent) - BigInt(fraction.length) };
}
// The model's binary value {neg, mant, exp} so.
const binary = ({ neg, mant, exp }) => (exp >= 0 ? { n: (neg ? -1n : 1n) * (BigInt(mant) << BigInt(exp)), e: 0n }
  : { n: (neg ? -1n : 1n) * BigInt(mant) * 5n ** BigInt(-exp), e: BigInt(exp) });
const abs = (n) => (n < 0n ? -n : n);

// `shown` is `exact` (a decimal text, or a value of the model's) rounded to
// `digits` significant digits: within half a unit of that digit, and with
// no more digits than that.
export function expectNear(shown, exact, digits, which) {
  const p = decimal(shown);
  const q = typeof exact === 'string' ? decimal(exact) : binary(exact);
  const significant = abs(p.n).toString().replace(/0+$/, '').length;
  assert.ok(significant <= digits, `${which}: ${shown} has ${significant} significant digits`);
  if (q.n === 0n) {
    assert.equal(p.n, 0n, `${which}: ${shown}`);
    return;
  }
  // The unit of the digits-th digit of the exact value: 10^(magnitude - digits + 1).
  const unit = BigInt(abs(q.n).toString().length - 1) + q.e - BigInt(digits) + 1n;
  const low = [p.e, q.e, unit - 1n].reduce((least, e) => (e < least ? e : least));
  const gap = abs(p.n * 10n ** (p.e - low) - q.n * 10n ** (q.e - low));
  assert.ok(gap <= 5n * 10n ** (unit - 1n - low), `${which}: ${shown} against ${typeof exact === 'string' ? exact : q.n + 'e' + q.e}`);
}
