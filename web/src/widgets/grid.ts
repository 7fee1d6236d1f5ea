// A grid over rows that stay on the server: the browser asks for one page at a time; header
// clicks sort on the server; edits go to the server, which may refuse them.
import { EditModule, FormatModule, InteractionModule, ResizeColumnsModule, Tabulator } from "tabulator-tables";
import type { Props } from "../types";
import { WidgetView } from "./base";

Tabulator.registerModule([FormatModule, EditModule, InteractionModule, ResizeColumnsModule]);

const kPageSize = 50;

interface ColumnSpec {
  f: string;
  t: string;
  w: number;
  a: string;
  ed: string;
  chk?: boolean;
  opts?: string[];
}

export class GridView extends WidgetView {
  private holder!: HTMLDivElement;
  private pager!: HTMLDivElement;
  private pageText!: HTMLSpanElement;
  private table: any = null;
  private ready = false;
  private columns: ColumnSpec[] = [];
  private page = 0;
  private current = -1;
  private total = 0;
  private version = -1;
  private loading = 0;

  protected build() {
    const el = document.createElement("div");
    (el as any).vqView = this;
    this.holder = document.createElement("div");
    this.holder.className = "vq-grid-table";
    this.holder.tabIndex = 0;
    this.pager = document.createElement("div");
    this.pager.className = "vq-pager";
    const button = (text: string, cls: string, to: () => number) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = text;
      b.className = cls;
      b.tabIndex = -1;
      b.addEventListener("click", () => this.goTo(to()));
      return b;
    };
    this.pageText = document.createElement("span");
    this.pageText.className = "vq-pager-text";
    this.pager.append(
      button("«", "vq-pager-first", () => 0),
      button("‹", "vq-pager-prev", () => this.page - 1),
      this.pageText,
      button("›", "vq-pager-next", () => this.page + 1),
      button("»", "vq-pager-last", () => this.pages() - 1),
    );
    el.append(this.holder, this.pager);
    return el;
  }

  focusTarget() {
    return this.holder;
  }
  value() {
    return this.current;
  }
  keyArgs() {
    return this.current >= 0 ? { row: this.current } : {};
  }

  protected update(p: Props) {
    if ("cols" in p) this.setColumns(p.cols);
    if ("total" in p) this.total = p.total;
    if ("row" in p) this.current = p.row;
    if ("ver" in p && p.ver !== this.version) {
      this.version = p.ver;
      this.page = this.current >= 0 ? Math.floor(this.current / kPageSize) : 0;
      void this.load();
    } else if ("row" in p) {
      const page = Math.floor(Math.max(0, this.current) / kPageSize);
      if (page !== this.page) this.goTo(page);
      else this.markCurrent();
    }
  }

  private setColumns(cols: ColumnSpec[]) {
    this.columns = cols;
    const definitions = cols.map((c) => this.definition(c));
    if (!this.table) {
      this.table = new Tabulator(this.holder, {
        height: "100%",
        layout: "fitData",
        index: "_i",
        columns: definitions,
        placeholder: "",
        rowFormatter: (row: any) => {
          const el = row.getElement() as HTMLElement;
          const i = row.getData()._i;
          el.dataset.row = String(i);
          el.classList.toggle("vq-row-current", i === this.current);
        },
      });
      this.table.on("tableBuilt", () => {
        this.ready = true;
        void this.load();
      });
      this.table.on("rowClick", (_e: Event, row: any) => this.clicked(row.getData()._i, "click"));
      this.table.on("rowDblClick", (_e: Event, row: any) => this.clicked(row.getData()._i, "dblclick"));
      this.table.on("cellEdited", (cell: any) => void this.edited(cell));
    } else if (this.ready) {
      this.table.setColumns(definitions);
    }
  }

  private definition(c: ColumnSpec) {
    const sort = this.props.sort;
    const arrow = sort && sort.f === c.f ? (sort.d ? " ▼" : " ▲") : "";
    const editable = this.props.en !== false && c.ed && c.ed !== "check";
    const def: Record<string, unknown> = {
      title: c.t + arrow,
      field: c.f,
      width: c.w,
      hozAlign: c.a,
      headerClick: () => this.sortBy(c.f),
      formatter: c.chk ? (cell: any) => (cell.getValue() === "1" ? "✔" : "") : "plaintext",
    };
    if (editable) {
      def.editor = c.ed === "list" ? "list" : c.ed === "number" ? "number" : "input";
      if (c.ed === "list") def.editorParams = { values: c.opts ?? [] };
    }
    if (c.ed === "check" && this.props.en !== false)
      def.cellClick = (_e: Event, cell: any) => void this.toggle(cell);
    return def;
  }

  private pages() {
    return Math.max(1, Math.ceil(this.total / kPageSize));
  }

  private goTo(page: number) {
    const last = this.pages() - 1;
    const target = Math.min(Math.max(0, page), last);
    if (target === this.page && this.table?.getData().length) return;
    this.page = target;
    void this.load();
  }

  private async load() {
    if (!this.ready) return;
    const ticket = ++this.loading;
    // Showing rows is the page's own work: a grid under a modal window still fills.
    const answer = await this.raise("rows", { start: this.page * kPageSize, count: kPageSize }, () => this.isShown());
    if (ticket !== this.loading || !answer?.rows) return;
    this.total = answer.rows.total;
    await this.table.setData(answer.rows.data);
    this.pageText.textContent = `${this.page + 1} / ${this.pages()}  (${this.total})`;
    this.markCurrent();
  }

  // A row the user clicked is on screen already: scrolling to it would redraw the rows and
  // close the cell editor the same click opened.
  private markCurrent(scroll = true) {
    for (const row of this.table?.getRows() ?? [])
      (row.getElement() as HTMLElement).classList.toggle("vq-row-current", row.getData()._i === this.current);
    const onPage = Math.floor(this.current / kPageSize) === this.page;
    if (scroll && this.ready && this.current >= 0 && onPage)
      void this.table.scrollToRow(this.current, "nearest", false).catch(() => {});
  }

  private clicked(row: number, kind: string) {
    if (this.props.en === false) return;
    this.current = row;
    this.markCurrent(false);
    this.markDirty();
    if (this.events.has(kind)) void this.raise(kind, { row });
  }

  // The server turns the order over: two quick clicks are two turns, even when the second
  // leaves before the first one's answer is back.
  private sortBy(field: string) {
    void this.raise("sort", { field });
  }

  private async edited(cell: any) {
    const row = cell.getRow().getData()._i;
    const text = String(cell.getValue() ?? "");
    const answer = await this.raise("edit", { row, field: cell.getField(), text });
    if (answer?.refused) {
      // The server kept the row in edit: show what was typed and edit it again.
      cell.getElement().classList.add("vq-refused");
      cell.edit(true);
    }
  }

  private async toggle(cell: any) {
    const row = cell.getRow().getData()._i;
    const text = cell.getValue() === "1" ? "0" : "1";
    await this.raise("edit", { row, field: cell.getField(), text });
  }

  // A grid shown after being hidden (another tab) lays itself out again.
  redraw() {
    if (this.ready) this.table.redraw(true);
  }

  set(p: Props) {
    const sortChanged = "sort" in p && JSON.stringify(p.sort) !== JSON.stringify(this.props.sort);
    super.set(p);
    if ((sortChanged || "en" in p) && !("cols" in p) && this.columns.length && this.ready)
      this.table.setColumns(this.columns.map((c) => this.definition(c)));
  }

  destroy() {
    this.table?.destroy();
  }
}
