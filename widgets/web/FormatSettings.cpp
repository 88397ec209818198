#include "widgets/FormatSettings.h"

#include "widgets/web/Dom.h"

// Intl.NumberFormat of navigator.language: without a locale it ignores the browser's language.
std::string SystemDecimalSeparator() {
  return web::Take(web_decimal_separator());
}
