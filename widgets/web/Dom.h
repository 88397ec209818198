#pragma once

// The web backend's private bridge to the page: the functions of dom.js, called on the page's
// own thread, and the handles they trade. Not for the window.
#include <cstdint>
#include <string>
#include <string_view>

#include "widgets/TControl.h"

extern "C" {
// Exports from dom.js.
void web_start(int handler);
char* web_decimal_separator();
void web_viewport(int* rect);
int web_form_create(int handler, int main);
void web_form_caption(int form, const char* text);
void web_form_font(int form, const char* name, int pixels);
void web_form_place(int form, int left, int top, int width, int height, int* client);
void web_form_rect(int form, int* rect);
void web_form_show(int form, int show);
int web_form_visible(int form);
void web_form_block(int form, int blocked, int busy);
void web_form_escape(int form, int closes);
void web_form_tab_order(const int* ids, int count);
void web_destroy(int id);
int web_control_create(int form, int kind, const char* name, int handler);
void web_set_bounds(int id, int left, int top, int width, int height);
void web_set_text(int id, const char* text);
char* web_get_text(int id);
void web_label_for(int label, int control);
void web_set_accessible(int id, const char* name, const char* description);
void web_set_label(int id, const char* name);
int web_radio_add(int group, const char* text);
int web_radio_checked(int id, int set);
void web_list_columns(int id, const char* joined);
void web_list_rows(int id, int count);
void web_list_row(int id, int row, const char* joined, const char* fulls, int stressed);
void web_list_choose(int id, int row);
void web_label_wrap(int id, int wrap);
int web_label_height(int id, int width);
void web_announce(const char* text);
int web_list_wanted(int id, int* widths, int max);
void web_list_widths(int id, const int* widths, int count);
void web_canvas_paint(int id, const double* ops, int count, const char* texts, const char* font);
double web_canvas_measure(const char* font, const char* text);
void web_menu_add(int form, int handler, int index, const char* caption, const char* shortcut);
void web_menu_attach(int form, int id);
int web_box_show(int handler, const char* caption, const char* text, int error);
int web_progress_show(int handler, int owner, const char* caption, const char* widest,
                      const char* cancel, const char* command, const char* shortcut);
void web_progress_set(int id, const char* text, int position);
void web_progress_close(int id);
void web_clipboard_write(const char* text);
void web_canvas_copy(int id);
void web_clipboard_picture_size(int* size);
void web_clipboard_read(char** slot, int* done);
void web_show_ended(const char* caption);
char* web_program_path();
int web_start_values();
char* web_start_value(int index, int part);
void web_keep_values(const char* const* names, const char* const* texts, int count);
}

namespace web {

// The kinds of element web_control_create makes.
enum class TKind { Label = 1, Edit = 2, Button = 3, RadioGroup = 4, List = 5, PaintBox = 6 };

// An element travels through the toolkit-free headers as an opaque handle.
inline TNativeHandle* ToHandle(int id) {
  return reinterpret_cast<TNativeHandle*>(static_cast<std::intptr_t>(id));
}
inline int ElementOf(TNativeHandle* handle) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}
inline int ElementOf(const TControl& control) {
  return ElementOf(control.Handle());
}

// A text the page returns, taken over and freed.
std::string Take(char* text);

// Texts joined for a single call, and split again in dom.js.
template <class TTexts>
std::string Joined(const TTexts& texts) {
  std::string joined;
  bool first = true;
  for (const auto& text : texts) {
    if (!first) joined += '\x1f';
    first = false;
    joined += text;
  }
  return joined;
}

}  // namespace web
