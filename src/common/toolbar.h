// common/toolbar.h — the row of tool buttons at the top of a list screen, each tall enough for
// a caption of three short lines ("Editar registro seleccionado").
//
//   int right = common::placeToolbar({&bNuevo, &bEditar, &bSalir});
//   gLista.setBounds(8, common::kToolbarBottom, 700, 500);
#pragma once
#include <initializer_list>

#include "ui/button.h"

namespace common {

inline constexpr int kToolbarTop = 8;
inline constexpr int kToolbarHeight = 52;
// Where the screen's content starts below a toolbar placed at kToolbarTop.
inline constexpr int kToolbarBottom = kToolbarTop + kToolbarHeight + 8;

// Places the buttons left to right from left; returns the x just past the last one.
int placeToolbar(std::initializer_list<ui::Button*> buttons, int top = kToolbarTop, int left = 8);

// The side panel's buttons ("Imprimir listado", ...), one under the other from top.
void placeSidePanel(std::initializer_list<ui::Button*> buttons, int top);

}  // namespace common
