// The page's own arithmetic at its edges, against Python's fractions and
// decimal with the rounding done there (web/tests/reals_oracle.py): the
// extended reals' four operations, their scaling by powers of ten, the
// reading of answers and the march of the abscissa, at denormals, ties,
// overflow, signed zeros and infinities; and the decimal texts built from
// them (cells, nodes, %e and %g) at their carries and ties.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { compareMagnitude, decimalOfReal, eText, gText, lnOf } from '../decimal_text.js';
import { abscissaText, cellDecimal, cellText, createExactMarch, distance, exactSolution } from '../exact.js';
import {
  add, advance, divide, fromInteger, infinity, multiply, parseInteger, parseReal, RealFault, scaleByPowerOfTen, subtract,
  toNumber, zero,
} from '../real80.js';

const oracle = fileURLToPath(new URL('reals_oracle.py', import.meta.url));
const expectedFor = (cases) => JSON.parse(execFileSync('python3', [oracle],
  { input: JSON.stringify(cases, (_, v) => (typeof v === 'bigint' ? v.toString() : v)), maxBuffer: 1 << 26 }));

const real = (neg, mant, exp) => ({ neg, inf: false, mant: BigInt(mant), exp });
const kTop = 16384 - 64;  // the greatest finite value is (2^64 - 1) * 2^kTop
const kLow = -16445;      // the least denormal is 2^kLow
const named = {
  '+0': zero(false), '-0': zero(true), '+inf': infinity(false), '-inf': infinity(true),
  '1': real(false, 1, 0), '-1': real(true, 1, 0), '3': real(false, 3, 0), '10 (unnormalised)': real(false, 10, 0),
  '1/3': divide(real(false, 1, 0), real(false, 3, 0)), '-0.1': divide(real(true, 1, 0), real(false, 10, 0)),
  '2^64 - 1': real(false, (1n << 64n) - 1n, 0), '1.5': real(false, 3, -1), '2^-64': real(false, 1, -64),
  '1 + 2^-63': real(false, (1n << 63n) + 1n, -63),
  'max': real(false, (1n << 64n) - 1n, kTop), '-max': real(true, (1n << 64n) - 1n, kTop),
  '2^16383': real(false, 1, 16383),
  'min normal': real(false, 1n << 63n, kLow), 'max denormal': real(true, (1n << 63n) - 1n, kLow),
  'min denormal': real(false, 1, kLow), '-3 min denormals': real(true, 3, kLow),
  '2^-8000': real(false, 1, -8000), '2^8000 + 2^7937': real(false, (1n << 63n) + 1n, 8000 - 63),
};

const describe = (v) => (v.inf ? `${v.neg ? '-' : '+'}inf` : `${v.neg ? '-' : ''}${v.mant}*2^${v.exp}`);

// The result of an operation, or the fault it raised, as the oracle writes it.
function outcome(operation) {
  try {
    return operation();
  } catch (error) {
    if (error instanceof RealFault) return { fault: error.kind };
    throw error;
  }
}

// An extended real against the oracle's {neg, inf, mant, exp} (or a fault):
// the same value and sign.
function assertSameReal(actual, expected, what) {
  if (expected === null) {
    assert.equal(actual, null, what);
    return;
  }
  if (expected.fault) {
    assert.deepEqual(actual, { fault: expected.fault }, what);
    return;
  }
  assert.ok(actual && !actual.fault, `${what}: ${JSON.stringify(actual?.fault)} instead of a value`);
  assert.equal(actual.inf, expected.inf, `${what}: infinite`);
  assert.equal(actual.neg, expected.neg, `${what}: the sign of ${describe(actual)}`);
  if (expected.inf) return;
  const mant = BigInt(expected.mant);
  if (mant === 0n || actual.mant === 0n) {
    assert.equal(actual.mant, mant, `${what}: zero`);
    return;
  }
  const low = Math.min(actual.exp, expected.exp);
  assert.equal(actual.mant << BigInt(actual.exp - low), mant << BigInt(expected.exp - low),
    `${what}: ${describe(actual)} against ${expected.mant}*2^${expected.exp}`);
}

