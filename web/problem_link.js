// Links that open a problem: the page's address ends in
//   #a=0&b=1&y0=1&m=4              the terminal types these answers
//   #a=0&b=2&y0=1000&m=8&doublings=6   the orders view runs this study
// Each value is one answer, given to the program as a typed one is, and
// only as text: the program's own reading judges it.  A value is decoded
// from its %-escapes (a malformed escape stays as it is; "+" is a plus, not
// a blank); line ends in it are dropped, as the answer field drops them.
// The first of two equal keys counts; other keys mean nothing.

export const kAnswerKeys = ['a', 'b', 'y0', 'm'];

function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// The problem in a location's hash: {answers: the values of a, b, y0, m in
// that order, up to the first that is missing, values: every one given by
// key, doublings: its value or null}, or null when the hash names none.
export function readLink(hash) {
  const values = {};
  for (const part of hash.replace(/^#/, '').split('&')) {
    const at = part.indexOf('=');
    if (at < 0) continue;
    const key = decoded(part.slice(0, at));
    if ((kAnswerKeys.includes(key) || key === 'doublings') && !(key in values)) {
      values[key] = decoded(part.slice(at + 1)).replace(/[\r\n]/g, '');
    }
  }
  if (Object.keys(values).length === 0) return null;
  const answers = [];
  for (const key of kAnswerKeys) {
    if (!(key in values)) break;
    answers.push(values[key]);
  }
  return { answers, values, doublings: values.doublings ?? null };
}

// The link of a problem ({a, b, y0, m} as texts, doublings for a study) on
// the page at `address` (its hash is replaced).
export function makeLink(address, problem, doublings = null) {
  const base = address.replace(/#.*$/, '');
  const parts = kAnswerKeys.map((key) => `${key}=${encodeURIComponent(problem[key])}`);
  if (doublings !== null) parts.push(`doublings=${encodeURIComponent(doublings)}`);
  return `${base}#${parts.join('&')}`;
}
