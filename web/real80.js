// The program's 80-bit extended reals, exactly, in BigInt arithmetic: the
// page computes with them what the program computed but did not print in
// full (the answers as it read them, the step, the abscissa of the last
// row), so that the numbers the page adds beside the table are the
// program's own.
//
// A value is {neg, inf, mant, exp}: (-1)^neg * mant * 2^exp with a BigInt
// mant of at most 64 significant bits, or an infinity.  Every operation is
// computed exactly and rounded once to nearest, ties to even, to a 64-bit
// significand within the extended exponent range (gradual underflow to
// denormals); an invalid operation, a division by zero and an overflow throw
// a RealFault, as they end the program with a run-time error.
//
// The reading of answers follows the program's rules: a token of bytes
// above 0x20, v = v * 10 + digit for every digit, then ScaleByPowerOfTen by
// the exponent less the fraction's digits, the sign last.

const kSignificandBits = 64;
const kMinNormalExponent = -16382;
const kMinQuantumExponent = kMinNormalExponent - (kSignificandBits - 1);
const kOverflowBits = 16384;  // magnitudes of 2^16384 and more overflow

export class RealFault extends Error {
  constructor(kind) {
    super(kind);
    this.kind = kind;  // 'EInvalidOp', 'EZeroDivide', 'EOverflow'
  }
}

export function bitLength(n) {
  if (n < 0n) n = -n;
  if (n === 0n) return 0;
  const hex = n.toString(16);
  return hex.length * 4 - (Math.clz32(parseInt(hex[0], 16)) - 28);
}

export const zero = (neg = false) => ({ neg, inf: false, mant: 0n, exp: 0 });
export const infinity = (neg = false) => ({ neg, inf: true, mant: 0n, exp: 0 });
export const isZero = (x) => !x.inf && x.mant === 0n;
export const negate = (x) => ({ ...x, neg: !x.neg });

// j with 2^j <= |x| < 2^(j+1), for a finite x other than 0.
export const binaryExponent = (x) => bitLength(x.mant) - 1 + x.exp;

// (-1)^neg * p/q * 2^e0, p and q > 0, rounded to an 80-bit value.
function roundExact(neg, p, q, e0) {
  let e = bitLength(p) - bitLength(q);
  if (e >= 0) {
    if (p < q << BigInt(e)) e -= 1;
  } else if (p << BigInt(-e) < q) {
    e -= 1;
  }
  const quantum = Math.max(e + e0, kMinNormalExponent) - (kSignificandBits - 1);
  const shift = quantum - e0;
  const num = shift >= 0 ? p : p << BigInt(-shift);
  const den = shift >= 0 ? q << BigInt(shift) : q;
  let n = num / den;
  const twice = 2n * (num - n * den);
  if (twice > den || (twice === den && (n & 1n) === 1n)) n += 1n;
  if (n === 0n) return zero(neg);
  if (bitLength(n) + quantum > kOverflowBits) throw new RealFault('EOverflow');
  return { neg, inf: false, mant: n, exp: quantum };
}

export function fromInteger(i) {
  const n = BigInt(i);
  return n === 0n ? zero() : { neg: n < 0n, inf: false, mant: n < 0n ? -n : n, exp: 0 };
}

export function add(x, y) {
  if (x.inf || y.inf) {
    if (x.inf && y.inf && x.neg !== y.neg) throw new RealFault('EInvalidOp');
    return x.inf ? x : y;
  }
  if (x.mant === 0n && y.mant === 0n) return zero(x.neg && y.neg);
  if (x.mant === 0n) return y;
  if (y.mant === 0n) return x;
  const e = Math.min(x.exp, y.exp);
  const p = x.mant << BigInt(x.exp - e);
  const q = y.mant << BigInt(y.exp - e);
  const s = (x.neg ? -p : p) + (y.neg ? -q : q);
  if (s === 0n) return zero();
  return roundExact(s < 0n, s < 0n ? -s : s, 1n, e);
}

export const subtract = (x, y) => add(x, negate(y));

export function multiply(x, y) {
  const neg = x.neg !== y.neg;
  if (x.inf || y.inf) {
    if (isZero(x) || isZero(y)) throw new RealFault('EInvalidOp');
    return infinity(neg);
  }
  if (x.mant === 0n || y.mant === 0n) return zero(neg);
  return roundExact(neg, x.mant * y.mant, 1n, x.exp + y.exp);
}

