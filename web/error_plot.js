// The errors against the step |h| on log-log axes, drawn as SVG: a line of
// each method's errors (a filled mark where the table shows the error, a
// hollow one where it is below what the table can show), the table's limit
// (100 half units of the cells' last digit), and for each method a guide of
// its own order's slope (1, 2 or 4) through its coarsest error that the
// table shows, as odecompare-study draws them.  The slope of a method's
// line is its observed order.
//
// Everything is placed by logarithms (log10 |h|, log10 e), which exist for
// every value of the table, beyond a double's range too; a point whose
// error is 0 has none and is not drawn.  The picture is made again at each
// size, so that its text keeps its size on a phone; its texts are HTML
// around the SVG.
import { superscript } from './texts.js';

const kSvg = 'http://www.w3.org/2000/svg';
export const kMethodColours = ['#c0392b', '#1e8449', '#2471a3'];
const kMargin = { left: 58, right: 12, top: 10, bottom: 40 };

function node(name, attributes = {}, text = null) {
  const element = document.createElementNS(kSvg, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== null) element.textContent = text;
  return element;
}

// [low, high] around the values with a margin; a decade where there are none.
export function logRange(values) {
  const finite = values.filter((v) => v !== null && Number.isFinite(v));
  if (finite.length === 0) return [-1, 0];
  const low = Math.min(...finite);
  const high = Math.max(...finite);
  const pad = Math.max(0.15, (high - low) * 0.06);
  return [low - pad, high + pad];
}

// Ticks of a log axis [low, high], at most about `most`: the decades within
// it (every second, fifth... where they are many), with 2 and 5 times them
// where fewer than two decades fall inside; each {at (log10), label}.
export function logTicks(low, high, most = 8) {
  const decade = (k) => ({ at: k, label: `10${superscript(k)}` });
  const ticks = [];
  const step = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000].find((s) => (high - low) / s <= Math.max(most, 2)) ??
    Math.ceil((high - low) / Math.max(most, 2));
  for (let k = Math.ceil(low / step) * step; k <= high; k += step) ticks.push(decade(k));
  if (ticks.length >= 2) return ticks;
  for (let k = Math.floor(low); k <= Math.ceil(high); ++k) {
    for (const f of [2, 5]) {
      const at = k + Math.log10(f);
      if (at >= low && at <= high) ticks.push({ at, label: `${f}·10${superscript(k)}` });
    }
  }
  return ticks.sort((p, q) => p.at - q.at);
}

// model: {points: [{logH, errors: [{log, below} or null x 3], limit (log or null)}],
// guides: [{method, order, logH, logE}]}; labels: {x, y}.
export function createErrorPlot(container, labels) {
  let model = null;
  let names = labels;

  // A text of the plot, placed at (x, y) of the container: the labels are
  // HTML beside the SVG, never over it, so that their contrast is that of
  // their own colour on the page's.
  function label(box, content, kind, x, y, align) {
    const span = document.createElement('span');
    span.className = kind;
    span.textContent = content;
    span.style.left = `${x.toFixed(1)}px`;
    span.style.top = `${y.toFixed(1)}px`;
    span.dataset.align = align;
    box.append(span);
  }

  function draw() {
    container.replaceChildren();
    if (model === null) return;
    const width = Math.max(container.clientWidth, 260);
    const height = Math.round(Math.min(Math.max(width * 0.6, 240), 420));
    const [x0, x1] = logRange(model.points.map((p) => p.logH));
    const [y0, y1] = logRange(model.points.flatMap((p) => [...p.errors.map((e) => e?.log ?? null), p.limit]));
    const left = kMargin.left;
    const top = kMargin.top;
    const w = width - kMargin.right - left;
    const h = height - kMargin.bottom - top;
    const px = (v) => ((v - x0) / (x1 - x0)) * w;
    const py = (v) => h - ((v - y0) / (y1 - y0)) * h;

    const box = document.createElement('div');
    box.className = 'error-plot';
    box.style.width = `${width}px`;
    box.style.height = `${height}px`;
    const svg = node('svg', { width: w, height: h, viewBox: `0 0 ${w} ${h}`, 'aria-hidden': 'true' });
    svg.style.left = `${left}px`;
    svg.style.top = `${top}px`;
    svg.append(node('rect', { x: 0.5, y: 0.5, width: w - 1, height: h - 1, class: 'frame' }));

    // The grid, and the ticks' labels beside the SVG.
    for (const { at, label: text } of logTicks(x0, x1, Math.floor(w / 60))) {
      svg.append(node('line', { x1: px(at), x2: px(at), y1: 0, y2: h, class: 'grid' }));
      label(box, text, 'tick', left + px(at), top + h + 3, 'below');
    }
    for (const { at, label: text } of logTicks(y0, y1, Math.floor(h / 30))) {
      svg.append(node('line', { x1: 0, x2: w, y1: py(at), y2: py(at), class: 'grid' }));
      label(box, text, 'tick', left - 5, top + py(at), 'left');
    }
    label(box, names.x, 'axis-label', left + w / 2, height - 17, 'below');
    label(box, names.y, 'axis-label', 2, top + h / 2, 'vertical');

    const path = (points) => points.map(([x, y], i) => `${i ? 'L' : 'M'}${x.toFixed(1)} ${y.toFixed(1)}`).join(' ');
    // The table's limit, the guides, then the methods over them; the SVG
    // clips what goes beyond its edges.
    const limits = model.points.filter((p) => p.limit !== null && Number.isFinite(p.limit)).map((p) => [px(p.logH), py(p.limit)]);
    if (limits.length > 0) svg.append(node('path', { d: path(limits.length === 1 ? [[0, limits[0][1]], [w, limits[0][1]]] : limits), class: 'limit' }));
    for (const { method, order, logH, logE } of model.guides) {
      const at = (x) => [px(x), py(logE + order * (x - logH))];
      svg.append(node('path', { d: path([at(x0), at(x1)]), class: 'guide', stroke: kMethodColours[method] }));
    }
    for (let k = 0; k < 3; ++k) {
      const points = model.points.filter((p) => p.errors[k] && Number.isFinite(p.errors[k].log) && Number.isFinite(p.logH));
      if (points.length > 1) {
        svg.append(node('path', { d: path(points.map((p) => [px(p.logH), py(p.errors[k].log)])), class: 'errors', stroke: kMethodColours[k] }));
      }
      for (const p of points) {
        svg.append(node('circle', {
          cx: px(p.logH).toFixed(1), cy: py(p.errors[k].log).toFixed(1), r: 4, stroke: kMethodColours[k],
          fill: p.errors[k].below ? '#ffffff' : kMethodColours[k], class: p.errors[k].below ? 'below' : 'shown',
        }));
      }
    }
    box.prepend(svg);
    container.append(box);
  }

  return {
    draw(newModel) {
      model = newModel;
      draw();
    },
    clear() {
      model = null;
      draw();
    },
    resize() {
      if (model !== null) draw();
    },
    setLabels(newLabels) {
      names = newLabels;
      if (model !== null) draw();
    },
  };
}
