// A form: a window (caption bar, close button, modal veil), the page itself for the main
// window, or a frame inside its host. Its controls are laid in creation order.
import { app } from "./app";
import type { Props, WidgetPlan } from "./types";
import type { WidgetView } from "./widgets/base";
import { GridView, makeWidget, TabsView, TabView, TimerView } from "./widgets/index";

export class FormView {
  el: HTMLDivElement;
  body: HTMLDivElement;
  widgets = new Map<string, WidgetView>();
  props: Props = {};
  keys = new Set<string>();
  custom = new Set<string>();
  host: FormView | null = null;
  private bar: HTMLDivElement;
  private title: HTMLSpanElement;
  private veil: HTMLDivElement;

  constructor(readonly name: string) {
    this.el = document.createElement("div");
    this.el.className = "vq-form";
    this.el.dataset.form = name;
    this.el.hidden = true;
    this.bar = document.createElement("div");
    this.bar.className = "vq-caption";
    this.title = document.createElement("span");
    this.title.className = "vq-caption-text";
    const close = document.createElement("button");
    close.type = "button";
    close.className = "vq-close";
    close.textContent = "×";
    close.tabIndex = -1;
    close.addEventListener("click", () => void app.channel.send({ k: "close", f: this.name }, { guard: () => this.reachable() }));
    this.bar.append(this.title, close);
    this.body = document.createElement("div");
    this.body.className = "vq-body";
    this.el.append(this.bar, this.body);
    this.veil = document.createElement("div");
    this.veil.className = "vq-veil";
    this.veil.hidden = true;
    this.dragWithCaption();
  }

  create(props: Props, plans: WidgetPlan[]) {
    // On the page (still hidden) before its controls are built: grids measure their element.
    Object.assign(this.props, props, { vis: false });
    this.place();
    for (const plan of plans) {
      const widget = makeWidget(this, plan.w, plan.k);
      const parent = plan.in ? this.widgets.get(plan.in) : undefined;
      widget.parent = parent ?? null;
      this.widgets.set(plan.w, widget);
      widget.mount(parent ? parent.container() : this.body, plan.p);
      if (parent instanceof TabsView && widget instanceof TabView) parent.addSheet(widget);
    }
    this.set(props);
  }

  set(p: Props) {
    const wasShown = this.isShown();
    Object.assign(this.props, p);
    if ("cap" in p) this.title.textContent = p.cap;
    if ("keys" in p) {
      this.keys = new Set(p.keys);
      this.custom = new Set(p.custom ?? []);
    }
    if ("main" in p) this.place();
    if ("box" in p) this.place();
    if ("z" in p || "modal" in p || "vis" in p) this.stack();
    if ("vis" in p) {
      this.el.hidden = !p.vis;
      this.veil.hidden = !(p.vis && this.props.modal);
      if (!wasShown && this.isShown()) this.shown();
      if (wasShown && !this.isShown()) this.hidden();
    }
  }

  isShown(): boolean {
    return !!this.props.vis && (!this.host || this.host.isShown());
  }

  // Shown and enabled with its hosts, and its window is the modal one on top or above it
  // (the server's rule, ui/reach.h).
  reachable(): boolean {
    if (!this.isShown()) return false;
    let window: FormView = this;
    for (let f: FormView | null = this; f; f = f.host) {
      if (f.props.en === false) return false;
      window = f;
    }
    for (const other of app.forms.values())
      if (other.props.modal && other.props.vis && !other.host && other.rank() > window.rank()) return false;
    return true;
  }

  // Modal windows above the others, "on top" windows above all but the message boxes.
  rank(): number {
    return (this.props.top ? 200000 : 0) + (this.props.modal ? 100000 : 0) + (this.props.z ?? 0);
  }

  focusFirst() {
    for (const w of this.widgets.values()) {
      const target = w.focusTarget();
      if (target && w.canRaise() && target.offsetParent !== null) {
        app.quietFocus = true;
        target.focus();
        app.quietFocus = false;
        return;
      }
    }
  }

  remove() {
    for (const w of this.widgets.values()) w.destroy();
    this.el.remove();
    this.veil.remove();
  }

  private place() {
    const p = this.props;
    const desktop = document.getElementById("vq-desktop")!;
    this.host = p.host ? (app.forms.get(p.host) ?? null) : null;
    const parent = this.host ? this.host.body : desktop;
    if (this.el.parentElement !== parent) parent.appendChild(this.el);
    if (!this.veil.parentElement) desktop.appendChild(this.veil);
    this.el.classList.toggle("vq-main", !!p.main);
    this.el.classList.toggle("vq-frame", !!this.host);
    this.el.classList.toggle("vq-window", !p.main && !this.host);
    this.el.classList.toggle("vq-borderless", !!p.bl || !!p.main || !!this.host);
    this.el.classList.toggle("vq-maximized", !!p.max);
    this.bar.hidden = !!p.bl || !!p.main || !!this.host;
    const [left, top, width, height] = (p.box as number[] | undefined) ?? [-1, -1, -1, -1];
    const s = this.el.style;
    if (p.main) return;
    s.width = width >= 0 ? `${width}px` : "";
    s.height = height >= 0 ? `${height}px` : "";
    const centre = left < 0 || top < 0;
    this.el.classList.toggle("vq-centred", centre && !this.host);
    s.left = centre ? "" : `${left}px`;
    s.top = centre ? "" : `${top}px`;
  }

  private stack() {
    const z = 100 + this.rank();
    this.el.style.zIndex = this.props.main || this.host ? "" : String(z);
    this.veil.style.zIndex = String(z - 1);
  }

  private shown() {
    for (const w of this.widgets.values()) {
      if (w instanceof TimerView) w.refresh();
      if (w instanceof GridView) w.redraw();
    }
    if (!this.props.main && !this.host) queueMicrotask(() => this.focusFirst());
  }

  private hidden() {
    for (const w of this.widgets.values()) if (w instanceof TimerView) w.refresh();
    if (this.el.contains(document.activeElement)) (document.activeElement as HTMLElement).blur();
  }

  private dragWithCaption() {
    this.bar.addEventListener("pointerdown", (down) => {
      if ((down.target as HTMLElement).closest("button") || this.props.max) return;
      const rect = this.el.getBoundingClientRect();
      const dx = down.clientX - rect.left;
      const dy = down.clientY - rect.top;
      const move = (e: PointerEvent) => {
        this.el.classList.remove("vq-centred");
        this.el.style.left = `${Math.max(0, e.clientX - dx)}px`;
        this.el.style.top = `${Math.max(0, e.clientY - dy)}px`;
      };
      const up = () => {
        window.removeEventListener("pointermove", move);
        window.removeEventListener("pointerup", up);
      };
      window.addEventListener("pointermove", move);
      window.addEventListener("pointerup", up);
    });
  }
}
