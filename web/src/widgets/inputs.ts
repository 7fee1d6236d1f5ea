// Controls that take input: edit, memo, combo, list box, check box, date box. Each reports
// its value with the next request and raises change when the server has a handler for it.
import type { Props } from "../types";
import { typedSinceLastRequest } from "../app";
import { WidgetView } from "./base";

export class EditView extends WidgetView {
  protected input!: HTMLInputElement | HTMLTextAreaElement;
  protected build() {
    this.input = this.kind === "memo" ? document.createElement("textarea") : document.createElement("input");
    if (this.input instanceof HTMLInputElement) this.input.type = "text";
    this.input.autocomplete = "off";
    this.input.addEventListener("input", () => {
      if (this.props.uc) this.upperCase();
      this.markDirty();
      this.raiseIfBound("change");
    });
    this.watchClicks(this.input);
    this.watchFocus(this.input);
    return this.input;
  }
  focusTarget() {
    return this.input;
  }
  value() {
    return this.input.value;
  }
  protected update(p: Props) {
    // What the user typed ahead of the server's answer wins: the next request carries it.
    if ("text" in p && this.input.value !== p.text && !typedSinceLastRequest(this)) this.input.value = p.text;
    if ("ph" in p) {
      this.input.placeholder = p.ph;
      if (this.input instanceof HTMLInputElement) this.input.type = p.pw ? "password" : "text";
      this.input.readOnly = !!p.ro;
      // The server refuses longer text; stop the typing where it would.
      if (typeof p.ml === "number") this.input.maxLength = p.ml;
      this.el.classList.toggle("vq-readonly", !!p.ro);
      this.el.classList.toggle("vq-upper", !!p.uc);
    }
  }
  private upperCase() {
    const { selectionStart, selectionEnd } = this.input;
    this.input.value = this.input.value.toUpperCase();
    this.input.setSelectionRange(selectionStart, selectionEnd);
  }
}

let listCounter = 0;

// List-only combos are a <select> (typing picks by first letters); editable ones an input
// with a suggestion list that narrows as the user types.
export class ComboView extends WidgetView {
  private select: HTMLSelectElement | null = null;
  private input: HTMLInputElement | null = null;
  private list: HTMLDataListElement | null = null;
  private items: string[] = [];
  protected build() {
    const el = document.createElement("div");
    return el;
  }
  private rebuild(listOnly: boolean) {
    this.el.replaceChildren();
    this.select = this.input = this.list = null;
    if (listOnly) {
      this.select = document.createElement("select");
      this.select.addEventListener("change", () => this.changed());
      this.watchFocus(this.select);
      this.el.appendChild(this.select);
    } else {
      this.input = document.createElement("input");
      this.input.type = "text";
      this.input.autocomplete = "off";
      this.list = document.createElement("datalist");
      this.list.id = `vq-list-${++listCounter}`;
      this.input.setAttribute("list", this.list.id);
      this.input.addEventListener("input", () => this.changed());
      this.watchFocus(this.input);
      this.el.append(this.input, this.list);
    }
    this.setEnabled(this.props.en !== false);
  }
  private changed() {
    this.markDirty();
    this.raiseIfBound("change");
  }
  focusTarget() {
    return this.select ?? this.input;
  }
  value() {
    if (this.select) {
      const i = this.select.selectedIndex;
      return [i, i < 0 ? "" : this.items[i]];
    }
    const text = this.input!.value;
    return [this.items.indexOf(text), text];
  }
  protected update(p: Props) {
    if ("items" in p) {
      this.items = p.items;
      if (!!p.lo !== !!this.select || (!this.select && !this.input)) this.rebuild(!!p.lo);
      const options = this.items.map((text) => {
        const o = document.createElement("option");
        o.textContent = text;
        if (this.list) o.value = text;
        return o;
      });
      (this.select ?? this.list)!.replaceChildren(...options);
    }
    if ("idx" in p) {
      if (this.select) this.select.selectedIndex = p.idx;
      else if (this.input) this.input.value = p.text;
    }
  }
}

export class ListView extends WidgetView {
  private select!: HTMLSelectElement;
  protected build() {
    this.select = document.createElement("select");
    this.select.size = 4;
    this.select.addEventListener("change", () => {
      this.markDirty();
      this.raiseIfBound("change");
    });
    this.watchClicks(this.select);
    this.watchFocus(this.select);
    return this.select;
  }
  focusTarget() {
    return this.select;
  }
  value() {
    return Array.from(this.select.selectedOptions, (o) => o.index);
  }
  protected update(p: Props) {
    if ("items" in p) {
      this.select.multiple = !!p.multi;
      this.select.replaceChildren(
        ...(p.items as string[]).map((text) => {
          const o = document.createElement("option");
          o.textContent = text;
          return o;
        }),
      );
    }
    if ("sel" in p) {
      const chosen = new Set<number>(p.sel);
      Array.from(this.select.options).forEach((o, i) => (o.selected = chosen.has(i)));
    }
  }
}

export class CheckView extends WidgetView {
  private box!: HTMLInputElement;
  private caption!: HTMLSpanElement;
  protected build() {
    const el = document.createElement("label");
    this.box = document.createElement("input");
    this.box.type = "checkbox";
    this.caption = document.createElement("span");
    el.append(this.box, this.caption);
    this.box.addEventListener("change", () => {
      this.markDirty();
      this.raiseIfBound("change");
      this.raiseIfBound("click");
    });
    this.watchFocus(this.box);
    return el;
  }
  focusTarget() {
    return this.box;
  }
  value() {
    return this.box.checked;
  }
  protected update(p: Props) {
    if ("cap" in p) this.caption.textContent = p.cap;
    if ("chk" in p) this.box.checked = !!p.chk;
  }
}

// A date typed as dd/MM/yyyy, or picked from the browser's calendar with the button.
export class DateView extends WidgetView {
  private input!: HTMLInputElement;
  private picker!: HTMLInputElement;
  protected build() {
    const el = document.createElement("div");
    this.input = document.createElement("input");
    this.input.type = "text";
    this.input.placeholder = "dd/MM/yyyy";
    this.input.maxLength = 10;
    this.input.autocomplete = "off";
    this.input.addEventListener("input", () => this.changed());
    this.watchFocus(this.input);
    const button = document.createElement("button");
    button.type = "button";
    button.className = "vq-date-button";
    button.tabIndex = -1;
    button.textContent = "▾";
    this.picker = document.createElement("input");
    this.picker.type = "date";
    this.picker.className = "vq-date-picker";
    this.picker.tabIndex = -1;
    button.addEventListener("click", () => {
      if (this.props.en === false) return;
      const m = /^(\d\d)\/(\d\d)\/(\d{4})$/.exec(this.input.value);
      this.picker.value = m ? `${m[3]}-${m[2]}-${m[1]}` : "";
      this.picker.showPicker?.();
    });
    this.picker.addEventListener("change", () => {
      const [y, m, d] = this.picker.value.split("-");
      if (!d) return;
      this.input.value = `${d}/${m}/${y}`;
      this.changed();
    });
    el.append(this.input, button, this.picker);
    return el;
  }
  private changed() {
    this.markDirty();
    this.raiseIfBound("change");
  }
  focusTarget() {
    return this.input;
  }
  value() {
    return this.input.value;
  }
  protected update(p: Props) {
    // What the user typed ahead of the server's answer wins: the next request carries it.
    if ("text" in p && this.input.value !== p.text && !typedSinceLastRequest(this)) this.input.value = p.text;
  }
}
