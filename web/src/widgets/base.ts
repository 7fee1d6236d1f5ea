// What every control shares: its element (with data-form and data-w), the common properties
// (visible, enabled, hint, bounds, colours, busy text) and raising events to the server.
import { app } from "../app";
import { messageShowing } from "../messages";
import type { FormView } from "../forms";
import type { Answer, Props } from "../types";

export abstract class WidgetView {
  el!: HTMLElement;
  props: Props = {};
  events = new Set<string>();
  keys = new Set<string>();
  // The container it was placed in; null on the form's body.
  parent: WidgetView | null = null;

  constructor(
    readonly form: FormView,
    readonly name: string,
    readonly kind: string,
  ) {}

  protected abstract build(): HTMLElement;
  // Applies the kind's own properties.
  protected update(_p: Props): void {}

  mount(parent: HTMLElement, props: Props) {
    this.el = this.build();
    this.el.dataset.form = this.form.name;
    this.el.dataset.w = this.name;
    this.el.classList.add("vq-w", `vq-${this.kind}`);
    parent.appendChild(this.el);
    this.set(props);
  }

  set(p: Props) {
    Object.assign(this.props, p);
    if ("vis" in p) this.el.hidden = !p.vis;
    if ("en" in p) this.setEnabled(!!p.en);
    if ("hint" in p) this.el.title = p.hint;
    if ("box" in p) this.place(p.box);
    if ("fc" in p) {
      this.el.style.color = p.fc;
      this.el.style.background = p.bg;
      this.el.style.fontWeight = p.b ? "bold" : "";
      this.el.style.fontSize = p.fs ? `${p.fs}pt` : "";
      if (p.hc) this.el.style.setProperty("--vq-hover", p.hc);
      else this.el.style.removeProperty("--vq-hover");
      this.el.classList.toggle("vq-hover", !!p.hc);
    }
    if ("ev" in p) {
      this.events = new Set(p.ev);
      this.keys = new Set(p.keys);
      this.el.classList.toggle("vq-clickable", this.events.has("click") || this.events.has("dblclick"));
    }
    this.update(p);
  }

  // Where child controls of a container go.
  container(): HTMLElement {
    return this.el;
  }

  // The element that takes the keyboard focus, if any.
  focusTarget(): HTMLElement | null {
    return null;
  }

  // The value reported to the server (only for controls that take input).
  value(): unknown {
    return undefined;
  }

  protected setEnabled(enabled: boolean) {
    this.el.classList.toggle("vq-disabled", !enabled);
    this.el.setAttribute("aria-disabled", String(!enabled));
    const target = this.focusTarget() as HTMLInputElement | null;
    if (target && "disabled" in target) target.disabled = !enabled;
  }

  private place(box: number[]) {
    const [left, top, width, height] = box;
    const s = this.el.style;
    const placed = left >= 0 && top >= 0;
    s.position = placed ? "absolute" : "";
    s.left = placed ? `${left}px` : "";
    s.top = placed ? `${top}px` : "";
    s.width = width >= 0 ? `${width}px` : "";
    s.height = height >= 0 ? `${height}px` : "";
  }

  // Still on the page, visible with every container up to its form.
  isShown(): boolean {
    if (this.form.widgets.get(this.name) !== this || !this.form.isShown()) return false;
    for (let w: WidgetView | null = this; w; w = w.parent) if (w.props.vis === false) return false;
    return true;
  }

  // The server's rule of what the user can reach (ui/reach.h), so that nothing it would refuse
  // is sent: shown and enabled with every container and window, on the active sheet (any
  // sheet for values), its window on top of every modal one, no message box waiting.
  reachable(anySheet = false): boolean {
    if (!this.isShown() || messageShowing() || !this.form.reachable()) return false;
    for (let w: WidgetView | null = this; w; w = w.parent)
      if (w.props.en === false || (!anySheet && !w.onActiveSheet())) return false;
    return true;
  }

  // A tab sheet answers whether it is the one its page control shows.
  onActiveSheet(): boolean {
    return true;
  }

  canRaise(): boolean {
    return this.reachable();
  }

  markDirty() {
    app.dirty.set(`${this.form.name}\u0000${this.name}`, this);
  }

  raise(kind: string, extra: Record<string, unknown> = {}, guard = () => this.canRaise()): Promise<Answer | null> {
    return app.channel.send(
      { k: kind, f: this.form.name, w: this.name, ...extra },
      { busy: this.props.busy || undefined, guard },
    );
  }

  // Raises the event only when the server has a handler for it.
  raiseIfBound(kind: string, extra: Record<string, unknown> = {}) {
    if (this.events.has(kind)) void this.raise(kind, extra);
  }

  // Enter (focus gained) and exit (focus lost) events, unless the server moved the focus.
  protected watchFocus(input: HTMLElement) {
    input.addEventListener("focus", () => {
      if (!app.quietFocus) this.raiseIfBound("enter");
    });
    // A message box taking the focus is not the user leaving the control.
    input.addEventListener("blur", () => {
      if (app.quietFocus || messageShowing()) return;
      app.userMoves++;
      this.raiseIfBound("exit");
    });
  }

  // Click and double-click on the whole element.
  protected watchClicks(el: HTMLElement) {
    el.addEventListener("click", () => {
      if (this.props.en !== false) this.raiseIfBound("click");
    });
    el.addEventListener("dblclick", () => {
      if (this.props.en !== false) this.raiseIfBound("dblclick");
    });
  }

  destroy() {}
}
