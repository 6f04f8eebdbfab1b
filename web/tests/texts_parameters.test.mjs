// The page's texts that take parameters (web/texts.js), in both languages:
// each shows every value it is given, in the order the sentence names
// them; counts of rows and steps in the notation of the language asked for
// (a comma between thousands in English, a space in Russian); a series of
// m named whole up to six values and by its ends beyond; one table or
// many; the orders' summary of a method, each of its clauses where its
// numbers call for it and only there.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseLanguage, kTexts, text } from '../texts.js';

const kLanguages = ['en', 'ru'];

// Where each of `values` stands in `sentence`, in order: each is found
// after the one before it.
function expectInOrder(sentence, values, which) {
  let from = 0;
  for (const value of values) {
    const at = sentence.indexOf(String(value), from);
    assert.ok(at >= 0, `${which}: ${JSON.stringify(String(value))} after position ${from} in ${JSON.stringify(sentence)}`);
    from = at + String(value).length;
  }
}

// {key, its parameters, the values it shows in that order}.  The values
// are chosen apart, so that one put in another's place shows.
const kCases = [
  ['linkCopied', ['http://h/#a=7'], ['http://h/#a=7']],
  ['linkShown', ['http://h/#a=7'], ['http://h/#a=7']],
  ['csvPreparing', [37], ['37%']],
  ['csvSaved', [4097], ['4097']],
  ['csvSavedCut', [70003, 1201, 65999], ['70003', '1201', '65999']],
  ['csvCut', [1201, 65999], ['1201', '65999']],
  ['ordersBadDoublings', [30], ['0', '30']],
  ['ordersTooMany', [29, 5], ['29', 'm = 5', '2147483647']],
  ['ordersStopped', [{ m: 64, k: 4, n: 17 }], ['m = 64', '4', '17']],
  ['ordersFailed', [{ m: 96, k: 3, n: 5, status: 1 }], ['1', 'm = 96', '3', '5']],
  ['ordersCrashed', ['RuntimeError: unreachable'], ['RuntimeError: unreachable']],
  ['ordersSlope', [4], ['4']],
  ['ordersCaption', [{ b: '2.5', exact: '518.0128' }], ['b = 2.5', '(y(b) = 518.0128)']],
  ['ordersOpenLabel', [256], ['m = 256']],
  ['transcriptCut', [123457], ['123457']],
  ['waiting', ['y0 = y(a) = '], ['y0 = y(a) =']],
  ['endedNormally', [0], ['0']],
  ['endedWithError', [1], ['1']],
  ['interrupted', [130], ['130']],
  ['crashedDetail', ['RuntimeError: unreachable'], ['RuntimeError: unreachable']],
  ['plotLabel', ['1,025'], ['1,025']],
  ['axisOffset', ['0.5'], ['a = 0.5']],
  ['scaled', ['y', -12], ['y', '×10⁻¹²']],
  ['errorsCaption', [{ x: '3.75', steps: 6, m: 9, language: 'en' }], ['x = 3.75', '6', '9']],
  ['errorsStopped', [{ x: '3.75', steps: 6, m: 9, language: 'en' }], ['x = 3.75', '6', '9']],
  ['errorsFailed', [{ x: '3.75', steps: 6, m: 9, language: 'en' }], ['x = 3.75', '6', '9']],
  ['errorsSoFar', [{ x: '3.75', steps: 6, m: 9, language: 'en' }], ['x = 3.75', '6', '9']],
];

