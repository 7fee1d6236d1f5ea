import type { FormView } from "../forms";
import { WidgetView } from "./base";
import { GridView } from "./grid";
import { UploadView, HtmlFrameView, UrlFrameView } from "./frames";
import { CheckView, ComboView, DateView, EditView, ListView } from "./inputs";
import { ButtonView, GroupView, ImageView, LabelView, PanelView } from "./simple";
import { TabsView, TabView } from "./tabs";
import { TimerView } from "./timer";

type Maker = new (form: FormView, name: string, kind: string) => WidgetView;

const kinds: Record<string, Maker> = {
  label: LabelView,
  button: ButtonView,
  image: ImageView,
  panel: PanelView,
  group: GroupView,
  edit: EditView,
  memo: EditView,
  combo: ComboView,
  list: ListView,
  check: CheckView,
  date: DateView,
  tabs: TabsView,
  tab: TabView,
  timer: TimerView,
  urlframe: UrlFrameView,
  htmlframe: HtmlFrameView,
  upload: UploadView,
  grid: GridView,
};

export function makeWidget(form: FormView, name: string, kind: string): WidgetView {
  const Maker = kinds[kind];
  if (!Maker) throw new Error(`unknown control kind ${kind}`);
  return new Maker(form, name, kind);
}

export { GridView, TabsView, TabView, TimerView };
