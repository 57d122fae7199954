// The editor's modal dialogs, opened by the server while a handler waits for the answer: message
// boxes and questions, the open-file dialog as a browser of this machine's folders, and the
// save-asset dialog as a picker of content folders. Each is answered once, by id.
import { clear, el, getJson, post, query } from './util.js';

const layer = () => document.getElementById('dialogs');
// Dialogs the server has closed: a session read that raced with the closing must not bring one back.
const closedIds = new Set();

function findShown(id) {
  return [...layer().children].find((backdrop) => backdrop.dataset.dialogId === String(id));
}

// Shows a dialog the server opened, unless it is already on screen.
export function showDialog(dialog) {
  if (!dialog || findShown(dialog.id) || closedIds.has(dialog.id)) {
    return;
  }
  const build = { message: messageDialog, 'open-file': openFileDialog, 'save-asset': saveAssetDialog }[dialog.kind];
  if (!build) {
    return;
  }
  const shell = dialogShell(dialog);
  build(dialog, shell);
  shell.backdrop.returnFocus = document.activeElement;
  layer().append(shell.backdrop);
  const first = shell.buttons.querySelector('button');
  (first || shell.box).focus();
}

// The server closed it (answered from elsewhere, or given up on).
export function closeDialog(id) {
  closedIds.add(id);
  const backdrop = findShown(id);
  if (backdrop) {
    removeDialog(backdrop);
  }
}

// The focus goes back to where it was, or to the same widget of a panel drawn anew meanwhile.
function removeDialog(backdrop) {
  backdrop.remove();
  const before = backdrop.returnFocus;
  const widget = before?.getAttribute?.('data-widget');
  const target = before?.isConnected ? before : widget && document.querySelector(`[data-widget="${CSS.escape(widget)}"]`);
  target?.focus();
}

// The frame every dialog shares: title, a body, a row of buttons, a line for refusals, Escape
// and a focus that stays inside.
function dialogShell(dialog) {
  const titleId = `dialog-title-${dialog.id}`;
  const shell = {
    body: el('div', { class: 'dialog-body' }),
    buttons: el('div', { class: 'dialog-buttons' }),
    problem: el('p', { class: 'dialog-problem', role: 'alert' }),
    cancel: () => {},
  };
  shell.box = el('div', {
    class: `dialog dialog-${dialog.kind}`, role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': titleId, tabindex: '-1',
  }, el('h2', { class: 'dialog-title', id: titleId }, dialog.title || ''), shell.body, shell.problem, shell.buttons);
  shell.backdrop = el('div', { class: 'dialog-backdrop', 'data-dialog-id': dialog.id }, shell.box);
  // A click beside the dialog leaves the focus in it, so Escape and Tab keep working.
  shell.backdrop.addEventListener('mousedown', (event) => event.target === shell.backdrop && event.preventDefault());
  shell.box.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      shell.cancel();
    } else if (event.key === 'Tab') {
      keepFocusInside(shell.box, event);
    }
  });
  shell.answer = async (answer) => {
    try {
      await post('/api/dialog/answer', { id: dialog.id, ...answer });
      closeDialog(dialog.id);
    } catch (error) {
      shell.problem.textContent = error.message;
    }
  };
  return shell;
}

