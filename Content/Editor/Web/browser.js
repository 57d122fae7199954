// The content browser: a tree of content folders with their colours, the assets of the chosen
// folder with their type colours, each asset's context menu, and what the browser was last
// synced to (by an import or a panel button), shown and highlighted.
import { assetName, byteColorToCss, coalesced, drawIfChanged, el, getJson, linearColorToCss, post, query } from './util.js';
import { reportError } from './log.js';
import { openEditor } from './editors.js';

const state = {
  roots: ['/Game'],
  expanded: new Set(['/Game']),
  listings: new Map(),
  folder: '/Game',
  sync: { assets: [], folders: [] },
  seenSync: null,
};

function folderOf(objectPath) {
  return objectPath.slice(0, objectPath.lastIndexOf('/')) || '/';
}

function ancestorsOf(folder) {
  const parts = folder.split('/').filter(Boolean);
  return parts.map((_, index) => `/${parts.slice(0, index + 1).join('/')}`);
}

// What the browser was last synced to: assets (object paths) and folders.
function syncOf(listing) {
  const sync = listing.SyncedTo || {};
  return { assets: sync.Assets || [], folders: sync.Folders || [] };
}

// A new sync moves the browser as the editor's does: to the synced folder, or to the folder of
// the first synced asset, with the tree opened down to it.
function followSync(sync) {
  const key = JSON.stringify(sync);
  if (key === state.seenSync) {
    return false;
  }
  state.seenSync = key;
  const target = sync.folders[0] ?? (sync.assets[0] && folderOf(sync.assets[0]));
  if (!target) {
    return false;
  }
  const ancestors = ancestorsOf(target);
  if (ancestors.length && !state.roots.includes(ancestors[0])) {
    state.roots.push(ancestors[0]);
  }
  ancestors.forEach((folder) => state.expanded.add(folder));
  state.folder = target;
  return true;
}

async function list(folder) {
  const listing = await getJson(query('/api/browser', { folder }));
  state.listings.set(folder, listing);
  return listing;
}

async function readBrowser() {
  try {
    const current = await list(state.folder);
    state.sync = syncOf(current);
    if (followSync(state.sync)) {
      await list(state.folder);
    }
    const shown = [...state.expanded].filter((folder) => folder !== state.folder && isShownInTree(folder));
    await Promise.all(shown.map((folder) => list(folder).catch(() => state.expanded.delete(folder))));
  } catch (error) {
    // A folder that is gone (a reset deleted it) leaves the browser at the top folder.
    if (error.status === 404 && state.folder !== state.roots[0]) {
      state.expanded.delete(state.folder);
      state.folder = state.roots[0];
      return readBrowser();
    }
    reportError(error, `The content browser could not list ${state.folder}`);
  }
  return draw();
}

export const refreshBrowser = coalesced(readBrowser);

function isShownInTree(folder) {
  return ancestorsOf(folder).slice(0, -1).every((ancestor) => state.expanded.has(ancestor));
}

function draw() {
  const { roots, folder, sync } = state;
  const listings = Object.fromEntries(state.listings);
  drawIfChanged(document.getElementById('browser-tree'), { roots, folder, sync, listings, expanded: [...state.expanded] },
    () => el('ul', { role: 'tree', 'aria-label': 'Content folders' }, roots.map((root) => folderNode(root, null))));
  document.getElementById('browser-path').textContent = folder;
  drawIfChanged(document.getElementById('browser-assets'), { folder, sync, listing: listings[folder] }, drawAssets);
}

// ---- Folder tree ----

