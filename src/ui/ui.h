// ui/ui.h — everything a screen needs from the toolkit.
//
// Each browser session owns its forms on the server; the browser only draws them and
// reports what the user does. A screen is a ui::Form subclass whose controls are members
// named as the screen's text names them, with handlers bound in its constructor:
//
//   class TListadoForm : public ui::Form {
//    public:
//     explicit TListadoForm(ui::Session& s) : ui::Form(s) {
//       setCaption("Listado");
//       tCargar.onTimer([this] { tCargarTimer(); });
//       gListado.onDoubleClick([this] { editar(); });
//       onKey(ui::Key::F6, [this] { guardar(); });
//     }
//    private:
//     ui::Grid gListado{*this, "gListado"};
//     ui::Timer tCargar{*this, "tCargar", 250ms};
//     ...
//   };
//
// Other screens are reached through the session (session().form<TOtraForm>()), messages
// through ui::info / ui::error / ui::confirm, and tests drive screens with ui::test::Driver
// (ui/test/driver.h). The HTTP side is ui::Server (ui/server.h, library vq_ui_server).
#pragma once
#include <chrono>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/combo.h"
#include "ui/date_box.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/frames.h"
#include "ui/grid.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/message.h"
#include "ui/panel.h"
#include "ui/session.h"
#include "ui/tabs.h"
#include "ui/timer.h"
#include "ui/upload.h"

// Timer intervals are written as 250ms in every screen.
using namespace std::chrono_literals;
