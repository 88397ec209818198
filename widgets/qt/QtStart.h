#pragma once

#include <memory>

class QApplication;

// Starts Qt for the program. Where Qt can open no display it would print several lines, abort
// and leave a core file; the program ends instead with one line on standard error saying that it
// needs a graphical display, and exit code 1. Qt's messages of a good start are passed on.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv);

// Qt's own texts (context menus, standard buttons) in the user's language, from Qt's translations
// where they are installed; the program's own texts are unaffected.
void LoadQtTranslations();
