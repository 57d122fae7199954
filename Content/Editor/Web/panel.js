// The project editor panel, drawn from the widget tree the server reads out of the panel's
// blueprint. Nothing here knows the panel's layout: a box becomes a flex box, a text a span, a
// button a button that sends its press back by widget name. A new layout in the blueprint is a
// new page with no change here.
import { coalesced, drawIfChanged, el, forgetDrawn, getJson, post } from './util.js';
import { reportError } from './log.js';

// "/Script/UnrealEd.VerticalBox" and "VerticalBox" name the same class.
function shortClass(name) {
  return String(name || '').split('.').pop();
}

const renderers = {
  VerticalBox: (node) => box(node, 'widget-vbox'),
  HorizontalBox: (node) => box(node, 'widget-hbox'),
  TextBlock: (node) => el('span', { class: 'widget-text' }, node.text ?? ''),
  Image: (node) => (node.image
    ? el('img', { class: 'widget-image', src: node.image, alt: '' })
    : el('span', { class: 'widget-image widget-image-empty' })),
  EditorUtilityButton: (node) => el('button', {
    type: 'button', class: 'widget-button', 'data-function': node.function ?? '',
    onclick: () => pressButton(node.widget),
  }, node.label ?? ''),
  EditorUtilityComboBoxString: comboBox,
};

function box(node, className) {
  return el('div', { class: className }, renderChildren(node));
}

function comboBox(node) {
  const options = node.options || [];
  const select = el('select', { class: 'widget-combo', 'aria-label': node.widget },
    options.map((option) => el('option', { value: option, selected: option === node.selected }, option)));
  if (!options.includes(node.selected)) {
    select.selectedIndex = -1;
  }
  select.addEventListener('change', () => selectOption(node.widget, select.value));
  return select;
}

function renderChildren(node) {
  return (node.children || []).map(renderWidget).filter(Boolean);
}

// One widget and what it holds; an invisible widget is not drawn at all, a class the page has
// no drawing for is a plain box of its children.
function renderWidget(node) {
  if (!node || node.visible === false) {
    return null;
  }
  const render = renderers[shortClass(node.class)] || ((n) => box(n, 'widget-box'));
  const element = render(node);
  element.setAttribute('data-widget', node.widget ?? '');
  element.setAttribute('data-class', shortClass(node.class));
  return element;
}

let onPanelRead = () => {};

// The tab strip wants to know whether the panel is open and what its tab is called.
export function onPanelChange(listener) {
  onPanelRead = listener;
}

async function readPanel() {
  const body = document.getElementById('panel-body');
  try {
    const panel = await getJson('/api/panel');
    // When the tree changed it is drawn anew; the widget that had the focus keeps it.
    const focused = body.contains(document.activeElement) ? document.activeElement.getAttribute('data-widget') : null;
    if (drawIfChanged(body, panel.open ? panel.root : null, () => (panel.open ? renderWidget(panel.root) : null)) && focused) {
      body.querySelector(`[data-widget="${CSS.escape(focused)}"]`)?.focus();
    }
    onPanelRead(panel);
  } catch (error) {
    reportError(error, 'The project editor panel could not be read');
  }
}

// Change events and presses both ask for the panel; overlapping reads collapse into one more.
export const refreshPanel = coalesced(readPanel);

async function pressButton(widget) {
  try {
    await post('/api/panel/press', { widget });
  } catch (error) {
    reportError(error);
  }
  await refreshPanel();
}

async function selectOption(widget, option) {
  try {
    await post('/api/panel/select', { widget, option });
  } catch (error) {
    reportError(error);
  }
  forgetDrawn(document.getElementById('panel-body'));
  await refreshPanel();
}
