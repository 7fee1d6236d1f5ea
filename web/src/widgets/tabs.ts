// A page control: a strip of tabs (one per visible sheet) over the active sheet.
import type { Props } from "../types";
import { WidgetView } from "./base";

export class TabsView extends WidgetView {
  private header!: HTMLDivElement;
  private pages!: HTMLDivElement;
  private sheets: TabView[] = [];
  private active = 0;
  protected build() {
    const el = document.createElement("div");
    this.header = document.createElement("div");
    this.header.className = "vq-tab-strip";
    this.header.setAttribute("role", "tablist");
    this.pages = document.createElement("div");
    this.pages.className = "vq-tab-pages";
    el.append(this.header, this.pages);
    return el;
  }
  container() {
    return this.pages;
  }
  value() {
    return this.active;
  }
  isActive(sheet: TabView) {
    return this.sheets[this.active] === sheet;
  }
  addSheet(sheet: TabView) {
    this.sheets.push(sheet);
    sheet.owner = this;
    this.header.appendChild(sheet.tab);
    sheet.tab.addEventListener("click", () => {
      const index = this.sheets.indexOf(sheet);
      if (this.props.en === false || index === this.active) return;
      this.show(index);
      this.markDirty();
      // Sent at once, bound or not: values typed on the sheet left go before the switch.
      void this.raise("change");
    });
    this.show(this.active);
  }
  protected update(p: Props) {
    if ("act" in p) this.show(p.act);
  }
  private show(index: number) {
    this.active = index;
    this.sheets.forEach((sheet, i) => {
      sheet.page.classList.toggle("vq-tab-active", i === index);
      sheet.tab.classList.toggle("vq-tab-current", i === index);
      sheet.tab.setAttribute("aria-selected", String(i === index));
    });
    // Grids laid out while their sheet was hidden measure themselves again.
    this.sheets[index]?.page
      .querySelectorAll<HTMLElement>(".vq-grid")
      .forEach((el) => (el as any).vqView?.redraw());
  }
}

export class TabView extends WidgetView {
  tab!: HTMLButtonElement;
  page!: HTMLDivElement;
  owner: TabsView | null = null;
  onActiveSheet() {
    return !this.owner || this.owner.isActive(this);
  }
  protected build() {
    this.tab = document.createElement("button");
    this.tab.type = "button";
    this.tab.className = "vq-tab-button";
    this.tab.setAttribute("role", "tab");
    this.tab.dataset.form = this.form.name;
    this.tab.dataset.tab = this.name;
    this.page = document.createElement("div");
    return this.page;
  }
  protected update(p: Props) {
    if ("cap" in p) this.tab.textContent = p.cap;
    if ("vis" in p) this.tab.hidden = !p.vis;
  }
}
