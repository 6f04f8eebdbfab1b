// The numbers the page adds beside the table: the exact solution
// y(x) = y0 exp((x^2 - a^2) / 2) at a node, and each method's error there.
//
// The exact value is computed from the program's own a, y0 and x (80-bit
// values, web/real80.js) in logarithms with BigInt fixed-point arithmetic,
// to about 45 significant digits, so that it has a value wherever the
// table has one, however large or small (exp(5000) is far beyond a double,
// well within the table's reals, and exp(500000) beyond both).  Decimal
// values are {neg, digits, exp10}: (-1)^neg * digits * 10^exp10, with
// BigInt digits and exp10.
//
// A method's error beside the table (web/orders.js) is |cell - exact|, the
// cell parsed exactly (cellDecimal) and the distance taken to the exact
// value's 45 digits (distance).
import { bitLength } from './real80.js';

const kDigits = 45;  // significant digits of an exact value
const kTwoTo120 = 1n << 120n;  // from here on a cell is scientific
const kFractionBits = 200;

const floorDivide = (a, b) => {
  const q = a / b;
  return a % b !== 0n && (a < 0n) !== (b < 0n) ? q - 1n : q;
};

// atanh(1/n) * 2^p, and atanh(t / 2^p) * 2^p for 0 <= t < 2^p / 3.
function atanhOfInverse(n, p) {
  const big = BigInt(n);
  const square = big * big;
  let power = (1n << BigInt(p)) / big;
  let sum = 0n;
  for (let k = 1n; power !== 0n; k += 2n, power /= square) sum += power / k;
  return sum;
}
function atanhFixed(t, p) {
  const square = (t * t) >> BigInt(p);
  let power = t;
  let sum = 0n;
  for (let k = 1n; power !== 0n; k += 2n, power = (power * square) >> BigInt(p)) sum += power / k;
  return sum;
}

// ln 2 and ln 10 to p fraction bits (kept at the highest precision asked).
let constants = { p: 0, ln2: 0n, ln10: 0n };
function logConstants(p) {
  if (constants.p < p) {
    const q = p + 16;
    const ln2 = 2n * atanhOfInverse(3, q);
    const ln10 = 3n * ln2 + 2n * atanhOfInverse(9, q);  // 10 = 8 * 1.25, 1.25 = (1 + 1/9) / (1 - 1/9)
    constants = { p: q, ln2, ln10 };
  }
  const shift = BigInt(constants.p - p);
  return { ln2: constants.ln2 >> shift, ln10: constants.ln10 >> shift };
}

// exp(w / 2^p) * 2^p for 0 <= w < 3 * 2^p.
function expFixed(w, p) {
  const halvings = 16;
  const q = p + 40;
  const one = 1n << BigInt(q);
  const reduced = (w << 40n) >> BigInt(halvings);
  let sum = one;
  let term = one;
  for (let k = 1n; term !== 0n; ++k) {
    term = (term * reduced) / (k << BigInt(q));
    sum += term;
  }
  for (let i = 0; i < halvings; ++i) sum = (sum * sum) >> BigInt(q);
  return sum >> 40n;
}

const exactOf = (x) => ({ n: x.neg ? -x.mant : x.mant, e: x.exp });  // x = n * 2^e

// y0 exp((x^2 - a^2) / 2) as a decimal value, for finite a, x and y0 (real80
// values); an infinite y0 gives {infinite: true, neg}.
export function exactSolution(a, y0, x) {
  if (y0.inf) return { infinite: true, neg: y0.neg };
  if (y0.mant === 0n) return { neg: y0.neg, digits: 0n, exp10: 0n };
  // z = (x^2 - a^2) / 2 = zn * 2^ze, exactly.
  const xs = exactOf(x);
  const as = exactOf(a);
  const common = Math.min(2 * xs.e, 2 * as.e);
  const zn = ((xs.n * xs.n) << BigInt(2 * xs.e - common)) - ((as.n * as.n) << BigInt(2 * as.e - common));
  const ze = common - 1;
  // ln |y| = ln(mant) + exp ln 2 + z, to enough bits that ln |y| / ln 10
  // keeps kFractionBits after the point, however large it is.
  const integerBits = Math.max(bitLength(zn) + ze, 0) + 16;
  const p = kFractionBits + integerBits;
  const { ln2, ln10 } = logConstants(p);
  const shift = 64 - bitLength(y0.mant);
  const mant = y0.mant << BigInt(shift);  // 2^63 <= mant < 2^64
  const half = 1n << 63n;
  const lnMant = 2n * atanhFixed(((mant - half) << BigInt(p)) / (mant + half), p) + BigInt(y0.exp - shift + 63) * ln2;
  const zFixed = ze + p >= 0 ? zn << BigInt(ze + p) : floorDivide(zn, 1n << BigInt(-(ze + p)));
  const log10 = floorDivide((lnMant + zFixed) << BigInt(p), ln10);
  // 10^log10 = 10^n * exp(fraction * ln 10)
  const n = log10 >> BigInt(p);
  const fraction = (log10 - (n << BigInt(p))) >> BigInt(p - kFractionBits);
  const { ln10: ln10Short } = logConstants(kFractionBits);
  const mantissa = expFixed((fraction * ln10Short) >> BigInt(kFractionBits), kFractionBits);
  const scale = 10n ** BigInt(kDigits - 1);
  let digits = (mantissa * scale + (1n << BigInt(kFractionBits - 1))) >> BigInt(kFractionBits);
  let exp10 = n - BigInt(kDigits - 1);
  if (digits >= scale * 10n) {
    digits = (digits + 5n) / 10n;
    exp10 += 1n;
  }
  return { neg: y0.neg, digits, exp10 };
}

