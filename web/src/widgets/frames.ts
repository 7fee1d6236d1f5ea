// Frames (an address, or HTML of the screen's own, served as a session file, with its
// scripts isolated from the page) and the upload button.
import { app } from "../app";
import type { Props } from "../types";
import { showMessage } from "../messages";
import { WidgetView } from "./base";

export class UrlFrameView extends WidgetView {
  private frame!: HTMLIFrameElement;
  protected build() {
    this.frame = document.createElement("iframe");
    this.frame.addEventListener("load", () => {
      if (this.props.url) this.raiseIfBound("load");
    });
    return this.frame;
  }
  protected update(p: Props) {
    if ("gen" in p) {
      if (p.url) this.frame.src = p.url;
      else this.frame.removeAttribute("src");
    }
  }
}

export class HtmlFrameView extends WidgetView {
  private frame!: HTMLIFrameElement;
  private names = new Set<string>();
  private listener = (e: MessageEvent) => {
    if (e.source !== this.frame.contentWindow || typeof e.data !== "object" || !e.data) return;
    const { event, params } = e.data as { event?: unknown; params?: unknown };
    if (typeof event !== "string" || !this.names.has(event)) return;
    void this.raise("custom", { name: event, params: typeof params === "object" && params ? params : {} });
  };
  protected build() {
    this.frame = document.createElement("iframe");
    // Scripts run, but in an opaque origin: no access to the page, its cookies or the server.
    this.frame.setAttribute("sandbox", "allow-scripts allow-forms allow-popups allow-modals");
    this.frame.setAttribute("allow", "camera; microphone");
    window.addEventListener("message", this.listener);
    return this.frame;
  }
  protected update(p: Props) {
    if ("src" in p) this.frame.src = p.src;
    if ("names" in p) this.names = new Set(p.names);
  }
  destroy() {
    window.removeEventListener("message", this.listener);
  }
}

export class UploadView extends WidgetView {
  private button!: HTMLButtonElement;
  private input!: HTMLInputElement;
  protected build() {
    const el = document.createElement("div");
    this.button = document.createElement("button");
    this.button.type = "button";
    this.input = document.createElement("input");
    this.input.type = "file";
    this.input.hidden = true;
    this.button.addEventListener("click", () => this.input.click());
    this.input.addEventListener("change", () => {
      const file = this.input.files?.[0];
      this.input.value = "";
      if (!file) return;
      if (file.size > (this.props.max ?? Infinity)) {
        showMessage({ text: this.props.big ?? "", buttons: [this.props.ok ?? ""] });
        return;
      }
      void app.channel.send(
        { k: "upload", f: this.form.name, w: this.name },
        { file, busy: this.props.busy || undefined, guard: () => this.canRaise() },
      );
    });
    this.watchFocus(this.button);
    el.append(this.button, this.input);
    return el;
  }
  focusTarget() {
    return this.button;
  }
  protected update(p: Props) {
    if ("cap" in p) this.button.textContent = p.cap;
    if ("accept" in p) this.input.accept = p.accept;
  }
}
