// The tabs of the editor's main area: the project editor panel (while it is open) and one tab
// per open asset editor. An asset editor shows its toolbar buttons and then its asset: a data
// table as rows by fields, anything else as the details panel.
import { assetName, coalesced, drawIfChanged, el, forgetDrawn, getJson, post, query } from './util.js';
import { reportError } from './log.js';
import { onPanelChange } from './panel.js';

const PANEL_TAB = 'panel';
const tabs = { panel: null, editors: [], active: PANEL_TAB, editorsRead: false };

// ---- Tabs ----

onPanelChange((panel) => {
  const wasOpen = Boolean(tabs.panel);
  tabs.panel = panel.open ? { title: panel.tab?.title || 'Panel', icon: panel.tab?.icon || null } : null;
  if (tabs.panel && !wasOpen) {
    tabs.active = PANEL_TAB;
  }
  drawTabs();
});

async function readEditors() {
  try {
    const reply = await getJson('/api/editors');
    const editors = Array.isArray(reply) ? reply : reply.editors || reply.Editors || [];
    const known = new Set(tabs.editors.map((editor) => editor.Asset));
    // An editor opened since the last read comes to the front; those open when the page
    // loads stay behind the panel.
    const opened = tabs.editorsRead && editors.find((editor) => !known.has(editor.Asset));
    tabs.editors = editors;
    tabs.editorsRead = true;
    if (opened) {
      tabs.active = opened.Asset;
    }
    drawTabs();
  } catch (error) {
    reportError(error, 'The open asset editors could not be read');
  }
}

export const refreshEditors = coalesced(readEditors);

function activeEditor() {
  return tabs.editors.find((editor) => editor.Asset === tabs.active) || null;
}

function drawTabs() {
  if (tabs.active === PANEL_TAB ? !tabs.panel : !activeEditor()) {
    tabs.active = tabs.panel ? PANEL_TAB : tabs.editors[0]?.Asset ?? PANEL_TAB;
  }
  drawIfChanged(document.getElementById('tabs'), { panel: tabs.panel, editors: tabs.editors, active: tabs.active }, () => [
    tabs.panel && tabButton(PANEL_TAB, tabs.panel.title, tabs.panel.icon, null),
    tabs.editors.map((editor) => tabButton(editor.Asset, assetName(editor.Asset), null, editor.Asset)),
  ]);
  const showingPanel = tabs.active === PANEL_TAB;
  document.getElementById('panel-body').hidden = !showingPanel || !tabs.panel;
  document.getElementById('editor-body').hidden = showingPanel;
  document.getElementById('no-tabs').hidden = Boolean(tabs.panel || tabs.editors.length);
  if (!showingPanel) {
    refreshActiveEditor();
  }
}

function tabButton(id, title, icon, closableAsset) {
  const selected = id === tabs.active;
  const tab = el('div', { class: selected ? 'tab active' : 'tab', role: 'presentation', 'data-tab': id },
    el('button', {
      type: 'button', role: 'tab', 'aria-selected': String(selected), class: 'tab-title', title: id === PANEL_TAB ? title : id,
      onclick: () => activate(id),
    }, icon ? el('img', { class: 'tab-icon', src: icon, alt: '' }) : null, title),
    closableAsset ? el('button', {
      type: 'button', class: 'tab-close', 'aria-label': `Close ${title}`, title: 'Close', onclick: () => closeEditor(closableAsset),
    }, '×') : null);
  return tab;
}

// The toolbar button brings the panel's tab to the front, as invoking an open tab does.
export function showPanelTab() {
  if (tabs.panel) {
    activate(PANEL_TAB);
  }
}

function activate(id) {
  tabs.active = id;
  drawTabs();
}

export async function openEditor(assetPath) {
  try {
    await post('/api/editors/open', { asset: assetPath });
    tabs.active = assetPath;
  } catch (error) {
    reportError(error);
  }
  await refreshEditors();
}

async function closeEditor(assetPath) {
  try {
    await post('/api/editors/close', { asset: assetPath });
  } catch (error) {
    reportError(error);
  }
  await refreshEditors();
}

// ---- The active asset editor ----

async function readActiveEditor() {
  const editor = activeEditor();
  if (!editor) {
    return;
  }
  const content = await readEditorContent(editor.Asset);
  if (activeEditor() === editor) {
    const shown = { editor, content, refusal: refusal.asset === editor.Asset ? refusal.text : '' };
    drawKeepingState(document.getElementById('editor-body'), shown, () => [editorToolbar(editor), drawContent(editor.Asset, content)]);
  }
}