test('reals: every operation on every pair of edge values, rounded once to nearest, ties to even', () => {
  const operations = { add, subtract, multiply, divide };
  const cases = [];
  const names = Object.keys(named);
  for (const op of Object.keys(operations)) {
    for (const x of names) for (const y of names) cases.push({ op, x, y });
  }
  // Ties made on purpose: an odd significand and half its last unit, both ways.
  const ties = [
    ['2^64 - 1', '0.5', real(false, 1, -1)], ['1 + 2^-63', '2^-64', real(false, 1, -64)],
    ['1 + 2^-63', '3 * 2^-64', real(false, 3, -64)], ['max denormal', 'half a denormal', real(false, 1, kLow - 1)],
    ['min denormal', '-half a denormal', real(true, 1, kLow - 1)], ['max', 'half its last unit', real(false, 1, kTop - 1)],
  ];
  for (const [x, y, value] of ties) {
    named[y] = value;
    cases.push({ op: 'add', x, y }, { op: 'subtract', x, y });
  }
  const expected = expectedFor(cases.map(({ op, x, y }) => ({ op, x: named[x], y: named[y] })));
  cases.forEach(({ op, x, y }, i) => {
    assertSameReal(outcome(() => operations[op](named[x], named[y])), expected[i], `${x} ${op} ${y}`);
  });
});

test('reals: an integer converted exactly, whatever its sign', () => {
  for (const i of [0, 1, -1, 7, -7, 2147483647, -2147483648, 2 ** 53, -(2 ** 53)]) {
    const v = fromInteger(i);
    assert.equal(v.inf, false, String(i));
    assert.equal(v.neg, i < 0, String(i));
    assert.equal(v.mant * 2n ** BigInt(v.exp), BigInt(Math.abs(i)), String(i));
  }
  // m < 0 as the divisor of b - a: a quarter of -1 by -4.
  assertSameReal(divide(fromInteger(1), fromInteger(-4)), { neg: true, inf: false, mant: '1', exp: -2 }, '1 / -4');
});

test('reals: scaling by powers of ten in its three rounded steps, to the ends of its range', () => {
  const values = ['1', '3', '-0.1', '1/3', '2^64 - 1', 'min denormal', 'max', '-0', '+inf'];
  const powers = [0, 1, 27, 31, 32, 33, 63, 64, 511, 512, 513, 544, 1023, 1024, 4931, 4932, 4933, 4951, 5119, 5120,
    2147483647, -1, -27, -32, -33, -512, -513, -4931, -4950, -4951, -4952, -4970, -5119, -5120, -2147483648];
  const cases = values.flatMap((x) => powers.map((n) => ({ x, n })));
  const expected = expectedFor(cases.map(({ x, n }) => ({ op: 'scale', x: named[x], n })));
  cases.forEach(({ x, n }, i) => {
    assertSameReal(outcome(() => scaleByPowerOfTen(named[x], n)), expected[i], `${x} * 10^${n}`);
  });
});

test('reals: answers read as the program reads them, valid or not, at the ends of the range', () => {
  const tokens = ['0', '-0', '+0', '.', '-.', '.e3', '-.e3', 'e5', '-e5', '+', '-', '', '1.', '.5', '-.5', '1e', '1e+',
    '1e-', '1e+5', '1E-5', '1.5e', '1,5', '1.5.', '--1', '+-1', '1e5x', '1x', 'x', '0x10', '12.34e-1', '007', '1e07',
    '0.1', '0.3333', '1e4932', '1.18973149535723176e4932', '1.2e4932', '-1.2e4932', '1e-4951', '3.6e-4951', '2e-4951',
    '1e-4952', '-1e-4960', '1e5119', '1e5120', '-1e5120', '0e5120', '-0e9999', '1e-5119', '1e-5120', '-1e-5120',
    '123456789012345678901234567890', '1e99999999999', '1e-99999999999', '0.000000000000000000001e4950',
    '18446744073709551615', '18446744073709551617', '36893488147419103233', '4.5e-4951', '1.8225e-4951',
    '99999999999999999999e4912', '5e-324', '1.7976931348623157e308'];
  const bytes = (token) => Array.from(Buffer.from(token, 'latin1'));
  const expected = expectedFor(tokens.map((token) => ({ op: 'parse', token })));
  tokens.forEach((token, i) => {
    assertSameReal(outcome(() => parseReal(bytes(token))), expected[i], `"${token}"`);
  });
});