export function divide(x, y) {
  const neg = x.neg !== y.neg;
  if (x.inf) {
    if (y.inf) throw new RealFault('EInvalidOp');
    return infinity(neg);
  }
  if (y.inf) return zero(neg);
  if (y.mant === 0n) throw new RealFault(x.mant === 0n ? 'EInvalidOp' : 'EZeroDivide');
  if (x.mant === 0n) return zero(neg);
  return roundExact(neg, x.mant, y.mant, x.exp - y.exp);
}

// The correctly rounded 80-bit value of 10^k, k >= 0.
const powers = new Map();
function powerOfTen(k) {
  let power = powers.get(k);
  if (power === undefined) {
    power = roundExact(false, 10n ** BigInt(k), 1n, 0);
    powers.set(k, power);
  }
  return power;
}

// v multiplied (n > 0) or divided (n < 0) by 10^|n| in up to three rounded
// operations: by 10^(|n| mod 32), 10^(32 ((|n| div 32) mod 16)), 10^(512 (|n| div 512)).
export function scaleByPowerOfTen(v, n) {
  if (isZero(v)) return v;
  if (n >= 5120) return infinity(false);
  if (n <= -5120) return zero(false);
  const k = Math.abs(n);
  const operation = n > 0 ? multiply : divide;
  v = operation(v, powerOfTen(k % 32));
  if (Math.floor(k / 32) % 16 !== 0) v = operation(v, powerOfTen(32 * (Math.floor(k / 32) % 16)));
  if (k >= 512) v = operation(v, powerOfTen(512 * Math.floor(k / 512)));
  return v;
}

const kTen = fromInteger(10);
const kDigits = Array.from({ length: 10 }, (_, d) => fromInteger(d));
const isDigit = (c) => c >= 0x30 && c <= 0x39;
const kInt32Min = -2147483648;
const kInt32Max = 2147483647;

// The value of a real token (an array of bytes), or null when it is not one
// (the program's "Invalid numeric input").  Overflow while it is read
// throws, as in the program.
export function parseReal(token) {
  const n = token.length;
  let i = 0;
  let neg = false;
  if (n > 0 && (token[0] === 0x2b || token[0] === 0x2d)) {
    neg = token[0] === 0x2d;
    i = 1;
  }
  if (i === n) return null;
  const digits = [];
  let fractionDigits = 0;
  for (; i < n && isDigit(token[i]); ++i) digits.push(token[i] - 0x30);
  if (i < n && token[i] === 0x2e) {
    for (++i; i < n && isDigit(token[i]); ++i, ++fractionDigits) digits.push(token[i] - 0x30);
  }
  let exponent = 0;
  if (i < n && (token[i] === 0x45 || token[i] === 0x65)) {
    let negative = false;
    if (++i < n && (token[i] === 0x2b || token[i] === 0x2d)) negative = token[i++] === 0x2d;
    const start = i;
    for (; i < n && isDigit(token[i]); ++i) exponent = Math.min(exponent * 10 + token[i] - 0x30, 1e12);
    if (i === start) return null;
    exponent = negative ? Math.max(-exponent, kInt32Min) : Math.min(exponent, kInt32Max);
  }
  if (i !== n) return null;
  let v = zero();
  for (const d of digits) v = add(multiply(v, kTen), kDigits[d]);
  v = scaleByPowerOfTen(v, exponent - fractionDigits);
  return neg ? negate(v) : v;
}

const isHexDigit = (c) => isDigit(c) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);