function keepFocusInside(box, event) {
  const focusable = [...box.querySelectorAll('button, input, select, [tabindex="0"]')].filter((node) => !node.disabled);
  if (focusable.length === 0) {
    return;
  }
  const [first, last] = [focusable[0], focusable[focusable.length - 1]];
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

// Up and Down move between the entries of a list, as in a list box.
function moveWithArrows(list) {
  list.addEventListener('keydown', (event) => {
    const step = { ArrowDown: 'nextElementSibling', ArrowUp: 'previousElementSibling' }[event.key];
    const target = step && event.target.closest('li')?.[step];
    if (target) {
      event.preventDefault();
      target.focus();
    }
  });
  return list;
}

// ---- Message boxes and questions ----

const messageButtons = {
  Ok: ['Ok'],
  OkCancel: ['Ok', 'Cancel'],
  YesNo: ['Yes', 'No'],
  YesNoCancel: ['Yes', 'No', 'Cancel'],
};
const buttonText = { Ok: 'OK', Cancel: 'Cancel', Yes: 'Yes', No: 'No' };

function messageDialog(dialog, shell) {
  const answers = messageButtons[dialog.type] || messageButtons.Ok;
  shell.body.append(el('p', { class: 'dialog-message', id: `dialog-message-${dialog.id}` }, dialog.message || ''));
  shell.box.setAttribute('aria-describedby', `dialog-message-${dialog.id}`);
  shell.buttons.append(...answers.map((answer) =>
    el('button', { type: 'button', onclick: () => shell.answer({ answer }) }, buttonText[answer])));
  // Escape is the answer that changes nothing: Cancel where there is one, else No, else OK.
  const dismiss = ['Cancel', 'No', 'Ok'].find((answer) => answers.includes(answer));
  shell.cancel = () => shell.answer({ answer: dismiss });
}

// ---- Open file ----

// "Corvane Project (*.cv)|*.cv|*.cvue" -> filters, each a label and its patterns. Labels and
// patterns alternate; a pattern with no label of its own is its own label. When no single filter
// covers every pattern, one that does comes first, so every file the handler accepts is listed.
function parseFileTypes(fileTypes) {
  const parts = String(fileTypes || '').split('|').map((part) => part.trim()).filter(Boolean);
  const isPatterns = (part) => part.split(';').every((pattern) => /^\*(\.[^\s;()|]+|\.\*)?$/.test(pattern.trim()));
  const filters = [];
  for (let i = 0; i < parts.length; i += 1) {
    if (i + 1 < parts.length && isPatterns(parts[i + 1]) && !isPatterns(parts[i])) {
      filters.push({ label: parts[i], patterns: splitPatterns(parts[i + 1]) });
      i += 1;
    } else {
      filters.push({ label: parts[i], patterns: isPatterns(parts[i]) ? splitPatterns(parts[i]) : ['*'] });
    }
  }
  const all = [...new Set(filters.flatMap((filter) => filter.patterns))];
  if (filters.length > 1 && !filters.some((filter) => all.every((pattern) => filter.patterns.includes(pattern)))) {
    filters.unshift({ label: `All supported files (${all.join(';')})`, patterns: all });
  }
  return filters.length ? filters : [{ label: 'All files (*)', patterns: ['*'] }];
}

function splitPatterns(part) {
  return part.split(';').map((pattern) => pattern.trim()).filter(Boolean);
}

function matchesFilter(name, filter) {
  return filter.patterns.some((pattern) => {
    if (pattern === '*' || pattern === '*.*') {
      return true;
    }
    return name.toLowerCase().endsWith(pattern.slice(1).toLowerCase());
  });
}

function joinPath(dir, name) {
  return name.startsWith('/') ? name : `${dir.replace(/\/+$/, '')}/${name}`;
}

function parentOf(path) {
  const trimmed = path.replace(/\/+$/, '');
  const cut = trimmed.lastIndexOf('/');
  return cut > 0 ? trimmed.slice(0, cut) : '/';
}

// The names typed in the file name field: one name, or several in double quotes.
function typedNames(text) {
  const quoted = [...text.matchAll(/"([^"]+)"/g)].map((match) => match[1]);
  return quoted.length ? quoted : [text.trim()].filter(Boolean);
}

function openFileDialog(dialog, shell) {
  const filters = parseFileTypes(dialog.fileTypes);
  const state = { dir: '', listing: null, chosen: new Set() };
  const where = el('span', { class: 'file-where' });
  const up = el('button', { type: 'button', class: 'file-up', 'aria-label': 'Parent folder', title: 'Parent folder' }, '↑');
  const entries = moveWithArrows(el('ul', { class: 'file-entries', role: 'listbox', 'aria-label': 'Files', 'aria-multiselectable': dialog.multiple ? 'true' : 'false' }));
  const nameField = el('input', { type: 'text', class: 'file-name', 'aria-label': 'File name', spellcheck: 'false' });
  const filterSelect = el('select', { class: 'file-filter', 'aria-label': 'File type' },
    filters.map((filter, index) => el('option', { value: index }, filter.label)));
  nameField.value = dialog.defaultFile || '';

  const showChosen = () => {
    const names = [...state.chosen];
    nameField.value = names.length > 1 ? names.map((name) => `"${name}"`).join(' ') : (names[0] || '');
    for (const item of entries.children) {
      item.setAttribute('aria-selected', state.chosen.has(item.dataset.name) ? 'true' : 'false');
    }
  };
  // A click picks one file; with several allowed, Ctrl+click adds or removes one.
  const choose = (name, event) => {
    const toggling = dialog.multiple && (event.ctrlKey || event.metaKey);
    if (toggling && state.chosen.has(name)) {
      state.chosen.delete(name);
    } else {
      if (!toggling) {
        state.chosen.clear();
      }
      state.chosen.add(name);
    }
    showChosen();
  };
  const drawEntries = () => {
    const filter = filters[Number(filterSelect.value)];
    const shown = state.listing.entries.filter((entry) => entry.isDirectory || matchesFilter(entry.name, filter))
      .sort((a, b) => Number(b.isDirectory) - Number(a.isDirectory) || a.name.localeCompare(b.name));
    clear(entries).append(...shown.map((entry) => {
      const item = el('li', {
        class: entry.isDirectory ? 'file-entry file-folder' : 'file-entry file-file', role: 'option', tabindex: '0',
        'data-name': entry.name, 'aria-selected': 'false',
      }, el('span', { class: 'file-icon', 'aria-hidden': 'true' }), el('span', { class: 'file-label' }, entry.name));
      const activate = (event) => (entry.isDirectory ? openFolder(joinPath(state.dir, entry.name)) : choose(entry.name, event));
      item.addEventListener('click', activate);
      item.addEventListener('dblclick', () => !entry.isDirectory && openChosen());
      item.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          activate(event);
        }
      });
      return item;
    }));
  };
  // Lists a folder; false, with the reason shown, when the server cannot list it.
  const openFolder = async (dir) => {
    try {
      const listing = await getJson(query('/api/files', { dir }));
      Object.assign(state, { dir: listing.dir, listing });
      state.chosen.clear();
      where.textContent = listing.dir;
      up.disabled = !listing.parent;
      shell.problem.textContent = '';
      drawEntries();
      return true;
    } catch (error) {
      shell.problem.textContent = error.message;
      return false;
    }
  };
  // Open: a typed folder is entered, files are the answer.
  const openChosen = async () => {
    const paths = typedNames(nameField.value).map((name) => joinPath(state.dir, name));
    if (paths.length === 0) {
      shell.problem.textContent = 'Choose a file.';
      return;
    }
    if (paths.length === 1 && await isFolder(paths[0])) {
      nameField.value = '';
      await openFolder(paths[0]);
      return;
    }
    await shell.answer({ files: dialog.multiple ? paths : paths.slice(0, 1) });
  };
  // Whether a typed path names a folder, from its parent's listing.
  const isFolder = async (path) => {
    if (path.endsWith('/')) {
      return true;
    }
    const parent = parentOf(path);
    const name = path.slice(path.lastIndexOf('/') + 1);
    const listing = parent === state.dir ? state.listing : await getJson(query('/api/files', { dir: parent })).catch(() => null);
    return Boolean(listing?.entries.some((entry) => entry.isDirectory && entry.name === name));
  };

  up.addEventListener('click', () => state.listing?.parent && openFolder(state.listing.parent));
  filterSelect.addEventListener('change', () => state.listing && drawEntries());
  nameField.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      openChosen();
    }
  });
  shell.body.append(
    el('div', { class: 'file-bar' }, up, where),
    entries,
    el('div', { class: 'file-fields' },
      el('label', {}, 'File name', nameField),
      el('label', {}, 'File type', filterSelect)));
  shell.buttons.append(
    el('button', { type: 'button', class: 'primary', onclick: openChosen }, 'Open'),
    el('button', { type: 'button', onclick: () => shell.cancel() }, 'Cancel'));
  shell.cancel = () => shell.answer({ files: [] });
  startIn(dialog.defaultPath || '/', openFolder);
}

