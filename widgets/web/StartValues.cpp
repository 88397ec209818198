#include "widgets/StartValues.h"

#include <vector>

#include "widgets/TObject.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

// The page's address: the values arrive as they were decoded there, and go back as plain
// texts for dom.js to encode; nothing here ever reads them as anything but text.
void OpenStartValues(std::function<void(const TStartValues&)> open) {
  TStartValues values;
  const int count = web_start_values();
  for (int i = 0; i < count; ++i)
    values.emplace_back(web::Take(web_start_value(i, 0)), web::Take(web_start_value(i, 1)));
  if (values.empty()) return;
  web::Queue([open = std::move(open), values = std::move(values)] {
    CallEvent([&](TObject*) { open(values); }, nullptr);
  });
}

void KeepStartValues(const TStartValues& values) {
  std::vector<const char*> names;
  std::vector<const char*> texts;
  for (const auto& [name, text] : values) {
    names.push_back(name.c_str());
    texts.push_back(text.c_str());
  }
  web_keep_values(names.data(), texts.data(), static_cast<int>(values.size()));
}