// The value of an integer token (an array of bytes), or null when it is not
// one: decimal within 32 bits, or up to 8 hexadecimal digits after $, x, X,
// 0x or 0X, taken as a 32-bit two's-complement pattern.
export function parseInteger(token) {
  let i = 0;
  let neg = false;
  if (token[0] === 0x2b || token[0] === 0x2d) {
    neg = token[0] === 0x2d;
    i = 1;
  }
  let hexStart = -1;
  if (token[i] === 0x24 || token[i] === 0x78 || token[i] === 0x58) hexStart = i + 1;
  else if (token[i] === 0x30 && (token[i + 1] === 0x78 || token[i + 1] === 0x58)) hexStart = i + 2;
  if (hexStart >= 0) {
    const hex = Array.from(token.slice(hexStart));
    if (hex.length === 0 || !hex.every(isHexDigit)) return null;
    const text = String.fromCharCode(...hex).replace(/^0+/, '');
    if (text.length > 8) return null;
    let value = BigInt('0x0' + text);
    if (neg) value = -value;
    return Number(BigInt.asIntN(32, value));
  }
  const rest = Array.from(token.slice(i));
  if (rest.length === 0 || !rest.every(isDigit)) return null;
  const value = BigInt(String.fromCharCode(...rest)) * (neg ? -1n : 1n);
  return value < BigInt(kInt32Min) || value > BigInt(kInt32Max) ? null : Number(value);
}

const floorDivide = (a, b) => {  // b > 0
  const q = a / b;
  return a % b !== 0n && a < 0n ? q - 1n : q;
};

// The value n * 2^q as a real (n a BigInt).
const fromScaled = (n, q) => (n === 0n ? zero() : { neg: n < 0n, inf: false, mant: n < 0n ? -n : n, exp: q });

// After x = x + h: how many more of the `steps` additions of h may be made
// at once, and where they lead.  While x + h stays in x's binade (in the
// denormals' range, below the first normal binade's top), each addition adds
// the same multiple of x's quantum: h rounded to that quantum (when h is
// half a quantum off, the even neighbour, which keeps x even).
function jump(x, h, steps) {
  if (x.mant === 0n) return { x, used: 0 };
  const binade = binaryExponent(x);
  const q = Math.max(binade, kMinNormalExponent) - (kSignificandBits - 1);
  const xq = (x.neg ? -x.mant : x.mant) << BigInt(x.exp - q);  // x / 2^q
  // h / 2^q = hn / 2^t
  const t = Math.max(0, q - h.exp);
  const hn = (h.neg ? -h.mant : h.mant) << BigInt(Math.max(0, h.exp - q));
  const unit = 1n << BigInt(t);
  let increment;
  const below = floorDivide(hn, unit);
  if (2n * (hn - below * unit) === unit) {
    if ((xq & 1n) === 1n) return { x, used: 0 };
    increment = (below & 1n) === 0n ? below : below + 1n;
  } else {
    increment = floorDivide(2n * hn + unit, 2n * unit);
  }
  if (increment === 0n) return { x, used: steps };  // x + h is x from now on
  // The exact sums x_i + h, in units of 2^(q - t), must stay within [low, high].
  const top = (1n << 64n) * unit - 1n;
  const sum = (xq << BigInt(t)) + hn;
  let low = -top;
  let high = top;
  if (binade > kMinNormalExponent) {
    const bottom = (1n << 63n) * unit;
    if (sum > 0n) low = bottom; else high = -bottom;
  }
  if (sum < low || sum > high) return { x, used: 0 };
  const slope = increment * unit;
  const room = slope > 0n ? floorDivide(high - sum, slope) + 1n : floorDivide(sum - low, -slope) + 1n;
  const used = room < BigInt(steps) ? Number(room) : steps;
  return { x: fromScaled(xq + BigInt(used) * increment, q), used };
}

// x after `steps` additions of h, as the march advances its abscissa
// (never a + i h): thousands of millions of steps in a few hundred
// additions.  Throws a RealFault where the additions would.
export function advance(x, h, steps) {
  let left = steps;
  while (left > 0) {
    const next = add(x, h);
    --left;
    // An infinity, or a step of 0, gives the same sum from now on.
    if (next.inf || h.inf || h.mant === 0n) return next;
    const jumped = jump(next, h, left);
    x = jumped.x;
    left -= jumped.used;
  }
  return x;
}

// A value as a JavaScript number (the nearest double; +-Infinity beyond).
export function toNumber(x) {
  if (x.inf) return x.neg ? -Infinity : Infinity;
  if (x.mant === 0n) return x.neg ? -0 : 0;
  // In two factors, so that neither overflows nor underflows on the way.
  const value = Number(x.mant) * 2 ** Math.floor(x.exp / 2) * 2 ** Math.ceil(x.exp / 2);
  return x.neg ? -value : value;
}
