// The page in a real browser (web/tests/browser_support.mjs), on its
// paragraphs of text (the introduction, the keys, the plot's and the
// orders' notes) in English and in Russian: each is whole, a sentence or
// more that starts with a capital letter and ends with a full stop, in the
// letters of its language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useSiteInBrowser, waitForAnswer } from './browser_support.mjs';

const session = useSiteInBrowser();

test('the page\u2019s paragraphs in English and in Russian: whole sentences, in their language\u2019s letters', async () => {
  for (const [locale, capital, letters] of [['en-US', /^[A-Z]/, /[a-z]/g], ['ru-RU', /^[А-ЯЁ]/, /[а-яё]/g]]) {
    const page = await openPage(session.browser, session.address, { locale });
    await waitForAnswer(page);
    const paragraphs = await page.locator('p[data-text]').evaluateAll((elements) =>
      elements.map((element) => ({ key: element.dataset.text, text: element.textContent.replace(/\s+/g, ' ').trim() })));
    assert.ok(paragraphs.length >= 4, `${locale}: ${paragraphs.length} paragraphs`);
    for (const { key, text } of paragraphs) {
      assert.match(text, capital, `${locale}, ${key}: ${text}`);
      assert.match(text, /\.$/, `${locale}, ${key}: ${text}`);
      // Most of its letters are of its language (formulas and names aside).
      const own = (text.match(letters) ?? []).length;
      const all = (text.match(/\p{L}/gu) ?? []).length;
      assert.ok(own > all * 0.7, `${locale}, ${key}: ${own} of ${all} letters: ${text}`);
    }
    await page.close();
  }
});
