// Exact decimal values in the C library's notations, as odecompare-study
// prints its numbers: %.Ne (1.127e-05), %.Ng (0.015625, 1.52588e-05), so
// that the page's numbers are the companion's to its last digit.
//
// A decimal value is {neg, digits, exp10}: (-1)^neg * digits * 10^exp10 with
// BigInt digits >= 0 and exp10 (web/exact.js makes them).  The C library
// rounds the exact value to nearest, ties to even; so does this.

const digitCount = (n) => (n === 0n ? 0 : n.toString().length);

// The exact decimal value of a finite real80.js value (mant * 2^exp).
export function decimalOfReal(v) {
  if (v.exp >= 0) return { neg: v.neg, digits: v.mant << BigInt(v.exp), exp10: 0n };
  // mant / 2^k = mant * 5^k / 10^k
  const k = BigInt(-v.exp);
  return { neg: v.neg, digits: v.mant * 5n ** k, exp10: -k };
}

// v rounded to n significant digits: digits has exactly n digits (or is 0).
export function roundSignificant(v, n) {
  if (v.digits === 0n) return { neg: v.neg, digits: 0n, exp10: 0n };
  const count = digitCount(v.digits);
  if (count <= n) return { neg: v.neg, digits: v.digits * 10n ** BigInt(n - count), exp10: v.exp10 - BigInt(n - count) };
  const cut = 10n ** BigInt(count - n);
  let digits = v.digits / cut;
  const rest = v.digits % cut;
  const half = cut / 2n;
  if (rest > half || (rest === half && (digits & 1n) === 1n)) digits += 1n;
  let exp10 = v.exp10 + BigInt(count - n);
  if (digits === 10n ** BigInt(n)) {
    digits /= 10n;
    exp10 += 1n;
  }
  return { neg: v.neg, digits, exp10 };
}

const exponentText = (x) => `e${x < 0n ? '-' : '+'}${(x < 0n ? -x : x).toString().padStart(2, '0')}`;

// printf's %.<decimals>e.
export function eText(v, decimals) {
  const rounded = roundSignificant(v, decimals + 1);
  const sign = v.neg ? '-' : '';
  if (rounded.digits === 0n) return `${sign}${decimals > 0 ? '0.' + '0'.repeat(decimals) : '0'}e+00`;
  const text = rounded.digits.toString();
  const exponent = rounded.exp10 + BigInt(decimals);
  return `${sign}${text[0]}${decimals > 0 ? '.' + text.slice(1) : ''}${exponentText(exponent)}`;
}

// printf's %.<precision>g: that many significant digits, trailing zeros
// dropped, in exponent form where the exponent is below -4 or not below
// the precision.
export function gText(v, precision) {
  const p = Math.max(precision, 1);
  const sign = v.neg ? '-' : '';
  const rounded = roundSignificant(v, p);
  if (rounded.digits === 0n) return `${sign}0`;
  const text = rounded.digits.toString();
  const exponent = rounded.exp10 + BigInt(p - 1);
  if (exponent < -4n || exponent >= BigInt(p)) {
    const fraction = text.slice(1).replace(/0+$/, '');
    return `${sign}${text[0]}${fraction ? '.' + fraction : ''}${exponentText(exponent)}`;
  }
  const decimals = Number(-rounded.exp10);
  if (decimals <= 0) return sign + text + '0'.repeat(-decimals);
  const padded = text.padStart(decimals + 1, '0');
  const fraction = padded.slice(-decimals).replace(/0+$/, '');
  return `${sign}${padded.slice(0, -decimals)}${fraction ? '.' + fraction : ''}`;
}

// The natural logarithm of |v| (v other than 0), as a double.
export function lnOf(v) {
  const count = digitCount(v.digits);
  const kept = Math.min(count, 17);
  const lead = Number(count > kept ? v.digits / 10n ** BigInt(count - kept) : v.digits);
  return Math.log(lead) + Number(v.exp10 + BigInt(count - kept)) * Math.LN10;
}

// -1, 0 or 1 as |p| is below, equal to or above |q|.
export function compareMagnitude(p, q) {
  if (p.digits === 0n || q.digits === 0n) return p.digits === q.digits ? 0 : p.digits === 0n ? -1 : 1;
  const mp = BigInt(digitCount(p.digits)) + p.exp10;
  const mq = BigInt(digitCount(q.digits)) + q.exp10;
  if (mp !== mq) return mp < mq ? -1 : 1;
  const low = p.exp10 < q.exp10 ? p.exp10 : q.exp10;
  const a = p.digits * 10n ** (p.exp10 - low);
  const b = q.digits * 10n ** (q.exp10 - low);
  return a === b ? 0 : a < b ? -1 : 1;
}
