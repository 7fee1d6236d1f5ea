// Keys: a control's own binding first, then Enter moves to the next control, then the
// form's bindings (Esc asks the server to close the window).
import { app, topForm } from "./app";
import { messageShowing } from "./messages";
import type { WidgetView } from "./widgets/base";

const kBound = new Set(["Escape", "Enter", "F2", "F3", "F4", "F6", "F7", "Insert", "Delete", "Home", "."]);

function widgetOf(target: EventTarget | null): WidgetView | undefined {
  const el = (target as HTMLElement | null)?.closest?.("[data-w]") as HTMLElement | null;
  if (!el) return undefined;
  return app.forms.get(el.dataset.form!)?.widgets.get(el.dataset.w!);
}

function typing(target: EventTarget | null) {
  const el = target as HTMLElement | null;
  return !!el && (el.tagName === "TEXTAREA" || (el.tagName === "INPUT" && (el as HTMLInputElement).type !== "checkbox"));
}

function focusNext(widget: WidgetView) {
  const form = widget.form;
  const order = Array.from(form.widgets.values());
  for (let i = order.indexOf(widget) + 1; i < order.length; i++) {
    const target = order[i].focusTarget();
    if (target && order[i].canRaise() && target.offsetParent !== null) {
      target.focus();
      return;
    }
  }
}

export function onKeyDown(e: KeyboardEvent) {
  if (messageShowing() || e.isComposing || e.altKey || e.ctrlKey || e.metaKey) return;
  const key = e.key;
  if (!kBound.has(key)) return;
  const top = topForm();
  let widget = widgetOf(e.target);
  // Under a modal window nothing else takes keys.
  if (widget && top?.props.modal && widget.form !== top && widget.form.host !== top) widget = undefined;
  if (widget && widget.keys.has(key) && (key !== "." || widget.kind === "grid")) {
    e.preventDefault();
    void widget.raise("key", { key, ...(widget as any).keyArgs?.() });
    return;
  }
  if (key === "Enter") {
    const tag = (e.target as HTMLElement).tagName;
    if (widget && tag !== "TEXTAREA" && tag !== "BUTTON") {
      e.preventDefault();
      focusNext(widget);
    }
    return;
  }
  if (key === "." || ((key === "Delete" || key === "Home") && typing(e.target))) return;
  const form = widget?.form ?? top;
  if (!form) return;
  if (key.startsWith("F")) e.preventDefault();
  if (form.keys.has(key) || (key === "Escape" && !form.props.main && !form.host)) {
    e.preventDefault();
    void app.channel.send({ k: "key", f: form.name, key }, { guard: () => form.reachable() });
  }
}
