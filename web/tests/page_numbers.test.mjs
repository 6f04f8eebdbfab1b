// The numbers the page adds beside the table, against the independent model
// (tests/model/) and Python's decimal arithmetic, run by
// web/tests/expected_numbers.py: the problems read from the input, the last
// row's abscissa as the program computes it, the exact solution there and
// each method's error, as odecompare-study writes errors; and the orders'
// study: each m's h, the errors at b and the observed orders.  Every digit
// the page shows is checked, not only the first few.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { problemsRead } from '../answers.js';
import { abscissaText, cellText, exactSolution } from '../exact.js';
import { gText } from '../decimal_text.js';
import { analyseStudy, methodError } from '../orders.js';
import { advance, bitLength, divide, fromInteger, subtract } from '../real80.js';

const here = (name) => fileURLToPath(new URL(name, import.meta.url));

function expectedFor(cases) {
  const output = execFileSync('python3', [here('expected_numbers.py')],
    { input: JSON.stringify(cases), maxBuffer: 1 << 28 });
  return JSON.parse(output);
}

// An exact value of the model's against a real80.js value.
function sameValue(actual, expected) {
  if (actual.inf || expected.inf) return actual.inf === expected.inf && actual.neg === expected.neg;
  if (actual.neg !== expected.neg) return false;
  const mant = BigInt(expected.mant);
  const low = Math.min(actual.exp, expected.exp);
  return actual.mant << BigInt(actual.exp - low) === mant << BigInt(expected.exp - low);
}

// Decimal numbers, exactly: {n: BigInt, e: BigInt} is n * 10^e.
function decimal(text) {
  const match = /^(-?)(\d+)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(text.trim());
  assert.ok(match, `a number: ${text}`);
  const fraction = match[3] ?? '';
  const n = BigInt(match[2] + fraction) * (match[1] === '-' ? -1n : 1n);
  return { n, e: BigInt(match[4] ?? 0) - BigInt(fraction.length) };
}
function align(...values) {
  const low = values.reduce((least, v) => (v.e < least ? v.e : least), values[0].e);
  return values.map((v) => v.n * 10n ** (v.e - low));
}
const abs = (n) => (n < 0n ? -n : n);
// Half the unit of the last digit of a number's text.
function halfUnit(text) {
  const { e } = decimal(text);
  return { n: 5n, e: e - 1n };
}

const transcriptInputs = fs.readdirSync(here('../../tests/transcripts/')).filter((name) => name.endsWith('.in')).sort();

// Integer answers at the edges of their form, beside the transcripts': a
// sign or a prefix alone, digits with a letter after them, a point.
const kIntegerEdges = ['+', '-', '$', '0x', '12a', '1.5', '+7', '-0', '$ff', '2147483648', '99x'].map((m) => ({
  name: `m = ${m}`, input: `0\n1\n1\n${m}\nN\n`,
}));

test('the problems read from the input are the program\u2019s, for every transcript\u2019s input', () => {
  const named = transcriptInputs.map((name) => ({ name, input: fs.readFileSync(here(`../../tests/transcripts/${name}`), 'latin1') }))
    .concat(kIntegerEdges);
  const names = named.map(({ name }) => name);
  const inputs = named.map(({ input }) => input);
  const expected = expectedFor(inputs.map((input) => ({ input, steps: 0 })));
  inputs.forEach((input, i) => {
    const problems = problemsRead(Buffer.from(input, 'latin1'), true);
    const wanted = expected[i].problems;
    assert.equal(problems.length, wanted.length, `${names[i]}: the number of problems`);
    problems.forEach((problem, k) => {
      for (const name of ['a', 'b', 'y0']) {
        assert.ok(sameValue(problem[name], wanted[k][name]), `${names[i]}, problem ${k + 1}: ${name}`);
      }
      assert.equal(problem.m, wanted[k].m, `${names[i]}, problem ${k + 1}: m`);
    });
  });
});