// The dialog starts in its default folder, or the nearest folder above it that can be listed.
async function startIn(path, openFolder) {
  let dir = path;
  while (!(await openFolder(dir)) && dir !== '/') {
    dir = parentOf(dir);
  }
}

// ---- Save asset ----

function saveAssetDialog(dialog, shell) {
  let folder = dialog.defaultPath || '/Game';
  const folders = moveWithArrows(el('ul', { class: 'folder-picker', role: 'listbox', 'aria-label': 'Content folders' }));
  const nameField = el('input', { type: 'text', class: 'save-asset-name', 'aria-label': 'Asset name', spellcheck: 'false' });
  const target = el('p', { class: 'save-asset-target' });
  nameField.value = dialog.defaultAssetName || '';
  const objectPath = () => {
    const name = nameField.value.trim();
    return `${folder}/${name}.${name}`;
  };
  const showTarget = () => {
    target.textContent = objectPath();
    for (const item of folders.children) {
      item.setAttribute('aria-selected', item.dataset.folder === folder ? 'true' : 'false');
    }
  };
  const pick = (path) => {
    folder = path;
    showTarget();
  };
  const save = () => {
    const name = nameField.value.trim();
    if (!name || /[/.\s]/.test(name)) {
      shell.problem.textContent = 'Enter an asset name without spaces, dots or slashes.';
      return;
    }
    shell.answer({ objectPath: objectPath() });
  };

  nameField.addEventListener('input', showTarget);
  nameField.addEventListener('keydown', (event) => event.key === 'Enter' && save());
  shell.body.append(folders, el('label', {}, 'Name', nameField), target);
  shell.buttons.append(
    el('button', { type: 'button', class: 'primary', onclick: save }, 'Save'),
    el('button', { type: 'button', onclick: () => shell.cancel() }, 'Cancel'));
  shell.cancel = () => shell.answer({ objectPath: '' });
  showTarget();

  getJson('/api/content-folders').then((reply) => {
    folders.append(...(reply.folders || []).map((path) => {
      const depth = path.split('/').length - 2;
      const item = el('li', { class: 'folder-option', role: 'option', tabindex: '0', 'data-folder': path },
        el('span', { class: 'folder-icon', 'aria-hidden': 'true' }), path.split('/').pop());
      item.style.setProperty('--depth', depth);
      item.addEventListener('click', () => pick(path));
      item.addEventListener('keydown', (event) => (event.key === 'Enter' || event.key === ' ') && pick(path));
      return item;
    }));
    showTarget();
  }).catch((error) => {
    shell.problem.textContent = error.message;
  });
}
