// Every text of the page, in Russian and in English; the program's own
// dialogue (in Russian) is the program's and is not here.  A text is a
// string, or a function of its parameters.  The page's language is the
// first of the browser's languages that is one of these, English when none
// is; the student may switch, and the choice is kept.

const number = (language, value) => new Intl.NumberFormat(language === 'ru' ? 'ru-RU' : 'en-US').format(value);

export const kTexts = {
  en: {
    title: 'odecompare: Euler, Euler–Cauchy and Runge–Kutta side by side',
    otherLanguage: 'Русский',
    otherLanguageCode: 'ru',
    intro: 'Solves y′ = x·y, y(a) = y0 on a uniform grid of m steps by Euler’s method, the Euler–Cauchy method ' +
      'and the classical Runge–Kutta method side by side, with 80-bit reals: the same dialogue (in Russian) and the ' +
      'same digits as the console program. Answer a, b, y0 and m; Y at the end starts another problem.',
    programRegion: 'The program',
    terminalLabel: 'The program’s terminal',
    terminalInput: 'Answer in the terminal; Enter sends it',
    logLabel: 'What the program writes',
    answerLabel: 'Answer',
    enter: 'Enter',
    keypadLabel: 'Characters for the answer',
    stop: 'Stop',
    runAgain: 'Run again',
    saveTranscript: 'Save transcript',
    saveTable: 'Save table (CSV)',
    copyLink: 'Copy link',
    linkCopied: (link) => `Link copied: ${link}`,
    linkShown: (link) => `The link (select and copy it): ${link}`,
    linkNone: 'No problem yet: answer a, b, y0 and m, and the link will hold them.',
    csvPreparing: (percent) => `Preparing the table as CSV… ${percent}%`,
    csvSaved: (rows) => `Saved as CSV: ${rows} rows.`,
    csvSavedCut: (rows, first, last) => `Saved as CSV: ${rows} rows; rows ${first} to ${last} are left out, as the page ` +
      'keeps 64 MiB of the program’s output (the file says so where they would be).',
    csvNone: 'No table yet: the CSV holds the last table.',
    csvCut: (first, last) => `[rows ${first} to ${last} are left out: the page keeps 64 MiB of the program's output]`,
    linkTyping: 'Typing the link’s answers…',
    errorsBelowNote: '* below what the table can show well: less than 100 times half a unit of the cell’s last digit ' +
      '(100 × 5e-7 = 5e-5 for six decimals), so that the cell’s own rounding, up to 5e-7, is 1 % of it or more; ' +
      'such an error gives no observed order.',
    notMeasured: 'n/a',
    ordersHeading: 'The methods’ orders',
    ordersIntro: 'Runs the program for m, 2m, 4m, …, 2^K·m steps (one run, Y between the problems) and shows each ' +
      'method’s error at x = b against the step |h| on log-log axes. The slope is the observed order ' +
      'log2(e(m)/e(2m)), which tends to 1 for Euler’s method, 2 for Euler–Cauchy and 4 for Runge–Kutta until the ' +
      'table’s six decimals can no longer show the error.',
    ordersFields: 'The problem and the doublings',
    ordersDoublings: 'doublings K',
    ordersRun: 'Compute the orders',
    ordersStop: 'Stop',
    ordersTake: 'Take the terminal’s problem',
    ordersSave: 'Save the orders (CSV)',
    ordersTakeNone: 'The terminal has no problem yet.',
    ordersNeedAll: 'Give a, b, y0, m and the number of doublings K.',
    ordersBadDoublings: (most) => `K, the number of doublings, is a whole number from 0 to ${most}.`,
    ordersBadM: 'For the orders m is a whole number of steps, at least 1.',
    ordersTooMany: (k, m) => `${k} doublings of m = ${m} are more steps than the program can count (at most 2147483647).`,
    ordersRunning: ({ counts, rows, language }) =>
      `Running the program for m = ${stepList(counts, 'en', true)}: ${counts.length} ${counts.length === 1 ? 'table' : 'tables'}, ` +
      `${number(language, rows)} rows in all.`,
    ordersDone: ({ counts, rows, language }) => `Done: ${counts.length} ${counts.length === 1 ? 'table' : 'tables'}, ${number(language, rows)} rows.`,
    ordersStopped: ({ m, k, n }) => `Stopped at m = ${m} (table ${k} of ${n}); the tables before it are shown.`,
    ordersFailed: ({ m, k, n, status }) => (m === null ?
      `The program ended with exit status ${status} before its tables; its report is below.` :
      `The program ended with exit status ${status} at m = ${m} (table ${k} of ${n}); its report is below.`),
    ordersCrashed: (message) => `The program stopped unexpectedly: ${message}`,
    ordersProgress: 'Rows computed',
    ordersPlotLabel: 'Errors at x = b against the step |h| on log-log axes, with guides of slopes 1, 2 and 4; ' +
      'the table below gives the numbers.',
    ordersAxisX: 'step |h|',
    ordersAxisY: 'error at x = b',
    ordersSlope: (order) => `slope ${order}`,
    ordersBelowMark: 'below what the table shows',
    ordersLimit: 'the table’s limit, 100 × 5e-7',
    ordersCaption: ({ b, exact }) => `Errors at x = b = ${b}${exact ? ` (y(b) = ${exact})` : ''} and the observed orders`,
    ordersTableRegion: 'The errors and orders (scrolls sideways)',
    ordersError: 'error',
    ordersOrder: 'order',
    ordersTable: 'table',
    ordersOpen: 'Open',
    ordersOpenLabel: (m) => `Open the table of m = ${m} in the terminal`,
    ordersNote: '* below what the table can show well: less than 100 times half a unit of the cell’s last digit ' +
      '(100 × 5e-7 = 5e-5 for six decimals), so that the cell’s own rounding, up to 5e-7, is 1 % of it or more; ' +
      'it gives no order (“-”). ' +
      'The problem is linear: every error is proportional to y0, so a larger y0 lifts small errors above what the ' +
      'table can show.',
    ordersSummaryHeading: 'The last order the table shows, against each method’s own (1, 2 and 4)',
    ordersSummary: ({ name, summary }) => {
      const { expected, last, below, unmeasured, single } = summary;
      let sentence = `${name}: `;
      if (last) {
        sentence += `${last.text} from m = ${last.from} to ${last.to}, ${last.reached ? '' : 'not yet '}near its own order ${expected}`;
      } else {
        sentence += single ? 'no order from a single m (give at least one doubling)' : 'no order can be observed';
      }
      if (below.length > 0) {
        sentence += `; at m = ${stepList(below, 'en')} its error is below what the table can show`;
        if (!last?.reached) sentence += `, so the table cannot show its order come near ${expected}`;
      }
      if (unmeasured.length > 0) sentence += `; at m = ${stepList(unmeasured, 'en')} its error cannot be measured (a value beyond range)`;
      return sentence + '.';
    },
    transcriptCut: (count) => `The transcript is cut here: ${count} bytes of the program's output are left out.`,
    keys: 'In the terminal: Enter sends the line, Backspace takes back a character, Ctrl-C ends the run (or copies ' +
      'the selected text), Ctrl-V pastes, Ctrl-D on an empty line ends the input; Tab or Escape leaves the terminal. ' +
      'A pasted text of several lines sends each line as an answer.',
    starting: 'The program is starting…',
    waiting: (prompt) => (prompt ? `The program waits for an answer to “${prompt}”.` : 'The program waits for an answer.'),
    writing: 'The program is writing its table; Ctrl-C or Stop ends the run.',
    endedNormally: (status) => `The program has ended normally. Exit status ${status}.`,
    endedWithError: (status) => `The program has ended with a run-time error (the report is in red above). Exit status ${status}.`,
    interrupted: (status) => `Ended by Ctrl-C. Exit status ${status}.`,
    crashed: 'The program stopped unexpectedly.',
    crashedDetail: (message) => `The program stopped unexpectedly: ${message}`,
    runAgainHint: '“Run again” starts the program anew.',
    updateReady: 'A new version of the page has been downloaded; it is used the next time the page is opened.',
    updateNow: 'Use it now',
    resultsHeading: 'The last table',
    plotNote: 'Euler’s, the Euler–Cauchy and the Runge–Kutta approximations and the exact solution ' +
      'y0·exp((x² − a²)/2) are drawn here once the program writes a table; below them, each method’s value at the ' +
      'table’s last row and its error.',
    plotLabel: (rows) => `Plot of the last table (${rows} rows): the three methods’ values and the exact solution ` +
      'against x. The table below gives the values and errors at its last row.',
    legendLabel: 'Legend',
    euler: 'Euler',
    eulerCauchy: 'Euler–Cauchy',
    rungeKutta: 'Runge–Kutta',
    exact: 'exact',
    exactRow: 'exact solution',
    axisX: 'x',
    axisOffset: (origin) => `x − a, a = ${origin}`,
    axisStep: 'step',
    axisY: 'y',
    scaled: (label, power) => `${label}, ×10${superscript(power)}`,
    errorsMethod: 'method',
    errorsValue: 'y',
    errorsError: 'error',
    errorsCaption: ({ x, steps, m, language }) =>
      `At the table’s last row: x = ${x}, after ${number(language, steps)} of ${number(language, Math.max(m, 0))} steps.`,
    errorsStopped: ({ x, steps, m, language }) =>
      `At the row where the run was stopped: x = ${x}, after ${number(language, steps)} of ${number(language, m)} steps.`,
    errorsFailed: ({ x, steps, m, language }) =>
      `At the last row before the run-time error: x = ${x}, after ${number(language, steps)} of ${number(language, m)} steps.`,
    errorsSoFar: ({ x, steps, m, language }) =>
      `At the last row so far: x = ${x}, after ${number(language, steps)} of ${number(language, m)} steps.`,
    notComputed: '—',
  },
  ru: {
    title: 'odecompare: методы Эйлера, Эйлера — Коши и Рунге — Кутты рядом',
    otherLanguage: 'English',
    otherLanguageCode: 'en',
    intro: 'Решает задачу Коши y′ = x·y, y(a) = y0 на равномерной сетке из m шагов тремя методами одновременно: ' +
      'методом Эйлера, методом Эйлера — Коши и классическим методом Рунге — Кутты, в 80-битной арифметике. ' +
      'Диалог и цифры — те же, что у консольной программы. Введите a, b, y0 и m; ответ Y в конце начинает новую задачу.',
    programRegion: 'Программа',
    terminalLabel: 'Терминал программы',
    terminalInput: 'Ответ в терминале; Enter отправляет его',
    logLabel: 'Что пишет программа',
    answerLabel: 'Ответ',
    enter: 'Ввод',
    keypadLabel: 'Символы для ответа',
    stop: 'Стоп',
    runAgain: 'Запустить снова',
    saveTranscript: 'Сохранить протокол',
    saveTable: 'Сохранить таблицу (CSV)',
    copyLink: 'Копировать ссылку',
    linkCopied: (link) => `Ссылка скопирована: ${link}`,
    linkShown: (link) => `Ссылка (выделите и скопируйте её): ${link}`,
    linkNone: 'Задачи ещё нет: введите a, b, y0 и m, и ссылка будет их содержать.',
    csvPreparing: (percent) => `Таблица готовится в формате CSV… ${percent}%`,
    csvSaved: (rows) => `Сохранено в CSV: строк ${rows}.`,
    csvSavedCut: (rows, first, last) => `Сохранено в CSV: строк ${rows}; строки с ${first} по ${last} пропущены, ` +
      'так как страница хранит 64 МиБ вывода программы (в файле на их месте есть об этом строка).',
    csvNone: 'Таблицы ещё нет: в CSV сохраняется последняя таблица.',
    csvCut: (first, last) => `[строки с ${first} по ${last} пропущены: страница хранит 64 МиБ вывода программы]`,
    linkTyping: 'Вводятся ответы из ссылки…',
    errorsBelowNote: '* меньше, чем таблица может хорошо показать: меньше 100 половин единицы последнего разряда ' +
      'ячейки (100 × 5e-7 = 5e-5 при шести знаках после точки), так что округление самой ячейки, до 5e-7, составляет ' +
      '1 % погрешности или больше; наблюдаемого порядка такая погрешность не даёт.',
    notMeasured: 'н/д',
    ordersHeading: 'Порядки методов',
    ordersIntro: 'Программа запускается для m, 2m, 4m, …, 2^K·m шагов (один запуск, ответ Y между задачами), и для ' +
      'каждого метода строится погрешность при x = b в зависимости от шага |h| в логарифмическом масштабе по обеим ' +
      'осям. Наклон — наблюдаемый порядок log2(e(m)/e(2m)); он стремится к 1 для метода Эйлера, к 2 для метода ' +
      'Эйлера — Коши и к 4 для метода Рунге — Кутты, пока шесть знаков таблицы ещё позволяют увидеть погрешность.',
    ordersFields: 'Задача и число удвоений',
    ordersDoublings: 'удвоений K',
    ordersRun: 'Вычислить порядки',
    ordersStop: 'Остановить',
    ordersTake: 'Взять задачу из терминала',
    ordersSave: 'Сохранить порядки (CSV)',
    ordersTakeNone: 'В терминале ещё нет задачи.',
    ordersNeedAll: 'Введите a, b, y0, m и число удвоений K.',
    ordersBadDoublings: (most) => `K, число удвоений, — целое число от 0 до ${most}.`,
    ordersBadM: 'Для порядков m — целое число шагов, не меньше 1.',
    ordersTooMany: (k, m) => `${k} удвоений m = ${m} дают больше шагов, чем может сосчитать программа (не больше 2147483647).`,
    ordersRunning: ({ counts, rows, language }) =>
      `Программа считает для m = ${stepList(counts, 'ru', true)}: таблиц ${counts.length}, всего строк ${number(language, rows)}.`,
    ordersDone: ({ counts, rows, language }) => `Готово: таблиц ${counts.length}, строк ${number(language, rows)}.`,
    ordersStopped: ({ m, k, n }) => `Остановлено на m = ${m} (таблица ${k} из ${n}); показаны таблицы до неё.`,
    ordersFailed: ({ m, k, n, status }) => (m === null ?
      `Программа завершилась с кодом ${status} до своих таблиц; её сообщение ниже.` :
      `Программа завершилась с кодом ${status} на m = ${m} (таблица ${k} из ${n}); её сообщение ниже.`),
    ordersCrashed: (message) => `Программа неожиданно остановилась: ${message}`,
    ordersProgress: 'Вычислено строк',
    ordersPlotLabel: 'Погрешность при x = b в зависимости от шага |h| в логарифмическом масштабе, с прямыми наклона ' +
      '1, 2 и 4; числа — в таблице ниже.',
    ordersAxisX: 'шаг |h|',
    ordersAxisY: 'погрешность при x = b',
    ordersSlope: (order) => `наклон ${order}`,
    ordersBelowMark: 'меньше, чем видно в таблице',
    ordersLimit: 'предел таблицы, 100 × 5e-7',
    ordersCaption: ({ b, exact }) => `Погрешности при x = b = ${b}${exact ? ` (y(b) = ${exact})` : ''} и наблюдаемые порядки`,
    ordersTableRegion: 'Погрешности и порядки (прокручивается вбок)',
    ordersError: 'погрешность',
    ordersOrder: 'порядок',
    ordersTable: 'таблица',
    ordersOpen: 'Открыть',
    ordersOpenLabel: (m) => `Открыть таблицу при m = ${m} в терминале`,
    ordersNote: '* меньше, чем таблица может хорошо показать: меньше 100 половин единицы последнего разряда ' +
      'ячейки (100 × 5e-7 = 5e-5 при шести знаках после точки), так что округление самой ячейки, до 5e-7, составляет ' +
      '1 % погрешности или больше; порядка такая погрешность не даёт («-»). Задача линейна: каждая погрешность пропорциональна y0, поэтому при большем y0 ' +
      'малые погрешности поднимаются выше того, что может показать таблица.',
    ordersSummaryHeading: 'Последний порядок по таблице в сравнении с порядком метода (1, 2 и 4)',
    ordersSummary: ({ name, summary }) => {
      const { expected, last, below, unmeasured, single } = summary;
      let sentence = `${name}: `;
      if (last) {
        sentence += `${last.text} от m = ${last.from} к ${last.to}, ${last.reached ? '' : 'ещё не '}близко к порядку метода ${expected}`;
      } else {
        sentence += single ? 'по одному m порядка нет (задайте хотя бы одно удвоение)' : 'порядок не наблюдается';
      }
      if (below.length > 0) {
        sentence += `; при m = ${stepList(below, 'ru')} погрешность ниже того, что видно в таблице`;
        if (!last?.reached) sentence += `, и таблица не покажет, как порядок подходит к ${expected}`;
      }
      if (unmeasured.length > 0) sentence += `; при m = ${stepList(unmeasured, 'ru')} погрешность нельзя измерить (значение вне диапазона)`;
      return sentence + '.';
    },
    transcriptCut: (count) => `Здесь протокол сокращён: пропущено байтов вывода программы: ${count}.`,
    keys: 'В терминале: Enter отправляет строку, Backspace стирает символ, Ctrl-C прерывает программу (или копирует ' +
      'выделенный текст), Ctrl-V вставляет текст, Ctrl-D в пустой строке завершает ввод; Tab или Escape — выход из ' +
      'терминала. Вставленный текст из нескольких строк отправляется построчно, каждая строка — отдельный ответ.',
    starting: 'Программа запускается…',
    waiting: (prompt) => (prompt ? `Программа ждёт ответа на запрос «${prompt}».` : 'Программа ждёт ответа.'),
    writing: 'Программа выводит таблицу; Ctrl-C или «Стоп» прерывает её.',
    endedNormally: (status) => `Программа завершилась нормально. Код завершения ${status}.`,
    endedWithError: (status) => `Программа завершилась с ошибкой выполнения (сообщение выше, красным). Код завершения ${status}.`,
    interrupted: (status) => `Программа прервана (Ctrl-C). Код завершения ${status}.`,
    crashed: 'Программа неожиданно остановилась.',
    crashedDetail: (message) => `Программа неожиданно остановилась: ${message}`,
    runAgainHint: 'Кнопка «Запустить снова» начинает всё сначала.',
    updateReady: 'Загружена новая версия страницы; она откроется при следующем открытии страницы.',
    updateNow: 'Перейти на неё сейчас',
    resultsHeading: 'Последняя таблица',
    plotNote: 'Когда программа выведет таблицу, здесь появится график приближённых решений по методам Эйлера, ' +
      'Эйлера — Коши и Рунге — Кутты и точного решения y0·exp((x² − a²)/2), а под ним — значения в последней ' +
      'строке таблицы и погрешность каждого метода.',
    plotLabel: (rows) => `График последней таблицы (строк: ${rows}): приближённые решения трёх методов и точное ` +
      'решение в зависимости от x. Значения и погрешности в последней строке — в таблице ниже.',
    legendLabel: 'Условные обозначения',
    euler: 'Эйлер',
    eulerCauchy: 'Эйлер — Коши',
    rungeKutta: 'Рунге — Кутта',
    exact: 'точное',
    exactRow: 'точное решение',
    axisX: 'x',
    axisOffset: (origin) => `x − a, a = ${origin}`,
    axisStep: 'шаг',
    axisY: 'y',
    scaled: (label, power) => `${label}, ×10${superscript(power)}`,
    errorsMethod: 'метод',
    errorsValue: 'y',
    errorsError: 'погрешность',
    errorsCaption: ({ x, steps, m, language }) =>
      `В последней строке таблицы: x = ${x}, после ${number(language, steps)} шагов из ${number(language, Math.max(m, 0))}.`,
    errorsStopped: ({ x, steps, m, language }) =>
      `В строке, на которой программа была прервана: x = ${x}, после ${number(language, steps)} шагов из ${number(language, m)}.`,
    errorsFailed: ({ x, steps, m, language }) =>
      `В последней строке перед ошибкой выполнения: x = ${x}, после ${number(language, steps)} шагов из ${number(language, m)}.`,
    errorsSoFar: ({ x, steps, m, language }) =>
      `В последней выведенной строке: x = ${x}, после ${number(language, steps)} шагов из ${number(language, m)}.`,
    notComputed: '—',
  },
};

// A list of step counts: "8, 16, 32 and 64"; a long list of doublings
// (`doubling`) as "8, 16, …, 128".
function stepList(counts, language, doubling = false) {
  const and = language === 'ru' ? ' и ' : ' and ';
  if (counts.length === 1) return String(counts[0]);
  if (doubling && counts.length > 6) return `${counts.slice(0, 2).join(', ')}, …, ${counts[counts.length - 1]}`;
  return counts.slice(0, -1).join(', ') + and + counts[counts.length - 1];
}

const kSuperscripts = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };
export function superscript(n) {
  return String(n).split('').map((c) => kSuperscripts[c] ?? c).join('');
}

export const kLanguages = Object.keys(kTexts);

// The language of the page: the kept choice, else the first of the
// browser's languages that the page has, else English.
export function chooseLanguage(browserLanguages, kept) {
  if (kLanguages.includes(kept)) return kept;
  for (const tag of browserLanguages ?? []) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (kLanguages.includes(primary)) return primary;
  }
  return 'en';
}

export function text(language, key, ...parameters) {
  const entry = kTexts[language][key];
  return typeof entry === 'function' ? entry(...parameters) : entry;
}