test('reals: integer answers, decimal within 32 bits, hexadecimal after each prefix as a 32-bit pattern', () => {
  const bytes = (token) => Array.from(Buffer.from(token, 'latin1'));
  for (const [token, value] of [
    ['0', 0], ['-0', 0], ['+5', 5], ['2147483647', 2147483647], ['-2147483648', -2147483648],
    ['2147483648', null], ['-2147483649', null], ['99999999999999999999', null], ['007', 7],
    ['$a', 10], ['$A', 10], ['$f', 15], ['$F', 15], ['$g', null], ['$G', null], ['x1f', 31], ['X1F', 31], ['0x10', 16],
    ['0XaB', 171], ['-$10', -16], ['+x10', 16], ['$FFFFFFFF', -1], ['$80000000', -2147483648], ['-$80000000', -2147483648],
    ['$7fffffff', 2147483647], ['-$1', -1], ['$000000001', 1], ['$100000000', null], ['$', null], ['0x', null],
    ['-x', null], ['$1g', null], ['$-1', null], ['12a', null], ['1.0', null], ['', null], ['-', null], ['+', null],
    ['0x0', 0], ['00x1', null], ['$ 1', null], ['x', null], ['0', 0], ['09', 9], ['$09', 9], ['0b1', null],
    ['$@', null], ['$`', null], ['$/', null], ['$:', null], ['7x1F', null], ['1X5', null], ['-9x1', null],
  ]) {
    assert.equal(parseInteger(bytes(token)), value, `"${token}"`);
  }
});

test('reals: the abscissa after many additions of h is the one of each addition in turn', () => {
  const h70 = (n) => real(false, n, 0);
  const cases = [
    // [name, x, h, steps]
    ['0 by 1/10, through many binades', zero(), divide(named['1'], real(false, 10, 0)), 3000],
    ['from -1000 by 0.37 through 0', real(true, 1000, 0), divide(real(false, 37, 0), real(false, 100, 0)), 4000],
    ['down from 1 by 1/3, through 0 and below', named['1'], divide(named['-1'], named['3']), 2500],
    ['2^70 by 32: below half the quantum, stuck', real(false, 1, 70), h70(32), 50],
    ['2^70 by 64: a tie each time, to even', real(false, 1, 70), h70(64), 50],
    ['2^70 + 128 by 64: a tie from an odd significand', real(false, (1n << 63n) + 1n, 7), h70(64), 50],
    ['2^70 by 96: three quarters of a quantum', real(false, 1, 70), h70(96), 50],
    ['2^70 by 192', real(false, 1, 70), h70(192), 50],
    ['2^70 by -32, into the binade below', real(false, 1, 70), real(true, 32, 0), 50],
    ['2^70 by -64', real(false, 1, 70), real(true, 64, 0), 50],
    ['below 2^64 by 1, across it', real(false, (1n << 64n) - 1000n, 0), named['1'], 3000],
    ['below 2^64 by 3, across it', real(false, (1n << 64n) - 1000n, 0), named['3'], 3000],
    ['across -2^64 downwards by -1.5', real(true, (1n << 64n) - 700n, 0), real(true, 3, -1), 1000],
    ['1 by -2^-70: stuck', named['1'], real(true, 1, -70), 20],
    ['1 by -2^-65: a tie below 1', named['1'], real(true, 1, -65), 20],
    ['1 by -3 * 2^-66', named['1'], real(true, 3, -66), 20],
    ['denormals by 3 denormals, into the normal range', real(false, 5, kLow), real(false, 3, kLow), 2000],
    ['the largest denormals into the normal range', real(false, (1n << 63n) - 1000n, kLow), real(false, 7, kLow), 500],
    ['from the least normal down by a denormal', named['min normal'], real(true, 1, kLow), 500],
    ['denormals through 0', real(false, 1000, kLow), real(true, 7, kLow), 400],
    ['a tiny h beside 1', named['1'], named['min denormal'], 30],
    ['0 by a denormal', zero(), named['min denormal'], 100],
    ['-0 by -0', zero(true), zero(true), 5],
    ['1 by 0', named['1'], zero(), 5],
    ['-0 by +0', zero(true), zero(), 5],
    ['0 steps', real(false, 7, 0), named['1'], 0],
    ['to the top and beyond', real(false, (1n << 64n) - 4n, kTop), real(false, 1, kTop), 10],
    ['by an infinity', named['1'], infinity(true), 3],
    ['from an infinity', infinity(false), named['1'], 3],
    ['an infinity less itself', infinity(false), infinity(true), 2],
  ];
  const expected = expectedFor(cases.map(([, x, h, steps]) => ({ op: 'advance', x, h, steps })));
  cases.forEach(([name, x, h, steps], i) => {
    assertSameReal(outcome(() => advance(x, h, steps)), expected[i], `${name}, ${steps} steps`);
  });
  // The most steps a table has, where h is finer than x's last unit: each
  // sum rounds to the same multiple of that unit, so the n-th is x + n
  // times it (or x itself, where h rounds away), as far as the binade goes.
  const n = 2147483647n;
  for (const [name, x, h, wanted] of [
    ['2^70 by 96, each sum rounded up to 2^70 + 128 k', real(false, 1, 70), h70(96), real(false, (1n << 63n) + n, 7)],
    ['2^70 by 160, each sum rounded down to 2^70 + 128 k', real(false, 1, 70), h70(160), real(false, (1n << 63n) + n, 7)],
    ['2^70 by 64, a tie each time, to the even 2^70', real(false, 1, 70), h70(64), real(false, 1, 70)],
    ['-2^71 + 2^40 by -96', real(true, (1n << 64n) - (1n << 33n), 7), real(true, 96, 0), real(true, (1n << 64n) - (1n << 33n) + n, 7)],
    ['1.5 by 3 * 2^-65, each sum 2^-63 more', real(false, 3, -1), real(false, 3, -65), real(false, (3n << 62n) + n, -63)],
    ['1 by 2^-70: 1 throughout', named['1'], real(false, 1, -70), named['1']],
  ]) {
    assertSameReal(advance(x, h, Number(n)), { neg: wanted.neg, inf: false, mant: wanted.mant.toString(), exp: wanted.exp },
      `${name}, ${n} steps`);
  }
});

