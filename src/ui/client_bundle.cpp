/*
 * Embeds the client script and stylesheet in the program's read-only data with assembler .incbin.
 * Each accessor returns a string view spanning its start and end labels.
 */
#include "ui/client_bundle.h"

// VQ_CLIENT_JS and VQ_CLIENT_CSS are the bundle's paths, set by CMake.
#define VQ_STRINGIFY2(x) #x
// Two levels of macro make VQ_CLIENT_JS expand to its path before # quotes it.
#define VQ_STRINGIFY(x) VQ_STRINGIFY2(x)

__asm__(".section .rodata\n"
        ".balign 16\n"
        "vq_client_js_start:\n"
        ".incbin \"" VQ_STRINGIFY(VQ_CLIENT_JS) "\"\n"
        "vq_client_js_end:\n"
        ".balign 16\n"
        "vq_client_css_start:\n"
        ".incbin \"" VQ_STRINGIFY(VQ_CLIENT_CSS) "\"\n"
        "vq_client_css_end:\n"
        ".previous\n");

extern "C" const char vq_client_js_start[], vq_client_js_end[];
extern "C" const char vq_client_css_start[], vq_client_css_end[];

namespace ui {

std::string_view clientScript() {
  // The length is end minus start. No terminating NUL is appended, so readers must use the view's
  // size.
  return {vq_client_js_start, static_cast<std::size_t>(vq_client_js_end - vq_client_js_start)};
}

std::string_view clientStyle() {
  return {vq_client_css_start, static_cast<std::size_t>(vq_client_css_end - vq_client_css_start)};
}

}  // namespace ui
