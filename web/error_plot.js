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
// size, so that its text keeps its size on a phone.
import { superscript } from './texts.js';

const kSvg = 'http://www.w3.org/2000/svg';
export const kMethodColours = ['#c0392b', '#1e8449', '#2471a3'];
const kLimitColour = '#6b6b6b';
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

// Ticks of a log axis [low, high]: the decades within it, with 2 and 5 times
// them where fewer than two decades fall inside; each {at (log10), label}.
export function logTicks(low, high) {
  const decade = (k) => ({ at: k, label: `10${superscript(k)}` });
  const ticks = [];
  const step = Math.max(1, Math.ceil((high - low) / 8));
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

  function draw() {
    container.replaceChildren();
    if (model === null) return;
    const width = Math.max(container.clientWidth, 260);
    const height = Math.round(Math.min(Math.max(width * 0.6, 240), 420));
    const svg = node('svg', { width, height, viewBox: `0 0 ${width} ${height}`, 'aria-hidden': 'true', class: 'error-plot' });
    const [x0, x1] = logRange(model.points.map((p) => p.logH));
    const [y0, y1] = logRange(model.points.flatMap((p) => [...p.errors.map((e) => e?.log ?? null), p.limit]));
    const left = kMargin.left;
    const right = width - kMargin.right;
    const top = kMargin.top;
    const bottom = height - kMargin.bottom;
    const px = (v) => left + ((v - x0) / (x1 - x0)) * (right - left);
    const py = (v) => bottom - ((v - y0) / (y1 - y0)) * (bottom - top);

    const clipId = `${container.id || 'error-plot'}-clip`;
    const clip = node('clipPath', { id: clipId });
    clip.append(node('rect', { x: left, y: top, width: right - left, height: bottom - top }));
    svg.append(node('defs'), node('rect', { x: left, y: top, width: right - left, height: bottom - top, class: 'frame' }));
    svg.firstChild.append(clip);

    // The grid and the ticks' labels.
    for (const { at, label } of logTicks(x0, x1)) {
      svg.append(node('line', { x1: px(at), x2: px(at), y1: top, y2: bottom, class: 'grid' }));
      svg.append(node('text', { x: px(at), y: bottom + 16, 'text-anchor': 'middle', class: 'tick' }, label));
    }
    for (const { at, label } of logTicks(y0, y1)) {
      svg.append(node('line', { x1: left, x2: right, y1: py(at), y2: py(at), class: 'grid' }));
      svg.append(node('text', { x: left - 5, y: py(at) + 4, 'text-anchor': 'end', class: 'tick' }, label));
    }
    svg.append(node('text', { x: (left + right) / 2, y: height - 6, 'text-anchor': 'middle', class: 'axis-label' }, names.x));
    svg.append(node('text', { x: 12, y: (top + bottom) / 2, 'text-anchor': 'middle', class: 'axis-label',
      transform: `rotate(-90 12 ${(top + bottom) / 2})` }, names.y));

    const inside = node('g', { 'clip-path': `url(#${clipId})` });
    svg.append(inside);
    const path = (points) => points.map(([x, y], i) => `${i ? 'L' : 'M'}${x.toFixed(1)} ${y.toFixed(1)}`).join(' ');
    // The table's limit, the guides, then the methods over them.
    const limits = model.points.filter((p) => p.limit !== null && Number.isFinite(p.limit)).map((p) => [px(p.logH), py(p.limit)]);
    if (limits.length > 0) inside.append(node('path', { d: path(limits.length === 1 ? [[left, limits[0][1]], [right, limits[0][1]]] : limits), class: 'limit' }));
    for (const { method, order, logH, logE } of model.guides) {
      const at = (x) => [px(x), py(logE + order * (x - logH))];
      inside.append(node('path', { d: path([at(x0), at(x1)]), class: 'guide', stroke: kMethodColours[method] }));
    }
    for (let k = 0; k < 3; ++k) {
      const points = model.points.filter((p) => p.errors[k] && Number.isFinite(p.errors[k].log) && Number.isFinite(p.logH));
      if (points.length > 1) {
        inside.append(node('path', { d: path(points.map((p) => [px(p.logH), py(p.errors[k].log)])), class: 'errors', stroke: kMethodColours[k] }));
      }
      for (const p of points) {
        inside.append(node('circle', {
          cx: px(p.logH).toFixed(1), cy: py(p.errors[k].log).toFixed(1), r: 4, stroke: kMethodColours[k],
          fill: p.errors[k].below ? '#ffffff' : kMethodColours[k], class: p.errors[k].below ? 'below' : 'shown',
        }));
      }
    }
    container.append(svg);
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