test('each text that takes parameters shows every one of them, in the sentence\u2019s order, in both languages', () => {
  for (const language of kLanguages) {
    for (const [key, parameters, shown] of kCases) {
      const sentence = text(language, key, ...parameters);
      assert.equal(typeof sentence, 'string', `${language}, ${key}`);
      expectInOrder(sentence, shown, `${language}, ${key}`);
      // More than the values: the words around them.
      assert.ok(sentence.length > shown.join('').length + 3 || key === 'scaled', `${language}, ${key}: ${sentence}`);
    }
    // The failure before any table names no m, only the exit status.
    const early = text(language, 'ordersFailed', { m: null, k: 0, n: 5, status: 1 });
    assert.ok(!early.includes('m =') && !early.includes('null') && early.includes('1'), `${language}: ${early}`);
    // The caption without y(b) says nothing of it.
    const caption = text(language, 'ordersCaption', { b: '2.5', exact: undefined });
    assert.match(caption, language === 'ru' ? /b = 2\.5 и наблюдаемые порядки$/ : /b = 2\.5 and the observed orders$/, caption);
    // A prompt, or none.
    const bare = text(language, 'waiting', '');
    assert.ok(bare.length > 10 && !/[«“]/.test(bare), `${language}: ${bare}`);
  }
  // Every function text of both languages is covered here or by the orders'
  // own tests.
  const covered = new Set([...kCases.map(([key]) => key), 'ordersRunning', 'ordersDone', 'ordersSummary']);
  for (const language of kLanguages) {
    for (const [key, entry] of Object.entries(kTexts[language])) {
      if (typeof entry === 'function') assert.ok(covered.has(key), `${language}: ${key} has no case`);
    }
  }
});

// A count as each language writes it: groups of three digits, a comma
// between them in English, a space (U+0020, U+00A0 or U+202F) in Russian.
const grouped = (digits, language) => {
  const groups = [];
  for (let end = digits.length; end > 0; end -= 3) groups.unshift(digits.slice(Math.max(0, end - 3), end));
  return new RegExp(groups.join(language === 'ru' ? '[ \u00a0\u202f]' : ','));
};

test('counts of rows and steps in the notation of the language asked for', () => {
  for (const textLanguage of kLanguages) {
    for (const language of kLanguages) {
      const which = `${textLanguage} text, ${language} notation`;
      const counts = [65536, 131072];
      for (const key of ['ordersRunning', 'ordersDone']) {
        const sentence = text(textLanguage, key, { counts, rows: 196610, language });
        assert.match(sentence, grouped('196610', language), `${which}, ${key}: ${sentence}`);
        assert.doesNotMatch(sentence, /196610/, `${which}, ${key}: ${sentence}`);
      }
      for (const key of ['errorsCaption', 'errorsStopped', 'errorsFailed', 'errorsSoFar']) {
        const sentence = text(textLanguage, key, { x: '0.5', steps: 1048575, m: 2000000, language });
        assert.match(sentence, grouped('1048575', language), `${which}, ${key}: ${sentence}`);
        assert.match(sentence, grouped('2000000', language), `${which}, ${key}: ${sentence}`);
      }
      // Small counts have no separator at all.
      assert.match(text(textLanguage, 'ordersDone', { counts, rows: 129, language }), /\b129\b/, which);
    }
  }
});

test('the series of m while the orders run: whole up to six values, by its ends beyond; one table or many', () => {
  const series = (count) => Array.from({ length: count }, (_, k) => 3 * 2 ** k);
  for (const [language, and] of [['en', ' and '], ['ru', ' и ']]) {
    const running = (count) => text(language, 'ordersRunning', { counts: series(count), rows: 1, language });
    assert.ok(running(6).includes(`m = 3, 6, 12, 24, 48${and}96`), running(6));
    assert.ok(running(7).includes('m = 3, 6, …, 192'), running(7));
    assert.ok(!running(7).includes('96'), running(7));
    // A single m is named alone.
    assert.match(running(1), /m = 3[^,\d]/, running(1));
    assert.ok(!running(1).includes(and), running(1));
    assert.ok(running(2).includes(`m = 3${and}6`), running(2));
  }
  const en = (key, count) => text('en', key, { counts: series(count), rows: 1, language: 'en' });
  for (const key of ['ordersRunning', 'ordersDone']) {
    assert.match(en(key, 1), /\b1 table\b/, en(key, 1));
    assert.match(en(key, 2), /\b2 tables\b/, en(key, 2));
  }
  // The Russian sentence counts its tables as a number after the word.
  assert.match(text('ru', 'ordersDone', { counts: series(3), rows: 1, language: 'ru' }), /таблиц 3\b/);
});

