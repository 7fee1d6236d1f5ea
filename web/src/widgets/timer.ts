// A timer counts in the browser while its form is shown and it is enabled; each tick is an
// event, and the next count starts after the server has answered it.
import type { Props } from "../types";
import { WidgetView } from "./base";

export class TimerView extends WidgetView {
  private handle = 0;
  protected build() {
    const el = document.createElement("span");
    el.hidden = true;
    return el;
  }
  set(p: Props) {
    Object.assign(this.props, p);
    if ("ev" in p) this.events = new Set(p.ev);
    this.refresh();
  }
  // Starts the count again (form shown, timer enabled or re-armed by the server).
  refresh() {
    window.clearTimeout(this.handle);
    this.handle = 0;
    if (!this.running()) return;
    this.handle = window.setTimeout(() => void this.tick(), Math.max(1, this.props.int ?? 0));
  }
  private running(): boolean {
    // The server's rule for timers: enabled, visible with its containers, whatever window
    // is on top. Its own element is always hidden.
    return this.props.en !== false && this.events.has("timer") && (this.parent?.isShown() ?? this.form.isShown());
  }
  private async tick() {
    this.handle = 0;
    const arm = this.props.arm;
    await this.raise("timer");
    // The answer may have re-armed or stopped the timer already.
    if (this.handle === 0 && this.props.arm === arm) this.refresh();
  }
  canRaise(): boolean {
    return this.form.widgets.get(this.name) === this && this.running();
  }
  destroy() {
    window.clearTimeout(this.handle);
  }
}