// The folds the user opened and the field that had the focus survive a redraw of the editor.
function drawKeepingState(body, data, build) {
  const opened = new Set([...body.querySelectorAll('details[open][data-fold]')].map((node) => node.dataset.fold));
  const focused = body.contains(document.activeElement) ? document.activeElement.getAttribute('aria-label') : null;
  if (!drawIfChanged(body, data, build)) {
    return;
  }
  for (const fold of body.querySelectorAll('details[data-fold]')) {
    fold.open ||= opened.has(fold.dataset.fold);
  }
  if (focused) {
    body.querySelector(`[aria-label="${CSS.escape(focused)}"]`)?.focus();
  }
}

// Change events re-read what the open tab shows; overlapping reads collapse into one more.
export const refreshActiveEditor = coalesced(readActiveEditor);

function editorToolbar(editor) {
  return el('div', { class: 'editor-toolbar', role: 'toolbar', 'aria-label': `${assetName(editor.Asset)} toolbar` },
    (editor.ToolbarButtons || []).map((label) => el('button', {
      type: 'button', title: label, 'aria-label': label, onclick: () => pressToolbarButton(editor.Asset, label),
    }, label)),
    el('span', { class: 'editor-asset' }, editor.Asset));
}

async function pressToolbarButton(assetPath, button) {
  try {
    await post('/api/editors/press', { asset: assetPath, button });
  } catch (error) {
    reportError(error);
  }
  await refreshActiveEditor();
}

// A data table opens in the table editor, rows by fields; any other asset in the details panel.
async function readEditorContent(path) {
  try {
    const details = await getJson(query('/api/details', { path }));
    return /DataTable$/.test(details.Class || '') ? { table: await getJson(query('/api/table', { path })) } : { details };
  } catch (error) {
    return { problem: `${path} cannot be shown: ${error.message}` };
  }
}

function drawContent(path, content) {
  if (content.table) {
    return tableEditor(path, content.table);
  }
  if (content.details) {
    return detailsPanel(path, content.details);
  }
  return el('p', { class: 'problem', role: 'alert' }, content.problem);
}

// ---- Edits ----

// The last refusal of an edit stays above the asset's fields until the next edit in that
// asset's editor, through the re-reads that follow every edit.
let refusal = { asset: null, text: '' };

async function commitEdit(asset, url, body) {
  refusal = { asset, text: '' };
  try {
    await post(url, body);
  } catch (error) {
    refusal = { asset, text: error.message };
    reportError(error);
  }
  forgetDrawn(document.getElementById('editor-body'));
  await refreshActiveEditor();
}

function refusalLine(asset) {
  return el('p', { class: 'details-problem', role: 'alert' }, refusal.asset === asset ? refusal.text : '');
}

// ---- Values ----

// An input for one JSON value: a check box, a number, a text, or the JSON text of a list or
// struct (folded, as the details panel folds them). onCommit gets the new value when the user
// has finished editing it.
function valueInput(value, { label, readOnly, disabled, onCommit, onProblem }) {
  if (typeof value === 'boolean') {
    const box = el('input', { type: 'checkbox', 'aria-label': label, disabled: disabled || readOnly, checked: value });
    box.addEventListener('change', () => onCommit(box.checked));
    return box;
  }
  const kind = value === null || typeof value === 'string' ? 'text' : typeof value === 'number' ? 'number' : 'json';
  const input = el(kind === 'json' ? 'textarea' : 'input', {
    type: kind === 'json' ? null : 'text', class: `value-${kind}`, 'aria-label': label, disabled,
    readonly: readOnly, 'aria-readonly': readOnly ? 'true' : null, spellcheck: 'false', placeholder: value === null ? 'None' : null,
  });
  input.value = kind === 'json' ? JSON.stringify(value, null, 1) : String(value ?? '');
  if (kind !== 'json') {
    input.addEventListener('keydown', (event) => event.key === 'Enter' && input.blur());
  }
  input.addEventListener('change', () => {
    const text = input.value.trim();
    if (kind === 'text') {
      onCommit(value === null && text === '' ? null : input.value);
      return;
    }
    try {
      const parsed = JSON.parse(text);
      if (kind === 'number' && typeof parsed !== 'number') {
        throw new Error('not a number');
      }
      onCommit(parsed);
    } catch {
      onProblem(`"${text}" is not ${kind === 'number' ? 'a number' : 'valid JSON'}.`);
    }
  });
  return kind === 'json' ? el('details', { class: 'value-json-fold', 'data-fold': label }, el('summary', {}, sizeOf(value)), input) : input;
}

function sizeOf(value) {
  const count = Array.isArray(value) ? value.length : Object.keys(value).length;
  return `${count} ${Array.isArray(value) ? 'element' : 'field'}${count === 1 ? '' : 's'}`;
}

