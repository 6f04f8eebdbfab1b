// odecompare-study's report for a problem, run by the tests themselves and
// read into its numbers: the reference for the page's orders.
//
//   ODECOMPARE_STUDY=build/odecompare-study (the default)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const study = path.resolve(process.env.ODECOMPARE_STUDY ?? 'build/odecompare-study');

const kMethods = { en: ['Euler', 'Euler-Cauchy', 'Runge-Kutta'], ru: ['Эйлер', 'Эйлер-Коши', 'Рунге-Кутта'] };

// The report of `odecompare-study --no-plot --doublings K A B Y0 M` in
// English (C.UTF-8) or Russian (ru_RU.UTF-8): {text, exact (y(b) as
// printed), rows: [{m, h, errors: [text x 3], orders: [text x 3]}],
// summaries: [{order, from, to, near, below: [m...], unmeasured: [m...],
// none (no order at all)} x 3]}.
export function studyReport({ a, b, y0, m, doublings }, language = 'en') {
  assert.ok(fs.existsSync(study), `no companion at ${study}: ODECOMPARE_STUDY names it`);
  const locale = language === 'ru' ? 'ru_RU.UTF-8' : 'C.UTF-8';
  const result = spawnSync(study, ['--no-plot', '--doublings', String(doublings), '--', a, b, y0, String(m)], {
    env: { ...process.env, LC_ALL: locale, LANG: locale, LANGUAGE: '' }, encoding: 'utf8',
  });
  assert.equal(result.status, 0, `odecompare-study: ${result.stderr}`);
  const text = result.stdout;
  const lines = text.split('\n');
  const exact = /y\(b\) = (\S+)$/.exec(lines[1])?.[1];
  assert.ok(exact, `y(b) in ${lines[1]}`);
  // The table: after the line of titles, up to the first blank line.
  const titles = lines.findIndex((line) => /^\s*m\s+h\s/.test(line));
  assert.ok(titles > 0, text);
  const rows = [];
  for (let i = titles + 1; lines[i].trim() !== ''; ++i) {
    const words = lines[i].trim().split(/\s+/);
    if (rows.length === 0) {
      assert.equal(words.length, 5, lines[i]);
      rows.push({ m: Number(words[0]), h: words[1], errors: words.slice(2), orders: ['', '', ''] });
    } else {
      assert.equal(words.length, 8, lines[i]);
      rows.push({ m: Number(words[0]), h: words[1], errors: [words[2], words[4], words[6]], orders: [words[3], words[5], words[7]] });
    }
  }
  // Each method's summary: from its name to the next one's (or the last note).
  const names = kMethods[language];
  const start = lines.findIndex((line, i) => i > titles && line.startsWith(`  ${names[0]}:`));
  const summaries = names.map((name, k) => {
    const from = lines.findIndex((line, i) => i >= start && line.startsWith(`  ${name}:`));
    let to = from + 1;
    while (to < lines.length && /^ {4,}/.test(lines[to])) ++to;
    const block = lines.slice(from, to).join(' ').replace(/\s+/g, ' ');
    const order = /:\s+(-?[\d.]+|-?inf) (?:from|от) m = (\d+) (?:to|к) (\d+), (not yet near|near|ещё не близко к|близко к)/.exec(block);
    const list = (pattern) => {
      const found = pattern.exec(block);
      return found ? found[1].replace(/ (and|и) /, ', ').split(', ').map(Number) : [];
    };
    return {
      block,
      order: order?.[1] ?? null,
      from: order ? Number(order[2]) : null,
      to: order ? Number(order[3]) : null,
      near: order ? !/not yet|ещё не/.test(order[4]) : null,
      below: list(/(?:at|при) m = ([\d, и and]+?) (?:its error is below|его ошибка ниже)/),
      unmeasured: list(/(?:at|при) m = ([\d, и and]+?) (?:its error cannot|его ошибку нельзя)/),
      method: k,
    };
  });
  return { text, exact, rows, summaries };
}

// The answers the companion gives odecompare for the same study, Y between
// the problems.
export function studyAnswers({ a, b, y0, m, doublings }) {
  const counts = Array.from({ length: doublings + 1 }, (_, k) => m * 2 ** k);
  return { counts, input: counts.map((count) => `${a}\n${b}\n${y0}\n${count}\n`).join('Y\n') + 'N\n' };
}
