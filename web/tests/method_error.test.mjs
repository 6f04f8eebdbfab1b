// A method's error where there is none to measure: a cell that is +Inf or
// -Inf, or no exact value, or an infinite one.  It is not measured, has no
// value, limit or text, and is never marked below what the table shows.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cellDecimal } from '../exact.js';
import { methodError } from '../orders.js';

const kUnmeasured = { measured: false, value: null, limit: null, below: false, text: null };

test('an error that cannot be measured is not marked, nor given a number', () => {
  const exact = cellDecimal('1.648721');
  for (const [cell, exactValue] of [
    ['+Inf', exact], ['-Inf', exact], ['  +Inf', exact],
    ['1.000000', null], ['1.000000', { infinite: true, neg: false }], ['-2.500000', { infinite: true, neg: true }],
  ]) {
    assert.deepEqual(methodError(cell, exactValue), kUnmeasured, `${cell} against ${exactValue === null ? null : exactValue.infinite ? "an infinite exact value" : "1.648721"}`);
  }
  // Beside them, one that is: 1.648721 against itself, 0, below the table.
  assert.deepEqual({ ...methodError('1.648721', exact), value: null, limit: null },
    { measured: true, value: null, limit: null, below: true, text: '0.000e+00*' });
});
