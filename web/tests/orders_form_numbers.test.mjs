// The number of doublings as the orders' form takes it (studyRequest): a
// whole number of one or two digits with blanks around it, up to 30; a
// field with anything else in it before, after or between its digits is
// refused with the message that says what K is.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { studyRequest } from '../orders_view.js';

const texts = { a: '0', b: '1', y0: '1', m: '1' };

test('the doublings K: digits with blanks around them are taken, anything else beside or between them is refused', () => {
  for (const [doublings, count] of [[' 3 ', 4], ['3 ', 4], ['\t2', 3], ['03', 4], ['0', 1], ['30', 31]]) {
    const request = studyRequest(texts, doublings);
    assert.equal(request.invalid, undefined, JSON.stringify(doublings));
    assert.equal(request.counts.length, count, JSON.stringify(doublings));
  }
  for (const doublings of ['x3', '3x', '3 3', '1.5', '+3', '3e1', '0x3', '100']) {
    assert.deepEqual(studyRequest(texts, doublings).invalid, ['ordersBadDoublings', 30], JSON.stringify(doublings));
  }
});
