// The editor in a browser: the level editor toolbar, the status line, and the server's pushed
// events, which say which views changed so that only those are read again.
import { drawIfChanged, el, getJson, post } from './util.js';
import { addLogMessage, addPageMessage, notify, notifyFromPage, refreshLog, reportError } from './log.js';
import { closeDialog, showDialog } from './dialogs.js';
import { refreshPanel } from './panel.js';
import { refreshActiveEditor, refreshEditors, showPanelTab } from './editors.js';
import { refreshBrowser } from './browser.js';

// What each change topic asks the page to read again.
const viewsOfTopic = {
  assets: [refreshBrowser, refreshActiveEditor],
  level: [refreshActiveEditor],
  tabs: [refreshPanel, refreshEditors],
  editors: [refreshEditors, refreshActiveEditor],
  panel: [refreshPanel],
  log: [refreshLog],
  browser: [refreshBrowser],
};

let events = null;
let closed = false;

function setStatus(text, kind = 'ok') {
  const status = document.getElementById('status');
  status.textContent = text;
  status.dataset.state = kind;
}

// ---- Level editor toolbar ----

async function loadToolbar() {
  try {
    const toolbar = await getJson('/api/toolbar');
    const buttons = toolbar.buttons || [];
    drawIfChanged(document.getElementById('level-toolbar'), buttons, () => buttons.map(toolbarButton));
  } catch (error) {
    reportError(error, 'The toolbar could not be read');
  }
}

function toolbarButton(button) {
  return el('button', {
    type: 'button', class: 'toolbar-button', title: button.label, 'aria-label': button.label,
    'data-menu': button.menu, 'data-entry': button.entry,
    onclick: () => clickToolbarButton(button),
  }, button.icon ? el('img', { src: button.icon, alt: '' }) : null, el('span', { class: 'toolbar-label' }, button.label));
}

async function clickToolbarButton(button) {
  if (await run(post('/api/toolbar/click', { menu: button.menu, entry: button.entry }))) {
    await refreshPanel();
    showPanelTab();
  }
}

async function run(request) {
  try {
    return await request;
  } catch (error) {
    reportError(error);
    return null;
  }
}

async function saveAll() {
  const reply = await run(post('/api/save'));
  if (reply) {
    const saved = reply.saved || [];
    notifyFromPage(saved.length ? `Saved ${saved.length} file${saved.length === 1 ? '' : 's'}.` : 'Nothing needed saving.');
  }
}

async function quit() {
  if (await run(post('/api/quit'))) {
    showClosed();
  }
}

function showClosed() {
  if (closed) {
    return;
  }
  closed = true;
  events?.close();
  setStatus('The editor closed.', 'closed');
  document.getElementById('closed').hidden = false;
}

// ---- Session and pushed events ----

// The session; true when a dialog waits for its answer.
async function loadSession() {
  try {
    const session = await getJson('/api/session');
    setStatus(`Connected to the editor of ${session.project} (port ${session.port}, ${session.tickRate} ticks a second)`);
    showDialog(session.dialog);
    return Boolean(session.dialog);
  } catch (error) {
    setStatus(`Not connected: ${error.message}`, 'error');
    return false;
  }
}

function readViews() {
  loadToolbar();
  refreshPanel();
  refreshEditors();
  refreshBrowser();
  refreshLog();
}

// The session first: a dialog waiting for its answer holds every other view until it is
// answered, and its closing reads them.
async function readAll() {
  if (!(await loadSession())) {
    readViews();
  }
}

function listen() {
  events = new EventSource('/api/events');
  const on = (name, handle) => events.addEventListener(name, (event) => handle(JSON.parse(event.data || '{}')));
  on('changed', ({ topics = [] }) => {
    const views = new Set(topics.flatMap((topic) => viewsOfTopic[topic] || []));
    views.forEach((refresh) => refresh());
  });
  on('dialog', showDialog);
  // Views read while the dialog waited were refused: read them again.
  on('dialog-closed', ({ id }) => {
    closeDialog(id);
    readViews();
  });
  on('notification', ({ text }) => notify(text));
  on('log', addLogMessage);
  on('closing', showClosed);
  let lost = false;
  events.addEventListener('error', () => {
    if (!closed) {
      lost = true;
      setStatus('Connection to the editor lost; reconnecting...', 'error');
    }
  });
  // After a lost connection, what changed meanwhile is unknown: read everything again.
  events.addEventListener('open', () => {
    if (lost) {
      lost = false;
      addPageMessage('Info', 'Reconnected to the editor.');
      readAll();
    }
  });
}

function bindKeys() {
  document.getElementById('save-button').addEventListener('click', saveAll);
  document.getElementById('quit-button').addEventListener('click', quit);
  document.addEventListener('keydown', (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's') {
      event.preventDefault();
      saveAll();
    }
  });
}

bindKeys();
listen();
readAll();
