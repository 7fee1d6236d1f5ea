// Controls that only show and click: label, button, image, panel and group box.
import type { Props } from "../types";
import { WidgetView } from "./base";

export class LabelView extends WidgetView {
  protected build() {
    const el = document.createElement("span");
    this.watchClicks(el);
    return el;
  }
  protected update(p: Props) {
    if ("cap" in p) this.el.textContent = p.cap;
  }
}

export class ButtonView extends WidgetView {
  private button!: HTMLButtonElement;
  protected build() {
    this.button = document.createElement("button");
    this.button.type = "button";
    this.watchClicks(this.button);
    this.watchFocus(this.button);
    return this.button;
  }
  focusTarget() {
    return this.button;
  }
  protected update(p: Props) {
    if ("cap" in p) this.button.textContent = p.cap;
  }
}

export class ImageView extends WidgetView {
  private img!: HTMLImageElement;
  protected build() {
    const el = document.createElement("div");
    this.img = document.createElement("img");
    this.img.alt = "";
    el.appendChild(this.img);
    this.watchClicks(el);
    return el;
  }
  protected update(p: Props) {
    if ("src" in p) {
      this.img.hidden = !p.src;
      if (p.src) this.img.src = p.src;
      else this.img.removeAttribute("src");
      this.img.classList.toggle("vq-fit", !!p.fit);
    }
  }
}

export class PanelView extends WidgetView {
  protected build() {
    return document.createElement("div");
  }
}

export class GroupView extends WidgetView {
  private legend!: HTMLLegendElement;
  private body!: HTMLDivElement;
  protected build() {
    const el = document.createElement("fieldset");
    this.legend = document.createElement("legend");
    this.body = document.createElement("div");
    this.body.className = "vq-group-body";
    el.append(this.legend, this.body);
    return el;
  }
  container() {
    return this.body;
  }
  protected update(p: Props) {
    if ("cap" in p) {
      this.legend.textContent = p.cap;
      this.legend.hidden = !p.cap;
    }
  }
}
