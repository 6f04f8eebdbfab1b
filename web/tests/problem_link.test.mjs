// The problem's links: what a part of a hash without "=" means (nothing),
// a hash given with its "#" or without it, and the doublings' value in a
// made link escaped as the answers' are, so that the link reads back as
// it was made.
//
//   node --test web/tests/
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { makeLink, readLink } from '../problem_link.js';

test('a part of a hash without "=" gives no answer, whatever it begins with', () => {
  // {hash, the values read}
  for (const [hash, values] of [
    ['#ab&b=1', { b: '1' }], ['#m4&a=2', { a: '2' }], ['#y0x&doublings5&a=1', { a: '1' }],
    ['a=1#2', { a: '1#2' }], ['#a=1#2&b=3', { a: '1#2', b: '3' }],
  ]) {
    assert.deepEqual(readLink(hash).values, values, hash);
  }
  for (const hash of ['#ab', '#mm', '#doublingsX']) assert.equal(readLink(hash), null, hash);
});

test('the doublings in a link are escaped as the answers are, and read back as they were given', () => {
  const problem = { a: '0', b: '1', y0: '1', m: '4' };
  for (const [doublings, text] of [['3&m=9', '3%26m%3D9'], ['1 0', '1%200'], ['#2', '%232'], ['+5', '%2B5']]) {
    const link = makeLink('http://h/p', problem, doublings);
    assert.equal(link, `http://h/p#a=0&b=1&y0=1&m=4&doublings=${text}`, doublings);
    assert.deepEqual(readLink(new URL(link).hash), { answers: ['0', '1', '1', '4'], values: { ...problem, doublings }, doublings }, doublings);
  }
});