test('a problem counts once all four answers have come, and not before', () => {
  const input = Buffer.from('0\n\n  1 2\n1\n4\nY\n1\n2\n');
  const counts = [];
  for (let end = 0; end <= input.length; ++end) counts.push(problemsRead(input.subarray(0, end)).length);
  // The first problem is complete with the line end after "4" (the 13th byte).
  assert.equal(counts.indexOf(1), 13);
  assert.equal(counts[counts.length - 1], 1, 'the second problem still lacks y0 and m');
  // At the end of the input the missing answers read as 0.
  const ended = problemsRead(input, true);
  assert.equal(ended.length, 2);
  assert.equal(ended[1].m, 0);
  // 0x1A ends the input where it stands.
  assert.equal(problemsRead(Buffer.from('0\n1\n\x1a1\n4\nN\n'), false)[0].m, 0);
});

// {answers, steps: rows reached after the starting row (default: all)}.
const kCases = [
  { name: 'a step that is not a multiple of 0.001', answers: '0\n0.3333\n1\n10\nN\n' },
  { name: 'two methods within the cell\u2019s last digit', answers: '0\n2\n0.5\n100000\nN\n' },
  { name: 'values beyond a double', answers: '0\n100\n1\n20\nN\n' },
  { name: 'the exact value beyond the 80-bit range', answers: '0\n1000\n1\n1\nN\n' },
  { name: 'the exact value below a double', answers: '30\n0\n1\n2\nN\n' },
  { name: 'the table given with the methods', answers: '0\n1\n1\n4\nN\n' },
  { name: 'a run ended at row 7 of 10', answers: '0\n1\n1\n10\n', steps: 7 },
  { name: 'b below a', answers: '1\n0\n1\n4\nN\n' },
  { name: 'through 0, the abscissa -2^-65 on the way', answers: '-1\n1\n1\n10\nN\n', steps: 5 },
  { name: 'a denormal y0', answers: '0\n1\n1e-4940\n4\nN\n' },
  { name: 'large fixed-point cells', answers: '0\n6\n1\n50\nN\n' },
  { name: 'scientific cells', answers: '0\n1\n2e36\n4\nN\n' },
  { name: 'a negative y0', answers: '0\n1\n-2.5\n8\nN\n' },
  { name: 'wide cells', answers: '10\n12.5\n12345.5\n5\nN\n' },
  { name: 'a step of 0 at 10^30', answers: '1e30\n1e30\n1\n3\nN\n' },
  { name: 'the interval 0.001', answers: '0\n0.001\n1\n4\nN\n' },
  { name: 'one row (m < 0)', answers: '0\n1\n3.5\n-5\nN\n' },
  { name: 'answers in other forms', answers: '  +.5e1 junk\n\n7.25\n.25E+1\n$10\nN\n' },
  { name: 'y0 = 0', answers: '-3\n3\n0\n6\nN\n' },
  { name: 'a long march through 0', answers: '-5\n5\n1\n33333\n', steps: 20001 },
  { name: 'cells of 20 digits, whose 18th is their last that counts', answers: '0\n2\n1e13\n8\nN\n' },
  { name: 'a huge y0: scientific cells near the top of the 80-bit range', answers: '0\n1\n1e4000\n4\nN\n' },
  { name: 'a tiny negative y0: cells of -0.000000', answers: '0\n1\n-1e-4000\n4\nN\n' },
  { name: 'b below a, the nodes negative, y growing', answers: '0\n-3\n2\n7\nN\n' },
  { name: 'values beyond a double, every cell finite', answers: '0\n40\n1\n8\nN\n' },
  { name: 'a node below 10^-5, written with an exponent', answers: '1e-7\n0\n1\n3\nN\n', steps: 2 },
  { name: 'a node of 11 digits, written with an exponent', answers: '12345678901\n12345678901\n1\n3\nN\n' },
  { name: 'nodes of ten significant digits', answers: '1000\n1000.123456789\n3\n7\nN\n', steps: 3 },
];