// A cell's text as a decimal value ({infinite, neg} for +Inf and -Inf), or null.
export function cellDecimal(text) {
  const trimmed = text.trim();
  if (trimmed === '+Inf' || trimmed === '-Inf') return { infinite: true, neg: trimmed[0] === '-' };
  let match = /^(-?)(\d+)\.(\d+)$/.exec(trimmed);
  if (match) return { neg: match[1] === '-', digits: BigInt(match[2] + match[3]), exp10: BigInt(-match[3].length) };
  match = /^(-?)(\d)\.(\d+)E([+-]\d+)$/.exec(trimmed);
  if (match) {
    return { neg: match[1] === '-', digits: BigInt(match[2] + match[3]), exp10: BigInt(match[4]) - BigInt(match[3].length) };
  }
  return null;
}

const digitCount = (n) => (n === 0n ? 0 : n.toString().length);
// floor(log10 |v|) of a value other than 0.
const magnitude = (v) => BigInt(digitCount(v.digits) - 1) + v.exp10;

// |c - e| of two finite decimal values, to the precision of the more precise.
export function distance(c, e) {
  if (c.digits === 0n) return { neg: false, digits: e.digits, exp10: e.exp10 };
  if (e.digits === 0n) return { neg: false, digits: c.digits, exp10: c.exp10 };
  const gap = magnitude(c) - magnitude(e);
  if (gap > 60n || gap < -60n) {
    const larger = gap > 0n ? c : e;
    return { neg: false, digits: larger.digits, exp10: larger.exp10 };
  }
  const low = c.exp10 < e.exp10 ? c.exp10 : e.exp10;
  const signed = (v) => (v.neg ? -v.digits : v.digits) * 10n ** (v.exp10 - low);
  const d = signed(c) - signed(e);
  return { neg: false, digits: d < 0n ? -d : d, exp10: low };
}

// A decimal value as the table would show it: 6 decimals below 2^120,
// scientific with 4 significant digits from there on.
export function cellText(v, decimals = 6) {
  if (v.infinite) return v.neg ? '-Inf' : '+Inf';
  const sign = v.neg ? '-' : '';
  const belowScientific = v.digits === 0n || magnitude(v) < 36n ||
    (magnitude(v) === 36n && (v.exp10 >= 0n ? v.digits * 10n ** v.exp10 : v.digits / 10n ** -v.exp10) < kTwoTo120);
  if (belowScientific) {
    let units;
    const shift = v.exp10 + BigInt(decimals);
    if (shift >= 0n) {
      units = v.digits * 10n ** shift;
    } else {
      const divisor = 10n ** -shift;
      units = (v.digits + divisor / 2n) / divisor;
    }
    const text = units.toString().padStart(decimals + 1, '0');
    return `${sign}${text.slice(0, -decimals)}.${text.slice(-decimals)}`;
  }
  const count = digitCount(v.digits);
  let lead = count > 4 ? (v.digits / 10n ** BigInt(count - 4)) : v.digits * 10n ** BigInt(4 - count);
  if (count > 4 && (v.digits / 10n ** BigInt(count - 5)) % 10n >= 5n) lead += 1n;
  let exponent = magnitude(v);
  if (lead === 10000n) {
    lead = 1000n;
    exponent += 1n;
  }
  const leadText = lead.toString();
  const exponentText = (exponent < 0n ? -exponent : exponent).toString().padStart(4, '0');
  return `${sign}${leadText[0]}.${leadText.slice(1)}E${exponent < 0n ? '-' : '+'}${exponentText}`;
}

