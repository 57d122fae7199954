// The message log pane and the notifications that pop up in the corner, as the editor shows them.
// The editor's own messages are read again whenever it says they changed; what the page itself
// had to say (a refused request, a problem an action logged) is kept beside them.
import { clear, el, getJson, onProblems } from './util.js';

const editorSide = { messages: [], notifications: [] };
const pageSide = { messages: [], notifications: [] };

function messageRow(message) {
  const severity = String(message.severity || 'Info');
  return el('li', { class: `log-row severity-${severity.toLowerCase()}`, 'data-severity': severity },
    el('span', { class: 'log-name' }, message.log || ''),
    el('span', { class: 'log-severity' }, severity),
    el('span', { class: 'log-text' }, message.text || ''));
}

function drawLog() {
  const messages = clear(document.getElementById('log-messages'));
  messages.append(...[...editorSide.messages, ...pageSide.messages].map(messageRow));
  messages.scrollTop = messages.scrollHeight;
  clear(document.getElementById('notification-list'))
    .append(...[...editorSide.notifications, ...pageSide.notifications].map((text) => el('li', {}, text)));
}

// The editor's log and notifications since the server started.
export async function refreshLog() {
  try {
    const log = await getJson('/api/log');
    editorSide.messages = log.messages || [];
    editorSide.notifications = log.notifications || [];
    drawLog();
  } catch (error) {
    reportError(error, 'The message log could not be read');
  }
}

// A message the editor logged ({"log", "severity", "text"}), pushed as it happened.
export function addLogMessage(message) {
  editorSide.messages.push(message);
  drawLog();
}

// A message of the page itself (a refused request, a lost connection), in the same log.
export function addPageMessage(severity, text, log = 'Page') {
  pageSide.messages.push({ log, severity, text });
  drawLog();
}

function showToast(text, kind) {
  const toast = el('div', { class: `toast toast-${kind}`, role: kind === 'error' ? 'alert' : 'status' }, text,
    el('button', { type: 'button', class: 'toast-close', 'aria-label': 'Dismiss', onclick: () => toast.remove() }, '×'));
  document.getElementById('notifications').append(toast);
  setTimeout(() => toast.remove(), 8000);
}

// A notification of the editor: kept in the list under the log and shown for a while in the corner.
export function notify(text) {
  editorSide.notifications.push(text);
  drawLog();
  showToast(text, 'info');
}

// A notification of the page itself (what a save wrote).
export function notifyFromPage(text) {
  pageSide.notifications.push(text);
  drawLog();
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
    addPageMessage(problem.severity, problem.text, 'Editor');
    if (String(problem.severity).toLowerCase() === 'error') {
      showToast(problem.text, 'error');
    }
  }
});
