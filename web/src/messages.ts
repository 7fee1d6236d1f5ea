// Message boxes queue: one shows at a time, in the order the server sent them. A question's
// answer goes back to the server as an event.
import { app } from "./app";

export interface MessageSpec {
  text: string;
  buttons: string[];
  id?: number;
  ask?: boolean;
}

const queue: MessageSpec[] = [];
let showing = false;
// Where the focus goes once the last box closes: where the server put it, else back.
let returnTo: HTMLElement | null = null;
let focusAfter: (() => void) | null = null;

export function showMessage(message: MessageSpec) {
  queue.push(message);
  if (!showing) {
    returnTo = document.activeElement as HTMLElement | null;
    next();
  }
}

export function focusAfterMessages(focus: () => void) {
  focusAfter = focus;
}

function next() {
  const message = queue.shift();
  showing = !!message;
  if (!message) {
    const focus = focusAfter ?? (() => returnTo?.focus());
    focusAfter = returnTo = null;
    app.quietFocus = true;
    focus();
    app.quietFocus = false;
    return;
  }
  const veil = document.createElement("div");
  veil.className = "vq-message-veil";
  const box = document.createElement("div");
  box.className = "vq-message";
  box.setAttribute("role", message.ask ? "alertdialog" : "alert");
  box.dataset.message = message.ask ? "question" : "info";
  const text = document.createElement("div");
  text.className = "vq-message-text";
  text.textContent = message.text;
  const row = document.createElement("div");
  row.className = "vq-message-buttons";
  const close = (answer: boolean) => {
    veil.remove();
    // The server takes nothing else until each of its boxes is answered, a message by its OK.
    if (message.id) void app.channel.send({ k: "answer", id: message.id, yes: answer });
    next();
  };
  message.buttons.forEach((caption, i) => {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = caption;
    b.dataset.answer = message.ask ? (i === 0 ? "yes" : "no") : "ok";
    b.addEventListener("click", () => close(i === 0));
    row.appendChild(b);
  });
  box.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      close(!message.ask);
    }
  });
  box.append(text, row);
  veil.appendChild(box);
  document.body.appendChild(veil);
  (row.firstElementChild as HTMLElement | null)?.focus();
}

export function messageShowing() {
  return showing;
}