test('the language from a browser\u2019s tag whatever its case; a kept choice only of the page\u2019s languages', () => {
  assert.equal(chooseLanguage(['RU-ru']), 'ru');
  assert.equal(chooseLanguage(['En-GB', 'ru']), 'en');
  assert.equal(chooseLanguage(undefined), 'en');
  assert.equal(chooseLanguage(['de'], 'ru'), 'ru');
  assert.equal(chooseLanguage(['ru'], 'de'), 'ru');
});

// {summary, what the sentence says in each language, what it must not}
const kSummaries = [
  [{ expected: 2, last: { text: '1.998', from: 64, to: 128, reached: true }, below: [], unmeasured: [], single: false },
    { en: ['1.998 from m = 64 to 128, near its own order 2'], ru: ['1.998 от m = 64 к 128, близко к порядку метода 2'] },
    { en: ['not yet', 'below', 'cannot'], ru: ['ещё не', 'ниже', 'нельзя'] }],
  [{ expected: 4, last: { text: '3.1', from: 8, to: 16, reached: false }, below: [32], unmeasured: [], single: false },
    { en: ['not yet near its own order 4', 'at m = 32 its error is below', 'so the table cannot show its order come near 4'],
      ru: ['ещё не близко к порядку метода 4', 'при m = 32 погрешность ниже', 'и таблица не покажет, как порядок подходит к 4'] },
    { en: ['measured'], ru: ['измерить'] }],
  [{ expected: 4, last: { text: '3.95', from: 8, to: 16, reached: true }, below: [32], unmeasured: [], single: false },
    { en: ['at m = 32 its error is below'], ru: ['при m = 32 погрешность ниже'] },
    { en: ['not yet', 'cannot show'], ru: ['ещё не', 'не покажет'] }],
  [{ expected: 1, last: null, below: [], unmeasured: [2, 4], single: false },
    { en: ['no order can be observed', 'at m = 2 and 4 its error cannot be measured'],
      ru: ['порядок не наблюдается', 'при m = 2 и 4 погрешность нельзя измерить'] },
    { en: ['single', 'below'], ru: ['одному', 'ниже'] }],
  [{ expected: 1, last: null, below: [8], unmeasured: [], single: true },
    { en: ['no order from a single m', 'at m = 8 its error is below', 'cannot show its order come near 1'],
      ru: ['по одному m порядка нет', 'при m = 8 погрешность ниже', 'не покажет, как порядок подходит к 1'] },
    { en: ['can be observed', 'measured'], ru: ['не наблюдается', 'измерить'] }],
];

test('the orders\u2019 summary of a method says what its numbers show, and nothing it does not, in both languages', () => {
  for (const [summary, says, not] of kSummaries) {
    for (const language of kLanguages) {
      const sentence = text(language, 'ordersSummary', { name: 'N', summary });
      assert.ok(sentence.startsWith('N: '), sentence);
      for (const part of says[language]) assert.ok(sentence.includes(part), `${language}: ${JSON.stringify(part)} in ${sentence}`);
      for (const part of not[language]) assert.ok(!sentence.includes(part), `${language}: no ${JSON.stringify(part)} in ${sentence}`);
    }
  }
});

// A paragraph of the page says the same in both languages: the Russian
// text runs about as long as the English (a tenth or a fifth longer here),
// so that a part of either one left out shows.
test('each paragraph is about as long in Russian as in English: no part of either is left out', () => {
  for (const [key, english] of Object.entries(kTexts.en)) {
    if (typeof english !== 'string' || english.length < 120) continue;
    const ratio = kTexts.ru[key].length / english.length;
    assert.ok(ratio > 0.9 && ratio < 1.4, `${key}: ${kTexts.ru[key].length} characters in Russian, ${english.length} in English`);
  }
});