// Where x = a or -a the exact solution is y0 itself: its 45 digits are
// y0's exact decimal, which these have in fewer.
test('the exact solution at x = a and x = -a: y0 itself, to its 45 digits, with its sign', () => {
  const values = [
    ['1', real(false, 1, 0)], ['10', real(false, 10, 0)], ['100', real(false, 100, 0)], ['1000', real(false, 1000, 0)],
    ['-3', real(true, 3, 0)], ['1.5', real(false, 3, -1)], ['0.0078125', real(false, 1, -7)], ['2^-20', real(false, 1, -20)],
    ['10^20', real(false, 10n ** 20n, 0)], ['9.5', real(false, 19, -1)], ['99', real(false, 99, 0)], ['2^64 - 1', real(false, (1n << 64n) - 1n, 0)],
    ['-2^100', real(true, 1, 100)], ['2^-60', real(false, 1, -60)], ['999', real(false, 999, 0)], ['1e6', real(false, 1000000, 0)],
  ];
  for (const [name, y0] of values) {
    const exact = decimalOfReal(y0);
    for (const [aName, a] of [['3', real(false, 3, 0)], ['-0.25', real(true, 1, -2)], ['0', zero()], ['2^40', real(false, 1, 40)]]) {
      for (const x of [a, { ...a, neg: !a.neg }]) {
        const y = exactSolution(a, y0, x);
        const what = `y0 = ${name}, a = ${aName}, x = ${x.neg ? '-' : ''}|a|`;
        assert.equal(y.digits.toString().length, 45, `${what}: ${y.digits}`);
        assert.equal(y.neg, y0.neg, what);
        assert.equal(compareMagnitude(y, exact), 0, `${what}: ${decimalText(y)}`);
      }
    }
  }
  // An infinite y0 gives an infinite value, a zero one a zero, each with its sign.
  for (const neg of [false, true]) {
    assert.deepEqual(exactSolution(real(false, 1, 0), infinity(neg), real(false, 2, 0)), { infinite: true, neg });
    const y = exactSolution(real(false, 1, 0), zero(neg), real(false, 2, 0));
    assert.deepEqual([y.neg, y.digits], [neg, 0n]);
  }
});

