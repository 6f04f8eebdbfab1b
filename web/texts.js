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
    errorsBound: 'below what the table shows',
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
    errorsBound: 'меньше, чем видно в таблице',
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
