// ui/client_bundle.h — the browser client (web/), built by esbuild and linked into the
// program, so the server needs no files of its own beside it.
#pragma once
#include <string_view>

namespace ui {

std::string_view clientScript();
std::string_view clientStyle();

}  // namespace ui