test('reals: the nearest double of a value, and infinities beyond the doubles', () => {
  const values = [
    ...Object.values(named),
    real(false, (1n << 64n) - 1n, 1024 - 64), real(false, (1n << 64n) - 1n, 1023 - 64), real(true, 1, 1024),
    real(false, (1n << 53n) - 1n, 971), real(false, (1n << 64n) - (1n << 10n), 960), real(false, (1n << 64n) - 1n, -64),
    real(false, (1n << 63n) + (1n << 10n), -63), real(false, (1n << 63n) + (3n << 10n), -63), real(true, 1, -1074),
    real(false, 1, -1075), real(false, 3, -1075), real(false, 1, -1100), real(true, (1n << 63n) + 1n, -1085),
  ];
  const expected = expectedFor(values.map((x) => ({ op: 'number', x })));
  values.forEach((x, i) => {
    const wanted = expected[i] === 'inf' ? Infinity : expected[i] === '-inf' ? -Infinity : Number(expected[i]);
    assert.ok(Object.is(toNumber(x), wanted), `${describe(x)}: ${toNumber(x)} against ${expected[i]}`);
  });
});

// Decimal values {neg, digits, exp10} from a text, and back for the oracle.
function decimalOf(text) {
  const match = /^(-?)(\d+)(?:\.(\d*))?(?:e([+-]?\d+))?$/.exec(text);
  const fraction = match[3] ?? '';
  return { neg: match[1] === '-', digits: BigInt(match[2] + fraction), exp10: BigInt(match[4] ?? 0) - BigInt(fraction.length) };
}
const decimalText = (v) => `${v.neg ? '-' : ''}${v.digits}e${v.exp10}`;

const kDecimals = [
  '0', '-0', '1', '1.5', '-2.5', '0.0000005', '0.00000049999', '-0.0000005', '-0.0000004999', '9.9999995', '9.99999949',
  '999999.9999995', '0.0078125', '-0.0078125', '1.1953125', '123456789012345678901234567890.1234565', '10e-1',
  '100000000000000000000000000000000000', '1329227995784915872903807060280344575', '1329227995784915872903807060280344576',
  '1329227995784915872903807060280344576.5', '1329227995784915872903807060280344575.9999999', '2e36', '-2e36',
  '9.9995e40', '-9.99949e40', '1.0005e40', '1.00049999e40', '1.0015e40', '1.00150e40', '1e4000', '-1.23456789e-40',
  '12345e2171', '1e9999', '7e-7', '1.125e-5', '1.1265e-5', '1.1275e-5', '1.12750001e-5', '9.9995e-1', '9.9985e-1',
  '1234e40', '-9999e37', '125e40', '0.000015258789', '0.0001', '0.00009999995', '123456.5', '1234565', '12345650', '999999.5', '1000000', '1e15',
  '123456789012345', '1234567890123455', '1234567890123465', '0.1', '1e-300', '5e-5000',
];

test('decimal texts: a cell, %.3e and %.6g and %.15g of exact decimals, at their carries and ties', () => {
  const cases = kDecimals.flatMap((text) => [
    { op: 'cell', value: text, decimals: 6 }, { op: 'cell', value: text, decimals: 3 },
    { op: 'e', value: text, decimals: 3 }, { op: 'e', value: text, decimals: 0 }, { op: 'e', value: text, decimals: 6 },
    { op: 'g', value: text, precision: 6 }, { op: 'g', value: text, precision: 15 }, { op: 'g', value: text, precision: 1 },
    { op: 'g', value: text, precision: 0 },
  ]);
  const expected = expectedFor(cases);
  cases.forEach((c, i) => {
    const v = decimalOf(c.value);
    const shown = c.op === 'cell' ? cellText(v, c.decimals) : c.op === 'e' ? eText(v, c.decimals) : gText(v, c.precision);
    assert.equal(shown, expected[i], `${c.op} ${c.decimals ?? c.precision} of ${c.value}`);
  });
  assert.equal(cellText({ infinite: true, neg: false }), '+Inf');
  assert.equal(cellText({ infinite: true, neg: true }), '-Inf');
});