// An abscissa (a real80 value) in decimal, with up to `digits` significant
// digits and no trailing zeros: the node the last row shows to 3 decimals.
export function abscissaText(x, digits = 10) {
  if (x.inf) return x.neg ? '-Inf' : '+Inf';
  if (x.mant === 0n) return x.neg ? '-0' : '0';
  // |x| = mant * 2^exp, to `digits` significant digits.
  const numerator = x.exp >= 0 ? x.mant << BigInt(x.exp) : x.mant;
  const denominator = x.exp >= 0 ? 1n : 1n << BigInt(-x.exp);
  let exponent = BigInt(digitCount(numerator / denominator) - 1);
  if (numerator < denominator) {
    exponent = -1n;
    while (numerator * 10n ** -exponent < denominator) exponent -= 1n;
  }
  const shift = BigInt(digits - 1) - exponent;
  const scaled = shift >= 0n ? numerator * 10n ** shift : numerator;
  const divisor = shift >= 0n ? denominator : denominator * 10n ** -shift;
  let lead = (2n * scaled + divisor) / (2n * divisor);
  if (lead >= 10n ** BigInt(digits)) {
    lead /= 10n;
    exponent += 1n;
  }
  const sign = x.neg ? '-' : '';
  const text = lead.toString();
  if (exponent >= -5n && exponent < BigInt(digits)) {
    const point = Number(exponent) + 1;
    const whole = point > 0 ? text.slice(0, point) : '0';
    const fraction = (point > 0 ? text.slice(point) : '0'.repeat(-point) + text).replace(/0+$/, '');
    return `${sign}${whole}${fraction ? '.' + fraction : ''}`;
  }
  const fraction = text.slice(1).replace(/0+$/, '');
  return `${sign}${text[0]}${fraction ? '.' + fraction : ''}e${exponent < 0n ? '-' : '+'}${exponent < 0n ? -exponent : exponent}`;
}

// The exact solution at the successive nodes of a table, for every row of
// it (the table as CSV): computed as above at the first node, then from
// node to node, y(x') = y(x) exp((x'^2 - x^2) / 2), with the exponent's
// series in decimal fixed point: a few microseconds a row where the whole
// computation takes thirty.  Each step rounds to kMarchDigits significant
// digits, so that after 10^9 steps the value still has 30 correct; a step
// whose exponent exceeds 1 (a table of few, long steps) is computed whole.
// at(x) takes the nodes in any order; values are decimal values as above.
const kMarchDigits = 48;
const kMarchScale = 10n ** 60n;

export function createExactMarch(a, y0) {
  let x = null;
  let y = null;  // decimal value, its digits kept to kMarchDigits
  const keep = (v) => {
    const count = digitCount(v.digits);
    if (count === 0) return v;
    if (count < kMarchDigits) return { neg: v.neg, digits: v.digits * 10n ** BigInt(kMarchDigits - count), exp10: v.exp10 - BigInt(kMarchDigits - count) };
    const cut = 10n ** BigInt(count - kMarchDigits);
    return { neg: v.neg, digits: (v.digits + cut / 2n) / cut, exp10: v.exp10 + BigInt(count - kMarchDigits) };
  };
  return {
    // The exact value at node x (a finite real80 value), or null where it
    // has none (an infinite a or y0).
    at(next) {
      if (a.inf || next.inf) return null;
      if (y0.inf) return null;
      if (y === null || y.digits === 0n) {
        x = next;
        y = y0.mant === 0n ? { neg: y0.neg, digits: 0n, exp10: 0n } : keep(exactSolution(a, y0, next));
        return y;
      }
      // d = (next^2 - x^2) / 2 = dn * 2^de, exactly.
      const p = exactOf(next);
      const q = exactOf(x);
      const common = Math.min(2 * p.e, 2 * q.e);
      const dn = ((p.n * p.n) << BigInt(2 * p.e - common)) - ((q.n * q.n) << BigInt(2 * q.e - common));
      const de = common - 1;
      x = next;
      if (dn === 0n) return y;
      if (bitLength(dn) + de > 0) {  // |d| >= 1
        y = keep(exactSolution(a, y0, next));
        return y;
      }
      // exp(d) * 10^60, by its series in that fixed point.
      const d = de >= 0 ? (dn << BigInt(de)) * kMarchScale : (dn * kMarchScale) / (1n << BigInt(-de));
      let sum = kMarchScale;
      let term = kMarchScale;
      for (let k = 1n; term !== 0n; ++k) {
        term = (term * d) / (k * kMarchScale);
        sum += term;
      }
      y = keep({ neg: y.neg, digits: (y.digits * sum + kMarchScale / 2n) / kMarchScale, exp10: y.exp10 });
      return y;
    },
  };
}
