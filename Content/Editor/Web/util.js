// Small helpers shared by the page's parts: talking to the editor server and building DOM nodes.
// Every text that comes from the server reaches the page through textContent or setAttribute,
// never as markup.

// GET a JSON view; throws an Error carrying the server's message and the status when the reply
// is not 200.
export async function getJson(url) {
  const reply = await fetch(url, { credentials: 'same-origin' });
  return readReply(reply);
}

let problemListener = () => {};

// Who hears of the problems an action logged while it ran ({"severity", "text"} each).
export function onProblems(listener) {
  problemListener = listener;
}

// POST a JSON object as the server asks: the custom header marks a request the page made. An
// action that ran but logged problems says so in its reply; they go to the problem listener.
export async function post(url, body = {}) {
  const reply = await fetch(url, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Corvane-Request': '1' },
    body: JSON.stringify(body),
    credentials: 'same-origin',
  });
  const data = await readReply(reply);
  if (Array.isArray(data?.problems) && data.problems.length) {
    problemListener(data.problems);
  }
  return data;
}

async function readReply(reply) {
  let data = null;
  try {
    data = await reply.json();
  } catch {
    data = null;
  }
  if (!reply.ok) {
    const message = data && typeof data.error === 'string' ? data.error : `${reply.status} ${reply.statusText}`;
    throw Object.assign(new Error(message), { status: reply.status });
  }
  return data;
}

export function query(url, params) {
  return `${url}?${new URLSearchParams(params)}`;
}

// el('button', {class: 'x', title: t, onclick: f}, 'text', child...): attributes are set with
// setAttribute (or as listeners for on*), children are nodes or plain text.
export function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) {
      continue;
    }
    if (name.startsWith('on')) {
      node.addEventListener(name.slice(2), value);
    } else {
      node.setAttribute(name, value === true ? '' : String(value));
    }
  }
  append(node, children);
  return node;
}

function append(node, children) {
  for (const child of children.flat(Infinity)) {
    if (child === null || child === undefined || child === false) {
      continue;
    }
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return node;
}

export function clear(node) {
  node.replaceChildren();
  return node;
}

const drawnFrom = new WeakMap();

// Draws a view from its data only when the data changed since it was last drawn: the page's
// elements stay the same while nothing changed, and with them focus, hover and selection.
export function drawIfChanged(container, data, build) {
  const key = JSON.stringify(data);
  if (drawnFrom.get(container) === key) {
    return false;
  }
  drawnFrom.set(container, key);
  append(clear(container), [build()]);
  return true;
}

// After an edit the user's input may differ from what the server kept: draw the view anew.
export function forgetDrawn(container) {
  drawnFrom.delete(container);
}

// The last part of an object path: "/Game/Data/Show.Show" -> "Show".
export function assetName(objectPath) {
  const last = objectPath.split('/').pop() || objectPath;
  return last.split('.')[0];
}

// A colour of 0-255 channels ({"R","G","B","A"}) as CSS.
export function byteColorToCss(color) {
  return color ? `rgb(${color.R} ${color.G} ${color.B})` : null;
}

// A linear colour of 0-1 channels as CSS, through the sRGB curve the editor draws it with.
export function linearColorToCss(color) {
  if (!color) {
    return null;
  }
  const toSrgb = (c) => {
    const v = Math.min(Math.max(c, 0), 1);
    return Math.round(255 * (v <= 0.0031308 ? v * 12.92 : 1.055 * v ** (1 / 2.4) - 0.055));
  };
  return `rgb(${toSrgb(color.R)} ${toSrgb(color.G)} ${toSrgb(color.B)})`;
}

// Re-runs of a view's refresh that arrive while one runs collapse into one more run after it,
// so a burst of change events costs at most two fetches and the last one wins.
export function coalesced(refresh) {
  let running = null;
  let again = false;
  const run = async () => {
    if (running) {
      again = true;
      return running;
    }
    running = (async () => {
      do {
        again = false;
        await refresh();
      } while (again);
    })();
    try {
      await running;
    } finally {
      running = null;
    }
  };
  return run;
}