test('the last row: its abscissa, the exact value and each method\u2019s error, to their last shown digit', () => {
  const expected = expectedFor(kCases.map(({ answers, steps }) => ({ input: answers, steps: steps ?? null })));
  kCases.forEach(({ name, answers, steps }, i) => {
    const wanted = expected[i];
    const [problem] = problemsRead(Buffer.from(answers, 'latin1'), true);
    const h = divide(subtract(problem.b, problem.a), fromInteger(problem.m));
    const k = steps ?? Math.max(problem.m, 0);
    const x = advance(problem.a, h, k);
    assert.ok(sameValue(x, wanted.x), `${name}: the abscissa after ${k} steps`);
    // The node's text: within half a unit of its last digit.
    const text = abscissaText(x);
    const [shown, exactX, half] = align(decimal(text), decimal(exactDecimal(wanted.x)), halfUnit(text));
    assert.ok(abs(shown - exactX) <= half, `${name}: ${text}`);

    // Every digit shown: the node's ten, and the exact value's 45 rounded
    // (within half a unit of the last, and a thousandth for the model's
    // own 60 digits; its %.15g exactly, as the orders show it).
    assert.equal(text, wanted.xShown, `${name}: the node's digits`);

    const exact = k === 0 ? exactSolution(problem.a, problem.y0, problem.a) : exactSolution(problem.a, problem.y0, x);
    assert.equal(cellText(exact), wanted.exactCell, `${name}: the exact value`);
    assert.equal(gText(exact, 15), wanted.exactG, `${name}: the exact value's 15 digits`);
    if (exact.digits !== 0n) {
      assert.equal(exact.digits.toString().length, 45, `${name}: the exact value's digits`);
      const [computed, model, bound] = align({ n: exact.neg ? -exact.digits : exact.digits, e: exact.exp10 },
        decimal(wanted.exact), { n: 501n, e: exact.exp10 - 3n });
      assert.ok(abs(computed - model) <= bound, `${name}: ${exact.digits}e${exact.exp10} against ${wanted.exact}`);
    }
    wanted.methods.forEach(({ cell, error, cellDistance, errorText, belowTable }, method) => {
      const which = `${name}, method ${method + 1} (${cell})`;
      const shown = methodError(cell, exact);
      if (cellDistance === null) {
        assert.equal(shown.measured, false, which);
        return;
      }
      // Four significant digits of |cell - exact|, marked where it is below
      // 100 half units of the cell's last digit, as odecompare-study writes it.
      assert.equal(shown.text, errorText + (belowTable ? '*' : ''), `${which}: |cell - exact| = ${cellDistance}`);
      assert.equal(shown.below, belowTable, which);
      const uncertainty = cellUncertainty(cell);
      if (belowTable) {
        // The method's own error is below the limit and the cell's rounding.
        const [trueError, limit] = align(decimal(error), { n: 101n * uncertainty.n, e: uncertainty.e });
        assert.ok(trueError < limit, `${which}: the method's error ${error} is below the table's limit`);
      } else {
        // Within half its last unit and the cell's rounding of the method's own error.
        const [value, trueError, half, rr] = align(decimal(shown.text), decimal(error), halfUnit(shown.text), uncertainty);
        assert.ok(abs(value - trueError) <= half + rr, `${which}: ${shown.text} against ${error}`);
      }
    });
  });
});

// Half the cell's last unit, and its 18 significant digits' rounding.
function cellUncertainty(cell) {
  const { n, e } = decimal(cell.replace('E', 'e'));
  const digits = abs(n).toString().length;
  // 5 * 10^(e - 1) + 1.4 * 10^(magnitude - 17), as n * 10^(e - 20)
  const magnitude = BigInt(digits - 1) + e;
  const half = 5n * 10n ** 19n;
  const lost = n === 0n ? 0n : 14n * 10n ** (magnitude - 18n - (e - 20n));
  return { n: half + lost, e: e - 20n };
}

// An exact value of the model's as a decimal text (for its magnitude and digits).
function exactDecimal(v) {
  const mant = BigInt(v.mant);
  const sign = v.neg ? '-' : '';
  if (v.exp >= 0) return `${sign}${mant << BigInt(v.exp)}`;
  // mant / 2^k = mant * 5^k / 10^k
  const k = BigInt(-v.exp);
  return `${sign}${mant * 5n ** k}e-${k}`;
}

