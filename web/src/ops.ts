// Applies the server's operations, in the order given.
import { app } from "./app";
import { FormView } from "./forms";
import { focusAfterMessages, messageShowing, showMessage } from "./messages";
import type { Op } from "./types";

// `userMovedOn`: the user left a control after raising the event answered. Its focus moves are
// then dropped (the events the user raised since will place the focus), unless the answer
// shows a message: the focus is where the user goes on after reading it.
export function applyOps(ops: Op[], userMovedOn = false) {
  const keepFocus = !userMovedOn || messageShowing() || ops.some((op) => op.op === "msg");
  for (const op of ops) {
    if (op.op === "focus" && !keepFocus) continue;
    try {
      applyOp(op);
    } catch (error) {
      // One broken operation must not stop the rest of the answer.
      console.error("vq: operation failed", op, error);
    }
  }
}

function applyOp(op: Op) {
  {
    switch (op.op) {
      case "form": {
        app.forms.get(op.f!)?.remove();
        const form = new FormView(op.f!);
        app.forms.set(op.f!, form);
        form.create(op.p ?? {}, op.ws ?? []);
        break;
      }
      case "set": {
        const form = app.forms.get(op.f!);
        if (!form) break;
        if (op.w) form.widgets.get(op.w)?.set(op.p ?? {});
        else form.set(op.p ?? {});
        break;
      }
      case "remove":
        app.forms.get(op.f!)?.remove();
        app.forms.delete(op.f!);
        break;
      case "focus":
        queueMicrotask(() => {
          if (messageShowing()) focusAfterMessages(() => focus(op.f!, op.w!));
          else focus(op.f!, op.w!);
        });
        break;
      case "msg":
        showMessage({ text: op.text, buttons: op.buttons ?? [], id: op.id, ask: !!op.ask });
        break;
      case "download":
        download(op.url, op.name);
        break;
      case "open":
        window.open(op.url, "_blank", "noopener");
        break;
      case "restart":
        location.replace("/");
        break;
      case "page":
        location.replace(op.url);
        break;
    }
  }
}

// The server's focus wins over the browser's own move, and raises no enter or exit event.
function focus(formName: string, widgetName: string) {
  const target = app.forms.get(formName)?.widgets.get(widgetName)?.focusTarget();
  if (!target) return;
  const quiet = app.quietFocus;
  app.quietFocus = true;
  target.focus();
  if (target instanceof HTMLInputElement && target.type !== "checkbox") target.select();
  app.quietFocus = quiet;
}

function download(url: string, name: string) {
  const a = document.createElement("a");
  a.href = url;
  a.download = name || "";
  document.body.appendChild(a);
  a.click();
  a.remove();
}