function isStruct(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// ---- Details panel ----

// "bEnable", "!bEnable" and "bEnable == false" are decided from the boolean properties shown;
// a condition the page cannot decide leaves the field editable and the server judges the edit.
function editConditionHolds(condition, values) {
  const match = /^\s*(!?)\s*([A-Za-z_]\w*)\s*(?:(==|!=)\s*(true|false))?\s*$/.exec(condition || '');
  if (!match || typeof values.get(match[2]) !== 'boolean') {
    return true;
  }
  let holds = values.get(match[2]);
  if (match[3]) {
    holds = (holds === (match[4] === 'true')) === (match[3] === '==');
  }
  return match[1] ? !holds : holds;
}

function detailsPanel(path, details) {
  const problem = refusalLine(path);
  const properties = Object.values(details.Categories || {}).flat();
  const values = new Map(properties.map((property) => [property.Name, property.Value]));
  const set = (property, value) => commitEdit(path, '/api/details/set', { path, property, value });
  const show = (text) => { problem.textContent = text; };
  const categories = Object.entries(details.Categories || {}).map(([category, list]) =>
    el('fieldset', { class: 'details-category', 'data-category': category }, el('legend', {}, category),
      list.map((property) => propertyRow(property, values, set, show))));
  return el('section', { class: 'details', 'data-object': details.Object || path, 'aria-label': 'Details' },
    el('h3', { class: 'details-class' }, details.Class || ''),
    problem,
    categories,
    functionButtons(path, details.Functions || []));
}

function propertyRow(property, values, set, show) {
  const readOnly = (property.Flags || []).includes('ReadOnly');
  const enabled = editConditionHolds(property.EditCondition, values);
  return el('div', {
    class: `details-row${readOnly ? ' read-only' : ''}${enabled ? '' : ' edit-disabled'}`,
    'data-property': property.Name, title: property.ToolTip || null,
  }, el('span', { class: 'details-name' }, property.DisplayName || property.Name),
  propertyValue(property.Name, property.Value, property.DisplayName || property.Name, { readOnly, disabled: !enabled }, set, show));
}

// A struct opens into its fields, each edited by its path ("Transform.Translation.X"), as the
// details panel expands a struct (the property's own struct open, those inside it folded); any
// other value is one input.
function propertyValue(propertyPath, value, label, flags, set, show, depth = 0) {
  if (isStruct(value)) {
    return el('details', { class: 'details-struct', open: depth === 0, 'data-fold': propertyPath }, el('summary', {}, sizeOf(value)),
      Object.entries(value).map(([field, fieldValue]) =>
        el('div', { class: 'details-field', 'data-property': `${propertyPath}.${field}` },
          el('span', { class: 'details-name' }, field),
          propertyValue(`${propertyPath}.${field}`, fieldValue, `${label} ${field}`, flags, set, show, depth + 1))));
  }
  return valueInput(value, { label, ...flags, onCommit: (newValue) => set(propertyPath, newValue), onProblem: show });
}

function functionButtons(path, functions) {
  if (functions.length === 0) {
    return null;
  }
  return el('div', { class: 'details-functions' }, functions.map((fn) => el('button', {
    type: 'button', 'data-function': fn.Name, title: fn.Category || null,
    onclick: () => commitEdit(path, '/api/details/call', { path, function: fn.Name }),
  }, fn.Name)));
}

// ---- Data table editor ----

function tableEditor(path, table) {
  const problem = refusalLine(path);
  const columns = table.columns || [];
  const show = (text) => { problem.textContent = text; };
  const setCell = (row, field, value) => commitEdit(path, '/api/table/set', { path: table.path || path, row, field, value });
  const head = el('tr', {}, el('th', { scope: 'col' }, 'Row Name'),
    columns.map((column) => el('th', { scope: 'col', title: column.tooltip || null, 'data-field': column.name }, column.displayName || column.name)));
  const rows = (table.rows || []).map((row) => el('tr', { 'data-row': row.name },
    el('th', { scope: 'row' }, row.name),
    columns.map((column) => el('td', { 'data-field': column.name, class: column.readOnly ? 'read-only' : null },
      valueInput(row.cells?.[column.name] ?? null, {
        label: `${row.name} ${column.displayName || column.name}`, readOnly: column.readOnly,
        onCommit: (value) => setCell(row.name, column.name, value), onProblem: show,
      })))));
  return el('section', { class: 'table-editor', 'data-object': table.path || path, 'aria-label': 'Data table' },
    problem, el('div', { class: 'table-scroll' }, el('table', {}, el('thead', {}, head), el('tbody', {}, rows))));
}
