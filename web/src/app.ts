// What every part of the client shares: the line to the server, the open forms and the
// values the user changed since the last request.
import { Channel } from "./channel";
import type { FormView } from "./forms";
import type { WidgetView } from "./widgets/base";

export const app = {
  channel: null as unknown as Channel,
  forms: new Map<string, FormView>(),
  dirty: new Map<string, WidgetView>(),
  // While true, focus moves come from the server and raise no enter/exit events.
  quietFocus: false,
  // Times the user left a control. An answer to an event raised before the latest of them
  // comes after the user moved on: its focus moves would pull the user back.
  userMoves: 0,
};

// Whether the user typed into the widget since the last request took its value.
export function typedSinceLastRequest(widget: WidgetView): boolean {
  return app.dirty.get(`${widget.form.name}\u0000${widget.name}`) === widget;
}

// Values of controls out of the user's reach now (under a modal window, behind a message)
// wait for a later request: the server would ignore them.
export function takeValues(): [string, string, unknown][] {
  const values: [string, string, unknown][] = [];
  for (const [key, widget] of app.dirty) {
    if (app.forms.get(widget.form.name)?.widgets.get(widget.name) !== widget) {
      app.dirty.delete(key);
    } else if (widget.reachable(true)) {
      values.push([widget.form.name, widget.name, widget.value()]);
      app.dirty.delete(key);
    }
  }
  return values;
}

export function restoreValues(values: [string, string, unknown][]) {
  for (const [form, name] of values) {
    const widget = app.forms.get(form)?.widgets.get(name);
    if (widget) app.dirty.set(`${form}\u0000${name}`, widget);
  }
}

// The form keys go to: the open form on top (a modal one first).
export function topForm(): FormView | undefined {
  let top: FormView | undefined;
  for (const form of app.forms.values()) {
    if (!form.isShown() || form.host) continue;
    if (!top || form.rank() > top.rank()) top = form;
  }
  return top;
}