function folderNode(path, color) {
  const listing = state.listings.get(path);
  const children = state.expanded.has(path) && listing ? listing.Folders || [] : [];
  const expanded = state.expanded.has(path);
  const ownColor = listing ? listing.Color : color;
  const icon = el('span', { class: 'folder-icon', 'aria-hidden': 'true' });
  const css = linearColorToCss(ownColor);
  if (css) {
    icon.style.setProperty('--folder-color', css);
  }
  const row = el('div', { class: 'tree-row' },
    el('button', {
      type: 'button', class: 'tree-toggle', 'aria-label': `${expanded ? 'Collapse' : 'Expand'} ${path}`,
      onclick: () => toggleFolder(path),
    }, expanded ? '▾' : '▸'),
    el('button', {
      type: 'button', class: 'tree-folder', title: path, 'data-folder': path, 'aria-current': path === state.folder ? 'true' : null,
      onclick: () => showFolder(path),
    }, icon, path.split('/').pop()));
  return el('li', {
    role: 'treeitem', 'aria-expanded': String(expanded), class: state.sync.folders.includes(path) ? 'synced' : null,
  }, row, children.length ? el('ul', { role: 'group' }, children.map((child) => folderNode(child.Path, child.Color))) : null);
}

function toggleFolder(path) {
  if (state.expanded.has(path)) {
    state.expanded.delete(path);
  } else {
    state.expanded.add(path);
  }
  refreshBrowser();
}

function showFolder(path) {
  state.folder = path;
  state.expanded.add(path);
  refreshBrowser();
}

// ---- Assets ----

function drawAssets() {
  const listing = state.listings.get(state.folder);
  const assets = listing ? listing.Assets || [] : [];
  return assets.length ? assets.map(assetTile) : el('p', { class: 'empty' }, 'This folder has no assets.');
}

function assetTile(asset) {
  const synced = state.sync.assets.includes(asset.ObjectPath);
  const tile = el('button', {
    type: 'button', class: synced ? 'asset-tile synced' : 'asset-tile', 'data-asset': asset.ObjectPath,
    'data-synced': synced ? 'true' : null, title: `${asset.ObjectPath}\n${asset.Class}`,
  }, el('span', { class: 'asset-thumb', 'aria-hidden': 'true' }),
  el('span', { class: 'asset-name' }, assetName(asset.ObjectPath)),
  el('span', { class: 'asset-type' }, asset.TypeName ?? String(asset.Class || '').split('.').pop()));
  const color = byteColorToCss(asset.TypeColor);
  if (color) {
    tile.style.setProperty('--type-color', color);
  }
  tile.addEventListener('dblclick', () => openEditor(asset.ObjectPath));
  tile.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      openEditor(asset.ObjectPath);
    } else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      const box = tile.getBoundingClientRect();
      showContextMenu(asset, box.left + 8, box.bottom);
    }
  });
  tile.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    showContextMenu(asset, event.clientX, event.clientY);
  });
  return tile;
}

// ---- Context menu ----

function closeContextMenu() {
  document.getElementById('context-menu')?.remove();
}

function showContextMenu(asset, x, y) {
  closeContextMenu();
  const entries = asset.Actions || [];
  const menu = el('div', { id: 'context-menu', class: 'context-menu', role: 'menu', 'aria-label': assetName(asset.ObjectPath) },
    entries.map((entry) => el('button', {
      type: 'button', role: 'menuitem', title: entry.ToolTip || null,
      onclick: () => runAction(asset.ObjectPath, entry.Label),
    }, entry.Label)),
    entries.length ? null : el('button', { type: 'button', role: 'menuitem', disabled: true }, 'No actions'));
  document.body.append(menu);
  // Kept inside the window: the content browser sits at its bottom edge.
  const { width, height } = menu.getBoundingClientRect();
  menu.style.setProperty('left', `${Math.max(0, Math.min(x, window.innerWidth - width))}px`);
  menu.style.setProperty('top', `${Math.max(0, Math.min(y, window.innerHeight - height))}px`);
  menu.querySelector('button:not([disabled])')?.focus();
}

async function runAction(assetPath, label) {
  closeContextMenu();
  try {
    await post('/api/browser/action', { asset: assetPath, label });
  } catch (error) {
    reportError(error);
  }
  refreshBrowser();
}

document.addEventListener('click', (event) => {
  if (!event.target.closest?.('#context-menu')) {
    closeContextMenu();
  }
});
document.addEventListener('keydown', (event) => event.key === 'Escape' && closeContextMenu());