test('decimal texts: a node beside the table, ten digits, and the exact decimal of a real', () => {
  const values = [
    ...Object.values(named).filter((v) => !v.inf && v.exp < 20000),
    real(false, 1, -17), real(false, 10000, 0), real(false, 9999999999n, 0), real(false, 99999999995n, -1),
    real(false, 99999999994n, -1), real(true, 9999999999n, 0), real(false, 10000000000n, 0), real(false, 12345678901n, 0),
    real(false, 1, 40), real(false, 3, -1), real(true, 1, -10), real(false, 5, -20), divide(real(false, 1, 0), real(false, 100000, 0)),
    divide(real(false, 1, 0), real(false, 1000000, 0)), divide(real(false, 99999999995n, 0), real(false, 10n ** 16n, 0)),
    divide(real(false, 99999999995n, 0), real(false, 10n ** 15n, 0)), real(false, 1000123456789n, -30),
    divide(real(true, 1, 0), real(false, 3, 0)), real(false, (1n << 64n) - 1n, -130),
  ];
  const expected = expectedFor(values.map((x) => ({ op: 'node', x })));
  values.forEach((x, i) => assert.equal(abscissaText(x), expected[i], describe(x)));
  for (const [x, text] of [[infinity(false), '+Inf'], [infinity(true), '-Inf'], [zero(true), '-0'], [zero(), '0']]) {
    assert.equal(abscissaText(x), text);
  }
  // The exact decimal of a real: 2^-n is 5^n * 10^-n, 2^n an integer.
  for (const x of values) {
    const d = decimalOfReal(x);
    const [p, q] = x.exp >= 0 ? [x.mant << BigInt(x.exp), 1n] : [x.mant, 1n << BigInt(-x.exp)];
    const scale = d.exp10 >= 0n ? [d.digits * 10n ** d.exp10, 1n] : [d.digits, 10n ** -d.exp10];
    assert.equal(p * scale[1], scale[0] * q, describe(x));
    assert.equal(d.neg, x.neg, describe(x));
  }
});

test('decimal values: a cell\u2019s text read exactly, or refused', () => {
  for (const [text, value] of [
    ['1.000000', '1.000000'], ['  -2.500000 ', '-2.500000'], ['0.000000', '0'], ['-0.000000', '-0'],
    ['123456789012.123456', '123456789012.123456'], ['1.000E+0040', '1.000e40'], [' -9.999E+4931', '-9.999e4931'],
    ['1.234E-0005', '1.234e-5'], ['1.3E+0036', '1.3e36'],
    ['1.000E+0040x', null], ['x1.000000', null], ['1.000000x', null], ['1.', null], ['.5', null], ['1', null],
    ['+1.000000', null], ['--1.000000', null], ['1.0E', null], ['1.0E40', null], ['12.0E+0040', null], ['1.0e+0040', null],
    ['1.0E+', null], ['', null], ['Inf', null], ['+Inf ', { infinite: true, neg: false }], ['-Inf', { infinite: true, neg: true }],
    ['1.2.3', null], ['1,500000', null],
  ]) {
    const parsed = cellDecimal(text);
    if (value === null || typeof value === 'object') {
      assert.deepEqual(parsed, value, `"${text}"`);
      continue;
    }
    assert.ok(parsed && !parsed.infinite, `"${text}" is a cell`);
    const wanted = decimalOf(value);
    assert.equal(parsed.neg, wanted.neg, `"${text}": its sign`);
    assert.equal(compareMagnitude(parsed, wanted), 0, `"${text}": ${decimalText(parsed)}`);
  }
});

