// The message log pane and the notifications that pop up in the corner, as the editor shows them.
import { clear, el, getJson, onProblems } from './util.js';

const list = () => document.getElementById('log-messages');
const toasts = () => document.getElementById('notifications');

function messageRow(message) {
  const severity = String(message.severity || 'Info');
  return el('li', { class: `log-row severity-${severity.toLowerCase()}`, 'data-severity': severity },
    el('span', { class: 'log-name' }, message.log || ''),
    el('span', { class: 'log-severity' }, severity),
    el('span', { class: 'log-text' }, message.text || ''));
}

function scrollToEnd() {
  const pane = list();
  pane.scrollTop = pane.scrollHeight;
}

// The whole log since the server started, replacing what the page had.
export async function refreshLog() {
  try {
    const log = await getJson('/api/log');
    clear(list()).append(...(log.messages || []).map(messageRow));
    const kept = document.getElementById('notification-list');
    clear(kept).append(...(log.notifications || []).map((text) => el('li', {}, text)));
    scrollToEnd();
  } catch (error) {
    reportError(error, 'The message log could not be read');
  }
}

export function addLogMessage(message) {
  list().append(messageRow(message));
  scrollToEnd();
}

// A message of the page itself (a refused request, a lost connection), in the same log.
export function addPageMessage(severity, text) {
  addLogMessage({ log: 'Page', severity, text });
}

function showToast(text, kind) {
  const toast = el('div', { class: `toast toast-${kind}`, role: kind === 'error' ? 'alert' : 'status' }, text,
    el('button', { type: 'button', class: 'toast-close', 'aria-label': 'Dismiss', onclick: () => toast.remove() }, '×'));
  toasts().append(toast);
  setTimeout(() => toast.remove(), 8000);
}

// A notification: kept in the list under the log and shown for a while in the corner.
export function notify(text) {
  document.getElementById('notification-list').append(el('li', {}, text));
  showToast(text, 'info');
}

// What the server refused, told to the user (after what the page was doing, when given): in the
// log, and as a notification so it is seen.
export function reportError(error, doing = '') {
  // While a dialog waits the editor answers nothing else; the views are read again after it.
  if (error?.status === 409 && document.querySelector('[role="dialog"]')) {
    return;
  }
  const reason = error instanceof Error ? error.message : String(error);
  const text = doing ? `${doing}: ${reason}` : reason;
  addPageMessage('Error', text);
  showToast(text, 'error');
}

// Problems an action logged while it ran: in the log, and errors also in the corner.
onProblems((problems) => {
  for (const problem of problems) {
    addLogMessage({ log: 'Editor', severity: problem.severity, text: problem.text });
    if (String(problem.severity).toLowerCase() === 'error') {
      showToast(problem.text, 'error');
    }
  }
});