test('the exact value has no overflow where the table has none, and keeps 45 digits', () => {
  // exp(5000) = 2.96762...e2171, far beyond a double; exp(-450) far below 1.
  const [problem] = problemsRead(Buffer.from('0\n100\n1\n1\nN\n'));
  const big = exactSolution(problem.a, problem.y0, problem.b);
  assert.equal(big.digits.toString().length, 45);
  assert.equal(cellText(big), '2.968E+2171');
  const [down] = problemsRead(Buffer.from('30\n0\n1\n1\nN\n'));
  assert.equal(cellText(exactSolution(down.a, down.y0, down.b)), '0.000000');
});

// The orders' study of a problem: for each m the table's last row (the
// model's cells), its h, the three errors against y(b) and the observed
// orders; and the caption's b and y(b).
const kStudies = [
  { name: 'the README problem, m doubling', a: '0', b: '1', y0: '1', counts: [4, 8, 16, 32] },
  { name: 'b below a, m tripling', a: '1', b: '-0.5', y0: '-2', counts: [5, 15, 45] },
  { name: 'values beyond a double', a: '0', b: '40', y0: '1', counts: [400, 800, 1600] },
  { name: 'a huge y0: four digits a cell, the errors below the table', a: '0', b: '1', y0: '1e4000', counts: [4, 8] },
  { name: 'a tiny y0: every error below the table', a: '0', b: '2', y0: '3e-4000', counts: [3, 6] },
  { name: 'y(b) beyond the 80-bit range, the table finite', a: '0', b: '1000', y0: '1', counts: [1, 2, 4] },
  { name: 'a step that is not a multiple of 0.001, b of ten digits', a: '0', b: '0.123456789', y0: '7', counts: [3, 7] },
  { name: 'h = 2^-10, whose %.6g is a tie, rounded to even', a: '0', b: '1', y0: '1', counts: [1024, 2048] },
];

test('the orders: each m\u2019s h, the errors at b and the observed orders, to their last shown digit', () => {
  const input = ({ a, b, y0 }, m) => `${a}\n${b}\n${y0}\n${m}\nN\n`;
  const studies = expectedFor(kStudies.map((study) => ({ input: input(study, study.counts[0]), counts: study.counts })));
  const tables = expectedFor(kStudies.flatMap((study) => study.counts.map((m) => ({ input: input(study, m), steps: null }))));
  let next = 0;
  kStudies.forEach((study, i) => {
    const wanted = studies[i].study;
    const [problem] = problemsRead(Buffer.from(input(study, study.counts[0]), 'latin1'), true);
    const lastRows = study.counts.map(() => {
      const table = tables[next++];
      return { texts: [table.xText, ...table.methods.map((method) => method.cell)] };
    });
    const analysis = analyseStudy(problem, study.counts, lastRows);
    assert.equal(abscissaText(problem.b), wanted.bShown, `${study.name}: b`);
    assert.equal(analysis.exactText, wanted.exactG, `${study.name}: y(b)`);
    analysis.rows.forEach((row, level) => {
      const which = `${study.name}, m = ${row.m}`;
      const expected = wanted.rows[level];
      assert.equal(row.hText, expected.hText, `${which}: h`);
      assert.deepEqual(row.errors.map((error) => (error.measured ? error.text : null)),
        expected.methods.map((method) => (method === null ? null : method.errorText + (method.belowTable ? '*' : ''))), `${which}: the errors`);
      assert.deepEqual(row.orderTexts, expected.orders, `${which}: the orders`);
    });
  });
});

// The exact values' working precision is sized by the bit length of
// differences that are often negative (x^2 - a^2 below 0): a number's bit
// length is that of its magnitude, counted here by its binary digits.
test('the bit length of a number, negative or not, is the count of its magnitude\u2019s binary digits', () => {
  assert.equal(bitLength(0n), 0);
  for (const magnitude of [1n, 2n, 3n, 5n, 8n, 15n, 16n, 255n, 256n, (1n << 64n) - 1n, 1n << 64n, 10n ** 50n, 3n << 200n]) {
    const digits = magnitude.toString(2).length;
    assert.equal(bitLength(magnitude), digits, String(magnitude));
    assert.equal(bitLength(-magnitude), digits, String(-magnitude));
  }
});
