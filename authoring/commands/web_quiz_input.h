// The quiz of a web page, read as `zibel html` and `zibel scorm` take it: from a quiz source
// (checked as `zibel build` checks it) or from a built executable, and then checked as the page
// will read it.
#pragma once

#include <string>

#include "authoring/base/diagnostics.h"
#include "authoring/html/web_page.h"

// Reads the quiz of sourcePath into page, for a page that "Sauver" names after output; plain
// stores a source's quiz compressed only. The clips that browsers do not play are converted
// for the page by ffmpeg, unless keepUnplayable keeps them as they are. False, with the errors
// in d, when anything is wrong.
bool readWebQuiz(const std::string& sourcePath, bool plain, bool keepUnplayable,
                 const std::string& output, WebQuiz& page, Diagnostics& d);