test('decimal values: the distance of two and the order of their magnitudes, exactly', () => {
  const pairs = [
    ['1', '1'], ['1.5', '-1.5'], ['0', '2.25'], ['-2.25', '0'], ['0', '0'], ['1e100', '1'], ['1', '1e100'],
    ['1e-100', '1'], ['1', '1e-100'], ['1e61', '1'], ['1', '1e61'], ['1e60', '1'], ['1', '1e60'], ['2.5', '1.5e60'], ['1e59', '3'], ['5', '4.999999'],
    ['-7.25', '-7.5'], ['10e-1', '1'], ['100e-2', '1.0'], ['123456789e-3', '123456.789000001'], ['9.99e5', '1e6'],
    ['2e-45', '-3e-46'], ['1.648721', '1.64872127070012814684865078831'],
  ];
  for (const [c, e] of pairs) {
    const d = distance(decimalOf(c), decimalOf(e));
    const [x, y] = [decimalOf(c), decimalOf(e)];
    // |c - e| exactly, or the larger alone where they are more than 60 decades apart.
    const low = [x.exp10, y.exp10, d.exp10].reduce((m, v) => (v < m ? v : m));
    const at = (v) => (v.neg ? -v.digits : v.digits) * 10n ** (v.exp10 - low);
    const exact = at(x) - at(y);
    const gap = (v) => (v.digits === 0n ? 0 : v.digits.toString().length + Number(v.exp10));
    const far = x.digits !== 0n && y.digits !== 0n && Math.abs(gap(x) - gap(y)) > 60;
    const wanted = far ? (gap(x) > gap(y) ? at(x) : at(y)) : exact;
    assert.equal(d.neg, false, `|${c} - ${e}|`);
    assert.equal(d.digits * 10n ** (d.exp10 - low), wanted < 0n ? -wanted : wanted, `|${c} - ${e}|: ${decimalText(d)}`);
  }
  for (const [p, q, order] of [
    ['0', '0', 0], ['0', '1e-300', -1], ['1e-300', '0', 1], ['-0', '0', 0], ['1', '-1', 0], ['10e-1', '1', 0],
    ['1', '100e-2', 0], ['9.99', '10', -1], ['10', '9.99', 1], ['1.0000001', '1', 1], ['1', '1.0000001', -1],
    ['99', '100', -1], ['100', '99', 1], ['-5e10', '4e10', 1], ['12e3', '1.2e4', 0], ['1234', '1235', -1],
  ]) {
    assert.equal(compareMagnitude(decimalOf(p), decimalOf(q)), order, `|${p}| against |${q}|`);
  }
});

test('decimal values: the natural logarithm of a magnitude of any size', () => {
  for (const [text, ln] of [
    ['1', 0], ['-1', 0], ['1e10', 10 * Math.LN10], ['2.718281828459045235360287', 1], ['123456789012345678901234567890', Math.log(1.2345678901234568e29)],
    ['1e-4000', -4000 * Math.LN10], ['5e4000', Math.log(5) + 4000 * Math.LN10], ['1000e-3', 0], ['7', Math.log(7)],
  ]) {
    const v = decimalOf(text);
    assert.ok(Math.abs(lnOf(v) - ln) <= 1e-12 * Math.max(1, Math.abs(ln)), `ln ${text}: ${lnOf(v)} against ${ln}`);
  }
});

// The exact value marched from node to node along a long table, down by
// 22 decades to x = 0 and up again: 30 digits right at every thousandth node.
test('the exact value marched along 30000 nodes keeps 30 digits', () => {
  const a = real(false, 10, 0);
  const y0 = real(false, 3, -1);
  const h = divide(real(true, 12, 0), real(false, 30000, 0));
  const march = createExactMarch(a, y0);
  let x = a;
  const sampled = [];
  for (let i = 0; i <= 30000; ++i) {
    if (i > 0) x = add(x, h);
    const y = march.at(x);
    if (i % 1000 === 0) sampled.push({ x, y });
  }
  // No value where a or y0 is infinite, nor at an infinite node.
  assert.equal(createExactMarch(infinity(false), y0).at(real(false, 1, 0)), null, 'a = +Inf');
  assert.equal(createExactMarch(a, infinity(true)).at(real(false, 1, 0)), null, 'y0 = -Inf');
  assert.equal(createExactMarch(a, y0).at(infinity(false)), null, 'x = +Inf');
  const expected = expectedFor(sampled.map(({ x }) => ({ op: 'exact', a, y0, x })));
  sampled.forEach(({ x, y }, i) => {
    const wanted = decimalOf(expected[i].replace('E', 'e').replace('e+', 'e'));
    const low = y.exp10 < wanted.exp10 ? y.exp10 : wanted.exp10;
    const at = (v) => v.digits * 10n ** (v.exp10 - low);
    const gap = at(y) - at(wanted);
    assert.ok((gap < 0n ? -gap : gap) * 10n ** 30n <= at(wanted), `node ${describe(x)}: ${decimalText(y)} against ${expected[i]}`);
  });
});
